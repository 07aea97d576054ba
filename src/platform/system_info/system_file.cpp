/*
 * Reads small text files and directories, and turns their text into trimmed strings or numbers.
 * The single-value readers build on one another: a raw read, then trimming or number parsing.
 * Failures come back as an empty optional or a shorter list, so callers need no exception handling
 * for a missing file.
 */
#include "platform/system_info/system_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace tavolin::systeminfo {
namespace {

// The result is a view into `text` and lives no longer than its buffer.
std::string_view trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n";
  auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

}  // namespace

// Plain system calls: kernel files are small and read often, and stream set-up would cost
// more than the read itself.
std::optional<std::string> readTextFile(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    // A signal may interrupt the read before any data arrives; that is no failure, so the read is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, std::size_t(n));
  }
  ::close(fd);
  // `n` still tells how the loop ended: 0 at the end of the file, negative after an error, when
  // the partial text is dropped.
  if (n < 0) return std::nullopt;
  return text;
}

// A sysfs attribute is at most a page and comes whole from the first read, which saves
// the read that would only report the end of the file.
std::optional<std::string> readAttribute(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[4096];
  ssize_t n;
  do n = ::read(fd, buffer, sizeof buffer);
  while (n < 0 && errno == EINTR);
  ::close(fd);
  if (n < 0) return std::nullopt;
  return std::string(buffer, std::size_t(n));
}

std::optional<std::string> readTrimmedLine(const std::filesystem::path& path) {
  auto text = readAttribute(path);
  if (!text) return std::nullopt;
  // Copied into a string because the trimmed view points into the local `text`.
  return std::string(trim(*text));
}

// The whole text must be a number: "0x1F\n" gives 31, while "12 kB", "-1", a bare "0x" and values
// beyond 64 bits give nothing.
std::optional<std::uint64_t> parseNumber(std::string_view text) {
  text = trim(text);
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return std::nullopt;
  return value;
}

std::optional<std::uint64_t> readNumber(const std::filesystem::path& path) {
  auto text = readAttribute(path);
  if (!text) return std::nullopt;
  return parseNumber(*text);
}

std::vector<std::filesystem::path> listDirectory(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(dir, error), end;
  for (; !error && it != end; it.increment(error)) entries.push_back(it->path());
  // The file system gives no fixed order. Sorting compares text, so "cpu10" comes before "cpu2".
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Leading slashes must go, because joining an absolute path with `/` would discard `root`.
std::filesystem::path underRoot(const std::filesystem::path& root, std::string_view absolute) {
  while (!absolute.empty() && absolute.front() == '/') absolute.remove_prefix(1);
  return root / absolute;
}

}  // namespace tavolin::systeminfo
