/*
 * Splits HTML into tags with their attributes and the text between them, one character at a time
 * and without building a tree. THtmlDocument::Parse collects each piece from "<" to the next ">"
 * and passes it to THtmlTag::Parse, whose small state machine reads the name and the attributes.
 */
#include "script/net/html_document.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "script/net/net_text.h"

namespace scrivel::net {
namespace {

// from must not be empty, or the loop would never end. The search goes on behind the inserted
// text, so a replacement is not replaced again: "&amp;amp;" becomes "&amp;".
std::string replaceAll(std::string text, std::string_view from, std::string_view to, bool anyCase) {
  std::size_t at = 0;
  while (at + from.size() <= text.size()) {
    const bool same = anyCase ? strncasecmp(text.data() + at, from.data(), from.size()) == 0
                              : text.compare(at, from.size(), from) == 0;
    if (same) {
      text.replace(at, from.size(), to);
      at += to.size();
    } else {
      ++at;
    }
  }
  return text;
}

// A name or value as stored: trimmed, "&quot;" as a double quote.
std::string finished(std::string_view s) { return replaceAll(std::string(TrimSpace(s)), "&quot;", "\"", false); }

// A repeated attribute keeps its first place but takes the last value: x=1 x=2 stores a single x
// with 2.
void store(THtmlTag& tag, std::string name, std::string value) {
  for (auto& [n, v] : tag.attributes) {
    if (n == name) {
      v = std::move(value);
      return;
    }
  }
  tag.attributes.emplace_back(std::move(name), std::move(value));
}

}  // namespace

THtmlTag THtmlTag::Parse(std::string_view tagText) {
  std::string text(tagText);
  // Line breaks and tabs become blanks, so the states below need to test for one kind of space
  // only.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  text = replaceAll(text, "&amp;", "&", true);

  enum class State { Outside, Name, AttributeName, Value };
  State state = State::Outside;
  THtmlTag tag;
  std::string name, attribute, value;
  char terminator = 0;  // 0 until the value's first character chooses one
  for (const char c : text) {
    switch (state) {
      case State::Outside:
        if (c == '<') state = State::Name;
        break;
      case State::Name:
        if (c == ' ' && name.empty()) break;
        if (c == ' ' || c == '>') {
          tag.name = LowerCase(finished(name));
          state = State::AttributeName;
        } else {
          name += c;
        }
        break;
      case State::AttributeName:
        if (c == ' ' && attribute.empty()) break;
        // A name that runs into the closing ">" enters a value that never ends: an
        // attribute without a value is dropped.
        if (c == '=' || c == '>') {
          attribute = LowerCase(finished(attribute));
          terminator = 0;
          state = State::Value;
        } else {
          attribute += c;
        }
        break;
      case State::Value:
        // A ">" ends even a quoted value, in step with the document parser, which cuts the tag
        // there. In href="x y" the quote is the terminator, so the blank belongs to the value.
        if ((terminator && c == terminator) || c == '>') {
          store(tag, attribute, finished(value));
          attribute.clear();
          value.clear();
          terminator = ' ';
          state = State::AttributeName;
        } else if (terminator) {
          value += c;
        } else if (c == '"' || c == '\'') {
          terminator = c;
        } else if (c != ' ') {
          // An unquoted value ends at the next blank, and its first character already belongs to
          // it.
          terminator = ' ';
          value += c;
        }
        break;
    }
  }
  return tag;
}

void THtmlDocument::Parse(std::string_view html) {
  tags_.clear();
  std::string tag;
  bool inTag = false;
  for (const char c : html) {
    if (!inTag && c == '<') {
      inTag = true;
      tag.assign(1, c);
    } else if (inTag) {
      // Within a tag a further "<" is an ordinary character. A tag still open at the end of the
      // input is dropped.
      tag += c;
      if (c != '>') continue;
      inTag = false;
      // Only this exact form, in any letter case, becomes a line break; "<br/>" is stored as a
      // tag. Closing tags are stored too, with the slash in their name, as in "/a".
      if (LowerCase(tag) == "<br>") {
        text_ += "\r\n";
      } else {
        tags_.push_back(THtmlTag::Parse(tag));
      }
    } else {
      text_ += c;
    }
  }
}

}  // namespace scrivel::net
