#pragma once
// The regular expression behind a RegExp object: pattern and flags, compiled on first use,
// and the state of the last match. All offsets are byte offsets into the matched text.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/core/byte_string.h"
#include "script/stdlib/regex_matcher.h"

namespace scrivel {

class TJRegExp {
 public:
  struct Flags {
    bool ignoreCase = false, global = false, multiline = false;
  };
  // "i", "g" and "m" anywhere in `letters` set the flags.
  static Flags parseFlags(std::string_view letters);

  TJRegExp() = default;
  TJRegExp(std::string source, Flags flags) : source_(std::move(source)), flags_(flags) {}

  const std::string& source() const { return source_; }
  const Flags& flags() const { return flags_; }
  void setSource(std::string source);
  void setIgnoreCase(bool on);
  void setGlobal(bool on) { flags_.global = on; }
  void setMultiline(bool on);
  // "/" source "/" and the flag letters in the order i, g, m.
  std::string toString() const;

  // The state of the last recorded match. The contexts are cut from the matched text on
  // demand, so recording a match costs nothing per byte of the text.
  std::int64_t index = -1;
  std::int64_t lastIndex = -1;
  std::string lastParen;
  std::vector<std::string> subMatches;  // 0: the whole match; k: group k ("" when unset)
  TJString input;
  std::string lastMatch() const { return subMatches.empty() ? std::string() : subMatches[0]; }
  std::string leftContext() const;
  std::string rightContext() const;

  // Empties the match state; `input` stays.
  void reset();
  // Pattern, flags and the whole state of `other`.
  void copyFrom(const TJRegExp& other);
  using Subject = std::shared_ptr<const std::string>;
  void record(const Subject& subject, const RegexMatch& match);

  // Resets, sets `input`, records the first match (every match, when global) and returns
  // the whole-match texts in order. An invalid pattern matches nothing.
  std::vector<std::string> run(std::string_view text);

  // One replacement per match: the text to insert for `match` in `subject`.
  using Replacer = std::function<std::string(const RegexMatch& match, std::string_view subject)>;
  // The replacing pass: the first match (every match, when global) replaced, each match
  // recorded before its replacement is asked for. nullopt when the pattern is invalid.
  std::optional<TJString> replace(std::string_view text, const Replacer& replacer);
  // A replacement template: "$n", "${n}", "$&", "${&}" and "\" escapes.
  static std::string expandTemplate(std::string_view templ, const RegexMatch& match, std::string_view subject);

  // Pieces between matches, at most `limit` of them (negative: unlimited); sets `input` only.
  // The pieces view `input`, valid until it changes. nullopt when the pattern is invalid.
  std::optional<std::vector<std::string_view>> split(const TJString& text, std::int64_t limit);

 private:
  const RegexMatcher& matcher();
  // Every match from the start of `text`, global or not, stepping a byte past empty ones.
  template <typename Visit>
  void forEachMatch(std::string_view text, bool all, Visit visit);

  std::string source_;
  Flags flags_;
  Subject matched_;  // the text of the last recorded match
  std::unique_ptr<RegexMatcher> matcher_;  // compiled on first use, dropped on a change
};

}  // namespace scrivel
