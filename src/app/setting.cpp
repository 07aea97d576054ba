/*
 * Keeps the settings as a libxml2 tree: the constructor parses the file or builds an empty
 * document, lookups and changes work on the tree, and Save writes it out through the serializer
 * here. The tree holds UTF-8, and the public methods convert keys and values from and to the code
 * page. IndexOfKey and EntryAt have to count children alike, because DeleteValue passes a position
 * from one to the other. When the document lacks the expected structure, reads come back empty and
 * changes return false.
 */
#include "app/setting.h"

#include <strings.h>

#include <QDateTime>

#include <filesystem>
#include <stdexcept>

#include "app/atomic_file.h"
#include "script/core/code_page.h"

namespace tavolin {

namespace {

// Used only when there is no file yet; a file that was read keeps its own declaration.
constexpr const char* kNewDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
constexpr const char* kEol = "\r\n";

bool isBlankText(const xmlNode* node) {
  return node->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(node));
}

// Children that count: whitespace between elements is layout, not content.
template <typename Visit>
void forEachChild(const xmlNode* parent, Visit visit) {
  // `parent` must not be null. The visit ends when `visit` returns false. The next child is read
  // after the call, so a visitor must not free the child it gets; DeleteValue therefore finds the
  // entry first and removes it afterwards.
  for (xmlNode* child = parent->children; child; child = child->next) {
    if (!isBlankText(child) && !visit(child)) return;
  }
}

bool nameIs(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, BAD_CAST name) == 0;
}

std::string attributeValue(const xmlAttr* attr) {
  std::string value;
  // The tree keeps an attribute value as a list of child nodes, so the parts are joined; an empty
  // list gives an empty string.
  for (const xmlNode* text = attr->children; text; text = text->next) value += xmlText(text->content);
  return value;
}

// Attribute names are matched without regard to letter case; the first match counts.
const xmlAttr* findAttribute(const xmlNode* node, const char* name) {
  for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
    if (strcasecmp(reinterpret_cast<const char*>(attr->name), name) == 0) return attr;
  }
  return nullptr;
}

bool hasKey(const xmlNode* node, const std::string& utf8Key) {
  if (!nameIs(node, "add")) return false;
  const xmlAttr* key = findAttribute(node, "key");
  return key && attributeValue(key) == utf8Key;
}

// Line breaks and tabs are escaped too: a parser would otherwise turn them into blanks.
void appendEscaped(std::string& out, std::string_view text) {
  // Going byte by byte does not split UTF-8 characters: the bytes of a multi-byte one are all 0x80
  // or above and reach the default branch unchanged.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      case '\r': out += "&#13;"; break;
      case '\n': out += "&#10;"; break;
      case '\t': out += "&#9;"; break;
      default: out += c;
    }
  }
}

// Serializes nodes with two blanks of indent per level and CRLF line ends. It appends to a string
// owned by the caller, which has to outlive the writer.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}

  void Node(const xmlNode* node, int depth) {
    std::string indent(static_cast<std::size_t>(2 * depth), ' ');
    switch (node->type) {
      case XML_ELEMENT_NODE: Element(node, depth, indent); break;
      case XML_TEXT_NODE:
        out_ += indent;
        appendEscaped(out_, xmlText(node->content));
        out_ += kEol;
        break;
      case XML_CDATA_SECTION_NODE:
        out_ += indent + "<![CDATA[" + xmlText(node->content) + "]]>" + kEol;
        break;
      case XML_COMMENT_NODE: out_ += indent + "<!--" + xmlText(node->content) + "-->" + kEol; break;
      case XML_PI_NODE:
        out_ += indent + "<?" + xmlText(node->name) + " " + xmlText(node->content) + "?>" + kEol;
        break;
      default: break;
    }
  }

 private:
  void Element(const xmlNode* node, int depth, const std::string& indent) {
    out_ += indent + "<" + xmlText(node->name);
    for (const xmlAttr* attr = node->properties; attr; attr = attr->next) {
      out_ += " " + xmlText(attr->name) + "=\"";
      appendEscaped(out_, attributeValue(attr));
      out_ += "\"";
    }
    const xmlNode* only = nullptr;
    int count = 0;
    // Stops at the second child, which is enough to tell the three layouts apart: empty, text
    // alone, and anything else.
    forEachChild(node, [&](const xmlNode* child) {
      only = child;
      return ++count < 2;
    });
    if (count == 0) {
      out_ += std::string("/>") + kEol;
    } else if (count == 1 && only->type == XML_TEXT_NODE) {
      // Text alone stays on the line of its tags, so no indentation or line end gets into the
      // value.
      out_ += ">";
      appendEscaped(out_, xmlText(only->content));
      out_ += "</" + xmlText(node->name) + ">" + kEol;
    } else {
      out_ += std::string(">") + kEol;
      forEachChild(node, [&](const xmlNode* child) {
        Node(child, depth + 1);
        return true;
      });
      out_ += indent + "</" + xmlText(node->name) + ">" + kEol;
    }
  }

  std::string& out_;
};

