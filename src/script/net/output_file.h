#pragma once
// A file that a transfer writes as the bytes arrive (created, or emptied if it exists),
// so that a download never has to fit in memory.

#include <cstdio>
#include <string>
#include <string_view>

namespace scrivel::net {

class TOutputFile {
 public:
  enum class TMode { Replace, Append };
  // `fileName` in the process code page; raises ESocketFailure when it cannot be opened.
  explicit TOutputFile(const std::string& fileName, TMode mode = TMode::Replace);
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;
  ~TOutputFile();

  void Write(std::string_view bytes);
  // Flushes and closes, raising when the last bytes cannot be written.
  void Close();

 private:
  std::FILE* file_;
  std::string name_;
};

}  // namespace scrivel::net
