/*
 * Reads script files as raw bytes and turns them into text in the process code page.
 * ReadSourceFile hands its bytes to SourceTextFromBytes, which also serves callers that already
 * hold them.
 */
#include "script/core/source_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "script/core/code_page.h"

namespace scrivel {
namespace {

std::filesystem::path OsPath(std::string_view path) {
  return std::filesystem::path(codepage::toUtf8(path));
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool SourceFileExists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  // With the error code, a path that cannot be examined gives false instead of an exception.
  return std::filesystem::is_regular_file(OsPath(path), ec);
}

std::optional<std::string> ReadSourceFile(std::string_view path) {
  std::ifstream in(OsPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return SourceTextFromBytes(std::move(bytes));
}

std::string SourceTextFromBytes(std::string bytes) {
  // Decided while the mark is still there, since the mark itself can be the only sign of UTF-8.
  bool utf8 = codepage::looksLikeUtf8(bytes);
  if (std::string_view(bytes).substr(0, kByteOrderMark.size()) == kByteOrderMark)
    bytes.erase(0, kByteOrderMark.size());
  if (!utf8 || codepage::current() == CodePage::Utf8) return bytes;
  return codepage::fromUtf8(bytes);
}

}  // namespace scrivel