// Keeps the bytes of a store that cannot be read as `<file>.broken-<date>`, so that
// nothing written later can lose them; the same bytes are kept once. Says where, for the
// error message.
std::string keptAside(const std::string& fileName, std::string_view bytes) {
  const QDateTime now = QDateTime::currentDateTime();
  std::string copy = fileName + ".broken-" + now.toString(QStringLiteral("yyyyMMdd")).toStdString();
  try {
    // A copy of the same day with other contents is not overwritten: the new one gets the time
    // added to its name.
    if (std::filesystem::exists(copy) && readFileBytes(copy, TSetting::kMaxFileBytes) != bytes) {
      copy += now.toString(QStringLiteral("-HHmmss")).toStdString();
    }
    if (!std::filesystem::exists(copy)) writeFileAtomically(copy, bytes);
  } catch (const std::exception&) {
    // Failing to make the copy must not replace the parse error, so that error just goes out
    // without mentioning one.
    return {};
  }
  return " (a copy is kept as " + copy + ")";
}

}  // namespace

TSetting::TSetting(std::string fileName) : fileName_(std::move(fileName)) {
  removeStaleTemporaries(fileName_);
  std::error_code ignored;
  if (std::filesystem::exists(fileName_, ignored)) {
    std::string bytes = readFileBytes(fileName_, kMaxFileBytes);
    // Taken from the raw bytes so that WrittenForm can put it in front again.
    declaration_ = leadingDeclaration(bytes);
    try {
      doc_ = parseXml(bytes, fileName_, DeclaredEncoding::Ignore);
    } catch (const XmlParseError& error) {
      // Same file and line as the original error; only the reason grows by the place of the copy.
      throw XmlParseError(error.fileName(), error.line(), error.reason() + keptAside(fileName_, bytes));
    }
    return;
  }
  declaration_ = kNewDeclaration;
  doc_.reset(xmlNewDoc(BAD_CAST "1.0"));
  xmlNode* root = xmlNewDocNode(doc_.get(), nullptr, BAD_CAST "configuration", nullptr);
  xmlDocSetRootElement(doc_.get(), root);
  xmlNewChild(root, nullptr, BAD_CAST "appSettings", nullptr);
}

xmlNode* TSetting::Entries() const {
  xmlNode* root = xmlDocGetRootElement(doc_.get());
  if (!root || !nameIs(root, "configuration")) return nullptr;
  // The first match counts. Its name may be in any letter case, while the root's must match
  // exactly.
  for (xmlNode* child = root->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE &&
        strcasecmp(reinterpret_cast<const char*>(child->name), "appSettings") == 0) {
      return child;
    }
  }
  return nullptr;
}

