/*
 * Keeps text lines in a vector, in either arrival order or sorted order, and converts them to and
 * from line-break text and comma text. Sorting, searching and the test for duplicates all go
 * through compareLines with the list's letter case, so they agree on which lines are equal. Both
 * text setters clear the list and feed each parsed item through add, so a sorted list places and
 * filters parsed lines like any other. Sorted mode relies on the lines staying in order, which is
 * why put and insert refuse to work in it while add picks the position itself.
 */
#include "script/ext/string_list.h"

#include <algorithm>

namespace scrivel {
namespace {

unsigned char folded(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }
bool isUpper(unsigned char c) { return c >= 'A' && c <= 'Z'; }
// Blanks and control characters end an unquoted comma-text item.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Wraps the line in quotes and doubles those inside, the form unquote reads back: a"b becomes
// "a""b".
std::string quoted(std::string_view line) {
  std::string out = "\"";
  for (char c : line) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  return out + "\"";
}

// A double-quoted item starting at `pos`; a doubled quote inside stands for one quote.
std::string unquote(std::string_view text, std::size_t& pos) {
  std::string out;
  // On entry pos is at the opening quote, which the first ++pos skips; on return it is just past
  // the closing quote. Without a closing quote the item runs to the end of the text.
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] == '"') {
      if (pos + 1 < text.size() && text[pos + 1] == '"') {
        out.push_back('"');
        ++pos;
      } else {
        ++pos;
        break;
      }
    } else {
      out.push_back(text[pos]);
    }
  }
  return out;
}

}  // namespace

int compareLines(std::string_view a, std::string_view b, LetterCase letterCase) {
  const std::size_t n = std::min(a.size(), b.size());
  // Remembers only the first difference in case, and it counts only if letters and lengths are
  // otherwise equal. "Ab" against "aB" gives 1 from the first byte, but "Ab" against "ac" returns
  // -1 because b comes before c.
  int caseOrder = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (folded(x) != folded(y)) return folded(x) < folded(y) ? -1 : 1;
    if (caseOrder == 0 && x != y) caseOrder = isUpper(x) ? 1 : -1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return letterCase == LetterCase::Respect ? caseOrder : 0;
}

// The limit is exclusive. Insert passes the count plus one, so that a line may also go directly
// after the last one.
std::size_t TStringList::checkedIndex(std::int64_t index, std::size_t limit) const {
  if (index < 0 || static_cast<std::uint64_t>(index) >= limit)
    throw StringListError("List index out of bounds (" + std::to_string(index) + ")");
  return static_cast<std::size_t>(index);
}

const std::string& TStringList::at(std::int64_t index) const { return lines_[checkedIndex(index, lines_.size())]; }

void TStringList::put(std::int64_t index, std::string line) {
  // Tested before the index, so a sorted list reports this error even for an index outside it.
  if (sorted_) throw StringListError("Operation not allowed on sorted list");
  lines_[checkedIndex(index, lines_.size())] = std::move(line);
}

// Gives a meaningful position only while the lines are ordered under the current letterCase_; add
// and indexOf call it in sorted mode only.
std::size_t TStringList::lowerBound(std::string_view line) const {
  const auto it = std::lower_bound(lines_.begin(), lines_.end(), line, [this](const std::string& a, std::string_view b) {
    return compareLines(a, b, letterCase_) < 0;
  });
  return static_cast<std::size_t>(it - lines_.begin());
}

std::size_t TStringList::add(std::string line) {
  if (!sorted_) {
    lines_.push_back(std::move(line));
    return lines_.size() - 1;
  }
  std::size_t pos = lowerBound(line);
  const bool equal = pos < lines_.size() && compareLines(lines_[pos], line, letterCase_) == 0;
  // The line already present keeps its spelling: with case ignored, adding "ABC" to a list holding
  // "abc" returns the index of "abc" and changes nothing.
  if (equal && !duplicates_) return pos;
  // Equal lines keep their order of arrival.
  while (pos < lines_.size() && compareLines(lines_[pos], line, letterCase_) == 0) ++pos;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(line));
  return pos;
}

