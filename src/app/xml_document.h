#pragma once
// libxml2 documents for the configuration stores and skin files: reading with the
// program's encoding rules, and the error every reader reports.

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/file_line_error.h"

namespace tavolin {

// A file that is not well-formed XML. Carries what a user needs to fix it.
class XmlParseError : public FileLineError {
 public:
  using FileLineError::FileLineError;
};

struct XmlDocFree {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

// Configuration stores are always written as UTF-8, so their encoding declaration is not
// trusted; skin files are authored elsewhere and may declare Shift_JIS.
enum class DeclaredEncoding { Honour, Ignore };

// Parses `bytes` (read from `fileName`, named in errors). Text that is not valid UTF-8 and
// that no declaration claims for another encoding is taken as the process code page.
XmlDocPtr parseXml(std::string_view bytes, const std::string& fileName, DeclaredEncoding rule);

// The largest skin file or store read: more is no skin and no configuration.
inline constexpr std::size_t kMaxXmlFileBytes = 64u << 20;

// The whole file; throws std::runtime_error naming the file when it cannot be read, is
// not a regular file (a FIFO or a device would block or never end) or is larger than
// `limit` bytes.
std::string readFileBytes(const std::string& fileName, std::size_t limit);

// The XML declaration `bytes` start with (after an optional byte-order mark), or empty.
std::string_view leadingDeclaration(std::string_view bytes);

// Content of a node as a std::string (libxml2 hands out UTF-8).
std::string xmlText(const xmlChar* text);
inline const xmlChar* xmlChars(const std::string& text) {
  return reinterpret_cast<const xmlChar*>(text.c_str());
}

}  // namespace tavolin
