#pragma once
// An error in a file at a line, carrying what a user needs to fix it: what() reads
// "file:line: reason", or "file: reason" when the line is not known (0).

#include <stdexcept>
#include <string>

namespace tavolin {

class FileLineError : public std::runtime_error {
 public:
  FileLineError(std::string fileName, int line, std::string reason);
  const std::string& fileName() const { return fileName_; }
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string fileName_;
  int line_;
  std::string reason_;
};

}  // namespace tavolin