void TStringList::insert(std::int64_t index, std::string line) {
  if (sorted_) throw StringListError("Operation not allowed on sorted list");
  const std::size_t pos = checkedIndex(index, lines_.size() + 1);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(line));
}

void TStringList::remove(std::int64_t index) {
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(checkedIndex(index, lines_.size())));
}

// Sorted lists use the binary search, others a scan from the front; both give the first of several
// equal lines, or -1.
std::int64_t TStringList::indexOf(std::string_view line) const {
  if (sorted_) {
    const std::size_t pos = lowerBound(line);
    return pos < lines_.size() && compareLines(lines_[pos], line, letterCase_) == 0 ? static_cast<std::int64_t>(pos) : -1;
  }
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (compareLines(lines_[i], line, letterCase_) == 0) return static_cast<std::int64_t>(i);
  return -1;
}

void TStringList::sort() {
  std::stable_sort(lines_.begin(), lines_.end(),
                   [this](const std::string& a, const std::string& b) { return compareLines(a, b, letterCase_) < 0; });
}

void TStringList::setSorted(bool on) {
  // Lines that arrived in any order must be sorted before add and indexOf start to rely on binary
  // search. Turning the mode off leaves the order as it is.
  if (on && !sorted_) sort();
  sorted_ = on;
}

void TStringList::setCaseSensitive(bool on) {
  letterCase_ = on ? LetterCase::Respect : LetterCase::Ignore;
  // The order depends on the letter case: "A", "a" is acceptable when case is ignored but must
  // become "a", "A" when it counts, or lowerBound would search a misordered list.
  if (sorted_) sort();
}

std::string TStringList::text() const {
  std::string out;
  for (const auto& line : lines_) out += line + "\r\n";
  return out;
}

void TStringList::setText(std::string_view text) {
  clear();
  std::size_t start = 0;
  // Each pass takes one line and its break. "a\r\n\r\nb" yields "a", an empty line and "b", while
  // empty text yields no lines.
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    add(std::string(text.substr(start, end - start)));
    // CR LF is one break, and so are a lone CR and a lone LF.
    if (end < text.size() && text[end] == '\r') {
      ++end;
      if (end < text.size() && text[end] == '\n') ++end;
    } else if (end < text.size()) {
      ++end;
    }
    start = end;
  }
}

std::string TStringList::commaText() const {
  // A single empty line needs the quotes, since an empty result already stands for a list with no
  // lines.
  if (lines_.size() == 1 && lines_[0].empty()) return "\"\"";
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    const bool needsQuotes = std::any_of(line.begin(), line.end(),
                                         [](char c) { return c == '"' || c == ',' || isBlankOrControl(c); });
    if (i > 0) out.push_back(',');
    out += needsQuotes ? quoted(line) : line;
  }
  return out;
}

// Items are separated by a comma or just by blanks, so "a b,c" gives three lines. An item starting
// at a comma is empty, which makes "a,,b" yield "a", "" and "b"; the comma is then consumed, so
// the loop moves on.
void TStringList::setCommaText(std::string_view text) {
  clear();
  std::size_t pos = 0;
  auto skipBlanks = [&] {
    while (pos < text.size() && isBlankOrControl(text[pos])) ++pos;
  };
  skipBlanks();
  while (pos < text.size()) {
    if (text[pos] == '"') {
      add(unquote(text, pos));
    } else {
      const std::size_t start = pos;
      while (pos < text.size() && !isBlankOrControl(text[pos]) && text[pos] != ',') ++pos;
      add(std::string(text.substr(start, pos - start)));
    }
    skipBlanks();
    if (pos < text.size() && text[pos] == ',') {
      ++pos;
      skipBlanks();
      // A comma at the very end still announces an item: "a," gives "a" and an empty line.
      if (pos >= text.size()) add("");
    }
  }
}

}  // namespace scrivel
