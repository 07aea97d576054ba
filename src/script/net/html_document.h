#pragma once
// The HTML splitter of HtmlParser: tags apart from the text between them, each tag with
// its name and attributes. No tree, no entities but "&amp;" and "&quot;", no notion of
// comments or scripts; whatever the markup, it never fails.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrivel::net {

struct THtmlTag {
  std::string name;
  // Names in lower case, each once (a later attribute replaces an earlier one).
  std::vector<std::pair<std::string, std::string>> attributes;

  // One tag text from "<" to ">".
  static THtmlTag Parse(std::string_view tagText);
};

class THtmlDocument {
 public:
  // Replaces the tags; the text outside them is appended to what earlier parses left
  // ("<br>" adds a line break to it).
  void Parse(std::string_view html);
  void ClearTags() { tags_.clear(); }
  const std::vector<THtmlTag>& Tags() const noexcept { return tags_; }
  const std::string& Text() const noexcept { return text_; }

 private:
  std::vector<THtmlTag> tags_;
  std::string text_;
};

}  // namespace scrivel::net
