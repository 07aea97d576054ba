/*
 * Runs a pattern over text and keeps the state of the last match. Changing the pattern, ignoreCase
 * or multiline drops the compiled program, and matcher() builds it again when next needed. run(),
 * replace() and split() all step through forEachMatch(); the first two pass each match to
 * record(), which stores the offsets, the group texts and the text the contexts are cut from.
 * replace() neither resets that state nor sets the input, so a caller who needs this calls run()
 * first.
 */
#include "script/stdlib/regexp.h"

#include <string>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/value_list.h"

namespace scrivel {
namespace {

// Group numbers a template may name; higher ones give "".
constexpr std::size_t kTemplateGroups = 15;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the decimal number at `pos`; returns the characters taken (0 when none).
std::size_t readNumber(std::string_view text, std::size_t pos, std::size_t& number) {
  std::size_t k = pos;
  number = 0;
  while (k < text.size() && isDigit(text[k])) {
    // Once the number reaches the cap, further digits are consumed but not added, so it cannot
    // overflow: "999" stops at 99 and still takes three characters.
    if (number < kTemplateGroups) number = number * 10 + static_cast<std::size_t>(text[k] - '0');
    ++k;
  }
  return k - pos;
}

}  // namespace

TJRegExp::Flags TJRegExp::parseFlags(std::string_view letters) {
  Flags f;
  f.ignoreCase = letters.find('i') != std::string_view::npos;
  f.global = letters.find('g') != std::string_view::npos;
  f.multiline = letters.find('m') != std::string_view::npos;
  return f;
}

void TJRegExp::setSource(std::string source) {
  source_ = std::move(source);
  matcher_.reset();
}

void TJRegExp::setIgnoreCase(bool on) {
  if (flags_.ignoreCase != on) matcher_.reset();
  flags_.ignoreCase = on;
}

void TJRegExp::setMultiline(bool on) {
  if (flags_.multiline != on) matcher_.reset();
  flags_.multiline = on;
}

std::string TJRegExp::toString() const {
  std::string out = "/" + source_ + "/";
  if (flags_.ignoreCase) out += 'i';
  if (flags_.global) out += 'g';
  if (flags_.multiline) out += 'm';
  return out;
}

const RegexMatcher& TJRegExp::matcher() {
  // An invalid pattern is kept too, so it is not compiled again on each call. The returned
  // reference holds only until the matcher is dropped.
  if (!matcher_) {
    RegexFlags f = RegexFlags::None;
    if (flags_.ignoreCase) f = f | RegexFlags::IgnoreCase;
    if (flags_.multiline) f = f | RegexFlags::Multiline;
    matcher_ = std::make_unique<RegexMatcher>(source_, f);
  }
  return *matcher_;
}

void TJRegExp::reset() {
  index = lastIndex = -1;
  lastParen.clear();
  subMatches.clear();
  matched_.reset();
}

void TJRegExp::copyFrom(const TJRegExp& other) {
  if (&other == this) return;
  // This must be compared before the assignments below. global is left out because it steers the
  // loop over matches and is not compiled in.
  if (source_ != other.source_ || flags_.ignoreCase != other.flags_.ignoreCase ||
      flags_.multiline != other.flags_.multiline)
    matcher_.reset();
  source_ = other.source_;
  flags_ = other.flags_;
  index = other.index;
  lastIndex = other.lastIndex;
  lastParen = other.lastParen;
  subMatches = other.subMatches;
  input = other.input;
  matched_ = other.matched_;
}

std::string TJRegExp::leftContext() const {
  // With "abc" found in "xabcy", index 1 and lastIndex 4 leave "x" here and "y" in rightContext().
  return matched_ && index >= 0 ? matched_->substr(0, static_cast<std::size_t>(index)) : std::string();
}

std::string TJRegExp::rightContext() const {
  return matched_ && lastIndex >= 0 ? matched_->substr(static_cast<std::size_t>(lastIndex)) : std::string();
}

void TJRegExp::record(const Subject& subject, const RegexMatch& match) {
  matched_ = subject;
  index = static_cast<std::int64_t>(match.begin());
  lastIndex = static_cast<std::int64_t>(match.end());
  subMatches.clear();
  // Groups above highest() get no entry: (a)|(b)|(c) on "b" stores "b", "", "b", and lastParen is
  // "b".
  for (std::size_t k = 0; k <= match.highest(); ++k) subMatches.emplace_back(match.text(*subject, k));
  lastParen = match.highest() > 0 ? subMatches.back() : std::string();
}

template <typename Visit>
void TJRegExp::forEachMatch(std::string_view text, bool all, Visit visit) {
  const RegexMatcher& m = matcher();
  RegexMatch match;
  // `from` may equal the text size, so an empty match at the very end is found. a* on "ba" visits
  // an empty match at 0, "a" at 1 and an empty match at 2; then 3 ends the loop.
  for (std::size_t from = 0; from <= text.size() && m.search(text, from, match);) {
    visit(match);
    if (!all) break;
    from = match.end() > match.begin() ? match.end() : match.end() + 1;
  }
}

std::vector<std::string> TJRegExp::run(std::string_view text) {
  reset();
  input = TJString(text);
  const auto subject = std::make_shared<const std::string>(text);
  std::vector<std::string> whole;
  // After a global run the state is that of the last match: a on "banana" returns three texts and
  // leaves index at 5.
  forEachMatch(*subject, flags_.global, [&](const RegexMatch& match) {
    record(subject, match);
    whole.push_back(subMatches[0]);
  });
  return whole;
}

std::optional<TJString> TJRegExp::replace(std::string_view text, const Replacer& replacer) {
  if (!matcher().valid()) return std::nullopt;
  // Our own copy: the replacer may run other matches on this object meanwhile.
  const auto subject = std::make_shared<const std::string>(text);
  // A script text from the start: its growth is checked against the text limit and the
  // memory budget before each allocation.
  TJString out;
  std::size_t copied = 0;
  forEachMatch(*subject, flags_.global, [&](const RegexMatch& match) {
    // The gap since the previous match goes out before the replacement. An empty global pattern
    // with "-" turns "ab" into "-a-b-"; without a match, the append after the loop copies the
    // whole text.
    out.Append(std::string_view(*subject).substr(copied, match.begin() - copied));
    record(subject, match);
    out.Append(replacer(match, *subject));
    copied = match.end();
  });
  out.Append(std::string_view(*subject).substr(copied));
  return out;
}

std::string TJRegExp::expandTemplate(std::string_view templ, const RegexMatch& match, std::string_view subject) {
  std::string out;
  // A template repeating a group can ask for far more than its own length.
  const auto group = [&](std::size_t n) {
    const std::string_view text = n < kTemplateGroups ? match.text(subject, n) : std::string_view();
    CheckTextGrowth(out.size(), text.size());
    return text;
  };
  for (std::size_t i = 0; i < templ.size();) {
    const char c = templ[i];
    if (c == '\\') {
      // "\$1" gives the plain characters $1, and a backslash at the end of the template stands for
      // itself.
      out += i + 1 < templ.size() ? templ[i + 1] : '\\';
      i += 2;
      continue;
    }
    if (c != '$') {
      out += c;
      ++i;
      continue;
    }
    std::size_t n = 0;
    // All digits form one number: "$12" is group 12, not group 1 followed by "2".
    if (std::size_t digits = readNumber(templ, i + 1, n); digits > 0) {
      out += group(n);
      i += 1 + digits;
    } else if (templ.substr(i + 1, 1) == "&") {
      out += group(0);
      i += 2;
    } else if (templ.substr(i + 1, 3) == "{&}") {
      out += group(0);
      // An unclosed "${1" falls to the last branch, which puts out '$' and leaves "{1" as plain
      // text.
      i += 4;
    } else if (std::size_t braced = templ.substr(i + 1, 1) == "{" ? readNumber(templ, i + 2, n) : 0;
               braced > 0 && templ.substr(i + 2 + braced, 1) == "}") {
      out += group(n);
      i += 3 + braced;
    } else {
      out += '$';
      ++i;
    }
  }
  return out;
}

std::optional<std::vector<std::string_view>> TJRegExp::split(const TJString& text, std::int64_t limit) {
  input = text;
  if (!matcher().valid()) return std::nullopt;
  const std::string_view whole = input.View();
  std::vector<std::string_view> pieces;
  std::size_t pieceStart = 0;
  // An empty match where a piece starts or at the very end splits nothing; otherwise
  // "abc" split by "" would open and close with empty pieces.
  forEachMatch(whole, true, [&](const RegexMatch& match) {
    const bool empty = match.begin() == match.end();
    if (empty && (match.begin() == pieceStart || match.begin() == whole.size())) return;
    // The extra one leaves room for the tail piece added after the loop.
    if (pieces.size() + 1 >= kMaxListItems)
      throw EJThrow(errors::kRangeError, "split: more than " + std::to_string(kMaxListItems) + " pieces");
    pieces.push_back(whole.substr(pieceStart, match.begin() - pieceStart));
    pieceStart = match.end();
  });
  pieces.push_back(whole.substr(pieceStart));
  // The limit cuts the finished list: "a,b,c" split by "," with limit 2 gives "a" and "b" and
  // drops the rest.
  if (limit >= 0 && pieces.size() > static_cast<std::size_t>(limit)) pieces.resize(static_cast<std::size_t>(limit));
  return pieces;
}

}  // namespace scrivel
