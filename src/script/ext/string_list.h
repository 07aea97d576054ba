#pragma once
// TStringList: the list of text lines behind the Strings class, with its sorted mode,
// duplicate rule, letter-case rule, line text and comma text.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

enum class LetterCase { Ignore, Respect };

// Raised for what the list itself refuses (an index outside it, inserting into a sorted
// list); the message is the list's own.
class StringListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Case-insensitive: the single-byte letters folded. Case-sensitive: ordered as the
// insensitive comparison, then lower case before upper case ("a" < "A" < "b").
int compareLines(std::string_view a, std::string_view b, LetterCase letterCase);

class TStringList {
 public:
  std::size_t count() const { return lines_.size(); }
  const std::vector<std::string>& lines() const { return lines_; }
  const std::string& at(std::int64_t index) const;
  void put(std::int64_t index, std::string line);

  // The index of the new line; in a sorted list without duplicates an equal line is
  // not added and its index is returned.
  std::size_t add(std::string line);
  void insert(std::int64_t index, std::string line);
  void remove(std::int64_t index);
  void clear() { lines_.clear(); }
  std::int64_t indexOf(std::string_view line) const;
  void sort();

  bool sorted() const { return sorted_; }
  void setSorted(bool on);
  bool duplicates() const { return duplicates_; }
  void setDuplicates(bool on) { duplicates_ = on; }
  bool caseSensitive() const { return letterCase_ == LetterCase::Respect; }
  void setCaseSensitive(bool on);

  // Every line followed by CR LF.
  std::string text() const;
  // Splits at CR LF, a lone CR and a lone LF; a final line break adds no empty line.
  void setText(std::string_view text);
  std::string commaText() const;
  void setCommaText(std::string_view text);

 private:
  std::size_t checkedIndex(std::int64_t index, std::size_t limit) const;
  // Binary search in a sorted list: the first position not before `line`.
  std::size_t lowerBound(std::string_view line) const;

  std::vector<std::string> lines_;
  bool sorted_ = false;
  bool duplicates_ = false;
  LetterCase letterCase_ = LetterCase::Ignore;
};

}  // namespace scrivel
