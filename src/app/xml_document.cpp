#include "app/xml_document.h"

#include <libxml/parser.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "script/core/code_page.h"

namespace tavolin {

std::string xmlText(const xmlChar* text) {
  return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string_view leadingDeclaration(std::string_view bytes) {
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  std::size_t start = bytes.starts_with(bom) ? bom.size() : 0;
  if (bytes.substr(start, 5) != "<?xml") return {};
  std::size_t end = bytes.find("?>", start);
  if (end == std::string_view::npos) return {};
  return bytes.substr(start, end + 2 - start);
}

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

bool declaresEncoding(std::string_view bytes) {
  return leadingDeclaration(bytes).find("encoding") != std::string_view::npos;
}

struct ParserContextFree {
  void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

// libxml2 reports follow-up errors after the first; the first is the one to fix.
struct FirstError {
  bool seen = false;
  int line = 0;
  std::string message;

  static void Record(void* self, xmlError* error) {
    auto* first = static_cast<FirstError*>(self);
    if (first->seen || !error || error->level < XML_ERR_ERROR) return;
    first->seen = true;
    first->line = error->line;
    first->message = error->message ? error->message : "";
  }
};

// Installs the capture for one parse; libxml2's handler is global and we are single-threaded.
class ErrorCapture {
 public:
  explicit ErrorCapture(FirstError& first)
      : previous_(xmlStructuredError), previousContext_(xmlStructuredErrorContext) {
    xmlSetStructuredErrorFunc(&first, &FirstError::Record);
  }
  ~ErrorCapture() { xmlSetStructuredErrorFunc(previousContext_, previous_); }

 private:
  xmlStructuredErrorFunc previous_;
  void* previousContext_;
};

std::string trimmedReason(const std::string& message) {
  std::string reason = message.empty() ? "not well-formed" : message;
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
  return reason;
}

// libxml2 reports text that is not in its declared encoding without a line, but names the
// bytes ("... input error, bytes 0x82 0xA0 0x82 0xA2"): their first place in the file has it.
int lineOfUnconvertibleBytes(std::string_view bytes, const std::string& message) {
  const std::size_t listed = message.find("bytes ");
  if (message.find("input conversion failed") == std::string::npos || listed == std::string::npos) return 0;
  std::string sequence;
  std::size_t at = listed + 6;
  while (at + 4 <= message.size() && message.compare(at, 2, "0x") == 0) {
    sequence += static_cast<char>(std::stoi(message.substr(at + 2, 2), nullptr, 16));
    at += 5;
  }
  const std::size_t place = sequence.empty() ? std::string_view::npos : bytes.find(sequence);
  if (place == std::string_view::npos) return 0;
  return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(place), '\n'));
}

}  // namespace

XmlDocPtr parseXml(std::string_view bytes, const std::string& fileName, DeclaredEncoding rule) {
  std::string converted;
  bool asCodePage = !scrivel::codepage::isValidUtf8(bytes) &&
                    (rule == DeclaredEncoding::Ignore || !declaresEncoding(bytes));
  if (asCodePage) {
    converted = scrivel::codepage::toUtf8(bytes);
    bytes = converted;
  }
  std::unique_ptr<xmlParserCtxt, ParserContextFree> ctxt(xmlNewParserCtxt());
  if (!ctxt) throw std::bad_alloc();
  // Huge: a long value (a script's stored text) is read back as it was written; the
  // callers bound the size of what they read and write.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE;
  if (rule == DeclaredEncoding::Ignore || asCodePage) options |= XML_PARSE_IGNORE_ENC;
  FirstError first;
  ErrorCapture capture(first);
  XmlDocPtr doc(xmlCtxtReadMemory(ctxt.get(), bytes.data(), static_cast<int>(bytes.size()),
                                  fileName.c_str(), nullptr, options));
  if (!doc || !ctxt->wellFormed) {
    const int line = first.line > 0 ? first.line : lineOfUnconvertibleBytes(bytes, first.message);
    throw XmlParseError(fileName, line, trimmedReason(first.message));
  }
  return doc;
}

std::string readFileBytes(const std::string& fileName, std::size_t limit) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) throw std::runtime_error(fileName + ": not a regular file");
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error(fileName + ": cannot be read");
  // One byte past the limit tells a file that is too large, whatever its size said.
  std::string bytes(limit + 1 > kReadChunk ? kReadChunk : limit + 1, '\0');
  std::size_t filled = 0;
  while (in && filled <= limit) {
    if (filled == bytes.size()) bytes.resize(std::min(bytes.size() * 2, limit + 1));
    in.read(bytes.data() + filled, static_cast<std::streamsize>(bytes.size() - filled));
    filled += static_cast<std::size_t>(in.gcount());
  }
  if (in.bad()) throw std::runtime_error(fileName + ": cannot be read");
  if (filled > limit) throw std::runtime_error(fileName + ": larger than " + std::to_string(limit >> 20) + " MB");
  bytes.resize(filled);
  return bytes;
}

}  // namespace tavolin
