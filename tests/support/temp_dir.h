/*
 * Gives a test its own scratch directory under the system temp path, plus helpers that write and
 * read whole files there byte for byte.
 */
#pragma once
// A fresh directory per test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavolin::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavolin-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs a writable string.
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // Path of `name` inside the directory.
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  std::string str() const { return path_.string() + "/"; }

 private:
  std::filesystem::path path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
  // Creates missing parents, so a nested path needs no setup.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace tavolin::testing
