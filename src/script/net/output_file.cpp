/*
 * Writes blocks straight to a C stream that is opened in the constructor, and turns failures into
 * ESocketFailure with the file name and system error text.
 */
#include "script/net/output_file.h"

#include <cerrno>
#include <cstring>

#include "script/core/code_page.h"
#include "script/net/socket_events.h"

namespace scrivel::net {

TOutputFile::TOutputFile(const std::string& fileName, TMode mode)
    : file_(std::fopen(codepage::toUtf8(fileName).c_str(), mode == TMode::Append ? "ab" : "wb")),
      name_(codepage::toUtf8(fileName)) {
  if (!file_) throw ESocketFailure("cannot create " + name_ + ": " + std::strerror(errno));
}

TOutputFile::~TOutputFile() {
  if (file_) std::fclose(file_);
}

void TOutputFile::Write(std::string_view bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    throw ESocketFailure("cannot write " + name_ + ": " + std::strerror(errno));
  }
}

void TOutputFile::Close() {
  // file_ is cleared before fclose, which ends the stream even when it fails, so the destructor
  // cannot close it a second time.
  std::FILE* file = file_;
  file_ = nullptr;
  if (file && std::fclose(file) != 0) throw ESocketFailure("cannot write " + name_ + ": " + std::strerror(errno));
}

}  // namespace scrivel::net