// Entries() must not be null here, which holds for a position that came from IndexOfKey. For index
// 1 the first child is passed over and the second is taken; an index past the end gives null.
xmlNode* TSetting::EntryAt(int index) const {
  xmlNode* found = nullptr;
  int position = 0;
  forEachChild(Entries(), [&](xmlNode* child) {
    if (position++ < index) return true;
    found = child;
    return false;
  });
  return found;
}

// The position counts every child except blank text, not just `add` elements: with a comment first
// and the key in the element after it, the result is 1. The first entry with the key wins, and -1
// means there is none.
int TSetting::IndexOfKey(std::string_view key) const {
  const xmlNode* entries = Entries();
  if (!entries) return -1;
  std::string utf8Key = scrivel::codepage::toUtf8(key);
  int position = 0;
  int found = -1;
  forEachChild(entries, [&](const xmlNode* child) {
    if (hasKey(child, utf8Key)) found = position;
    ++position;
    return found < 0;
  });
  return found;
}

// Unlike IndexOfKey this passes over an entry that has the key but no value attribute, so a later
// one with a value is still found.
const xmlNode* TSetting::ValueEntry(std::string_view key) const {
  const xmlNode* entries = Entries();
  if (!entries) return nullptr;
  std::string utf8Key = scrivel::codepage::toUtf8(key);
  const xmlNode* found = nullptr;
  forEachChild(entries, [&](const xmlNode* child) {
    if (hasKey(child, utf8Key) && findAttribute(child, "value")) found = child;
    return found == nullptr;
  });
  return found;
}

// A missing key and a stored empty value both read as an empty string; IndexOfKey returns -1 only
// for the missing key.
std::string TSetting::ReadValue(std::string_view key) const {
  const xmlNode* entry = ValueEntry(key);
  return entry ? scrivel::codepage::fromUtf8(attributeValue(findAttribute(entry, "value"))) : std::string();
}

int TSetting::LineOfValue(std::string_view key) const {
  const xmlNode* entry = ValueEntry(key);
  return entry ? static_cast<int>(xmlGetLineNo(entry)) : 0;
}

bool TSetting::WriteValue(std::string_view key, std::string_view value) {
  xmlNode* entries = Entries();
  if (!entries) return false;
  // The entry is not changed in place: the new one is appended, so writing an existing key moves
  // it to the end.
  DeleteValue(key);
  xmlNode* entry = xmlNewChild(entries, nullptr, BAD_CAST "add", nullptr);
  // xmlNewProp takes the text as it is; escaping happens only on output, in appendEscaped, so
  // doing it here would escape twice.
  xmlNewProp(entry, BAD_CAST "key", xmlChars(scrivel::codepage::toUtf8(key)));
  xmlNewProp(entry, BAD_CAST "value", xmlChars(scrivel::codepage::toUtf8(value)));
  return true;
}

bool TSetting::DeleteValue(std::string_view key) {
  int index = IndexOfKey(key);
  xmlNode* entry = index < 0 ? nullptr : EntryAt(index);
  if (!entry) return false;
  // xmlFreeNode does not detach a node from its siblings; without the unlink the tree would keep
  // pointers to freed memory.
  xmlUnlinkNode(entry);
  xmlFreeNode(entry);
  return true;
}

std::string TSetting::WrittenForm() const {
  std::string out;
  if (!declaration_.empty()) out += declaration_ + kEol;
  Writer writer(out);
  // Walks the document's own children, not just the root element, so comments before and after the
  // root are written too.
  for (const xmlNode* node = doc_->children; node; node = node->next) {
    if (node->type != XML_DTD_NODE) writer.Node(node, 0);
  }
  return out;
}

void TSetting::Save() const {
  const std::string bytes = WrittenForm();
  if (bytes.size() > kMaxFileBytes) {
    // Shifting by 20 divides by 1,048,576 and drops the rest: 3,000,000 bytes would be shown as 2
    // MB.
    throw std::length_error(fileName_ + ": the settings would take more than " + std::to_string(kMaxFileBytes >> 20) +
                            " MB and are not written");
  }
  writeFileAtomically(fileName_, bytes);
}

}  // namespace tavolin
