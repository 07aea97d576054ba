#pragma once
// A compiled regular expression over bytes (PCRE2, 8-bit code units, dot-all on), shared by
// the RegExp object, the string methods and whoever else matches patterns. Matching is
// bounded: a pattern that backtracks without end stops at the match and depth limits and
// counts as no match, so a script can never hang on it.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

enum class RegexFlags : unsigned { None = 0, IgnoreCase = 1, Multiline = 2 };
constexpr RegexFlags operator|(RegexFlags a, RegexFlags b) {
  return static_cast<RegexFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasFlag(RegexFlags set, RegexFlags flag) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// Byte offsets of the whole match (group 0) and of groups 1 ... highest(); a group that did
// not take part has `npos` for both ends.
class RegexMatch {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  struct Span {
    std::size_t begin = npos, end = npos;
    bool matched() const { return begin != npos; }
  };

  std::size_t begin() const { return spans_[0].begin; }
  std::size_t end() const { return spans_[0].end; }
  // The highest-numbered group that took part (0 when only the whole match did).
  std::size_t highest() const { return spans_.size() - 1; }
  Span group(std::size_t n) const { return n < spans_.size() ? spans_[n] : Span{}; }
  // Text of group n in `subject`, "" when it did not take part.
  std::string_view text(std::string_view subject, std::size_t n) const;

 private:
  friend class RegexMatcher;
  std::vector<Span> spans_{Span{}};
};

class RegexMatcher {
 public:
  RegexMatcher(std::string_view pattern, RegexFlags flags);
  ~RegexMatcher();
  RegexMatcher(const RegexMatcher&) = delete;
  RegexMatcher& operator=(const RegexMatcher&) = delete;

  bool valid() const { return compiled_ != nullptr; }
  // The compile error, "" when the pattern compiled.
  const std::string& error() const { return error_; }

  // The first match at or after byte `from`; false when there is none, when the pattern is
  // invalid, or when the matcher gave up at a limit.
  bool search(std::string_view subject, std::size_t from, RegexMatch& match) const;

 private:
  struct Compiled;  // the PCRE2 program with its match data and limits
  std::unique_ptr<Compiled> compiled_;
  // A pattern of plain characters matches exactly its own bytes: such a pattern is
  // searched for as text, without the matching engine.
  std::optional<std::string> literal_;
  std::string error_;
};

}  // namespace scrivel
