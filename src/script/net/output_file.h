#pragma once
// A file that a transfer writes as the bytes arrive (created, or emptied if it exists),
// so that a download never has to fit in memory.

#include <cstdio>
#include <string>
#include <string_view>

namespace scrivel::net {

class TOutputFile {
 public:
  // `fileName` in the process code page; raises ESocketFailure when it cannot be created.
  explicit TOutputFile(const std::string& fileName);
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
