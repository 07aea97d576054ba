/*
 * Formats a number by a picture such as "#,##0.00;(0.00)", with separate sections for negative
 * values and zero. formatFloat picks a section, analyse counts its places, digitsFor rounds the
 * magnitude and prepares the digits, and SectionWriter walks the section again to put digits and
 * literal text in order. The two walks must agree on quotes, exponents and placeholders, because
 * the writer places digits by the counts of the first. The sign is kept out of all this and added
 * at the end.
 */
#include "script/stdlib/float_picture.h"

#include "script/core/float_text.h"

#include <algorithm>
#include <vector>

namespace scrivel {
namespace {

// Pictures round through the engine's 15-digit view of a double, so a value shows the
// digits it prints as (2.675 gives "2.68" with two places).
constexpr int kPicturePrecision = 15;

bool isQuote(char c) { return c == '"' || c == '\''; }

// Index just past the quoted text that starts at `pos` (an unclosed quote runs to the end).
std::size_t skipQuoted(std::string_view text, std::size_t pos) {
  const std::size_t close = text.find(text[pos], pos + 1);
  return close == std::string_view::npos ? text.size() : close + 1;
}

// Returns at least one section and at most three, as views into `picture`. Once two are split off,
// a further ';' stays in the third as literal text, and a ';' inside quotes does not split.
std::vector<std::string_view> splitSections(std::string_view picture) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  for (std::size_t i = 0; i < picture.size();) {
    if (isQuote(picture[i])) {
      i = skipQuoted(picture, i);
    } else if (picture[i] == ';' && sections.size() < 2) {
      sections.push_back(picture.substr(start, i - start));
      start = ++i;
    } else {
      ++i;
    }
  }
  sections.push_back(picture.substr(start));
  return sections;
}

// Without a sign after it, the letter is ordinary text.
bool isExponentAt(std::string_view s, std::size_t i) {
  return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// What a section asks for, from one walk over it.
struct Layout {
  int intPlaces = 0;
  int intMinimum = 0;  // places from the first integer "0" to the point
  int fracPlaces = 0;
  int fracMinimum = 0;  // places up to the last fraction "0"
  bool grouping = false;
  bool scientific = false;
  int exponentDigits = 0;
};

Layout analyse(std::string_view s) {
  Layout layout;
  bool inFraction = false;
  int firstIntZero = -1;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (isQuote(c)) {
      i = skipQuoted(s, i);
      continue;
    }
    if (isExponentAt(s, i)) {
      layout.scientific = true;
      for (i += 2; i < s.size() && s[i] == '0'; ++i) ++layout.exponentDigits;
      break;
    }
    if (c == '0' || c == '#') {
      if (inFraction) {
        ++layout.fracPlaces;
        if (c == '0') layout.fracMinimum = layout.fracPlaces;
      } else {
        // Every place from the first "0" on is mandatory, even if written "#": "#0##" has four
        // places and a minimum of three, so 5 prints as "005".
        if (c == '0' && firstIntZero < 0) firstIntZero = layout.intPlaces;
        ++layout.intPlaces;
      }
    } else if (c == '.') {
      inFraction = true;
    } else if (c == ',') {
      // One comma outside quotes turns grouping on for the whole number; its position does not
      // matter.
      layout.grouping = true;
    }
    ++i;
  }
  if (firstIntZero >= 0) layout.intMinimum = layout.intPlaces - firstIntZero;
  layout.exponentDigits = std::min(layout.exponentDigits, 4);
  return layout;
}

// The digits to print: integer part, fraction part and the power of ten (scientific).
struct Digits {
  std::string integer;
  std::string fraction;
  int power = 0;
  // Tells whether rounding left nothing but zeros, which decides if a minus sign is shown.
  bool allZero() const {
    return integer.find_first_not_of('0') == std::string::npos &&
           fraction.find_first_not_of('0') == std::string::npos;
  }
};

char digitAt(const floattext::Decimal& d, int index) {
  // Indexes outside the digits read as zero on both sides. For 0.05 the point lies at -1, so the
  // fraction reads index -1 as '0' and index 0 as '5'.
  return index >= 0 && static_cast<std::size_t>(index) < d.digits.size() ? d.digits[index] : '0';
}

Digits digitsFor(double magnitude, const Layout& layout) {
  Digits out;
  floattext::Decimal d;
  int pointAt = 0;  // digits of `d` before the decimal point
  if (layout.scientific) {
    // Scientific form keeps as many significant digits as the section has places, and at least
    // one.
    d = floattext::decompose(magnitude, std::max(1, layout.intPlaces + layout.fracPlaces));
    pointAt = layout.intPlaces;
    // With "0.00E+00", 1234 has exponent 4 and one integer place, so the power is 3 and the digits
    // are 1.23. Zero keeps power 0.
    if (!d.isZero()) out.power = d.exponent - layout.intPlaces;
  } else {
    d = floattext::roundToDecimals(floattext::decompose(magnitude, kPicturePrecision), layout.fracPlaces);
    pointAt = d.isZero() ? 0 : d.exponent;
  }
  for (int i = 0; i < pointAt; ++i) out.integer.push_back(digitAt(d, i));
  // Leading zeros go first, so zero has no integer digits at all until the minimum puts them back:
  // 0.5 prints as ".5" with "#.#" and as "0.5" with "0.0".
  out.integer.erase(0, std::min(out.integer.find_first_not_of('0'), out.integer.size()));
  if (static_cast<int>(out.integer.size()) < layout.intMinimum)
    out.integer.insert(0, layout.intMinimum - out.integer.size(), '0');
  for (int i = 0; i < layout.fracPlaces; ++i) out.fraction.push_back(digitAt(d, pointAt + i));
  // Optional places lose their trailing zeros: 1.5 with "0.0##" starts as "500" and ends as "5".
  while (static_cast<int>(out.fraction.size()) > layout.fracMinimum && out.fraction.back() == '0')
    out.fraction.pop_back();
  return out;
}

// Good for one write only, since the counters are not reset. It holds references, so the layout
// and the digits must outlive it.
class SectionWriter {
 public:
  SectionWriter(const Layout& layout, const Digits& digits) : layout_(layout), digits_(digits) {}

  std::string write(std::string_view s) {
    bool pointSeen = false;
    for (std::size_t i = 0; i < s.size();) {
      const char c = s[i];
      if (isQuote(c)) {
        const std::size_t close = s.find(c, i + 1);
        const std::size_t stop = close == std::string_view::npos ? s.size() : close;
        out_ += s.substr(i + 1, stop - i - 1);
        i = stop == s.size() ? stop : stop + 1;
      } else if (isExponentAt(s, i)) {
        writeExponent(s[i], s[i + 1]);
        for (i += 2; i < s.size() && s[i] == '0'; ++i) {}
      } else if (c == '0' || c == '#') {
        pointSeen ? writeFractionDigit() : writeIntegerPlace();
        ++i;
      } else if (c == '.') {
        if (!pointSeen) writePoint();
        pointSeen = true;
        ++i;
      } else {
        if (c != ',') out_.push_back(c);
        ++i;
      }
    }
    // With neither a point nor an integer place in the section, the integer digits follow its
    // text: 5 with a section of only "n=" in quotes gives n=5.
    if (!pointSeen && layout_.intPlaces == 0) writeIntegerRun(digits_.integer.size());
    return out_;
  }

 private:
  void writeIntegerRun(std::size_t end) {
    const std::string& d = digits_.integer;
    for (; next_ < end && next_ < d.size(); ++next_) {
      out_.push_back(d[next_]);
      // Counts the digits still to come, padding zeros included, so 1 with "0,000" prints as
      // "0,001".
      const std::size_t left = d.size() - 1 - next_;
      if (layout_.grouping && left > 0 && left % 3 == 0) out_.push_back(floattext::kThousandSeparator);
    }
  }

  // Integer places are filled from the right; extra digits go to the first place.
  void writeIntegerPlace() {
    // For 12345 with "00-00" the ends are 2, 3, 4 and 5: the first place writes "12" and the
    // others one digit each, giving "123-45". For a short number the first ends are zero or less
    // and those places stay empty.
    const long long end = static_cast<long long>(digits_.integer.size()) - layout_.intPlaces + place_ + 1;
    ++place_;
    if (end > 0) writeIntegerRun(static_cast<std::size_t>(end));
  }

  void writePoint() {
    // No place was there to write the integer part, so it goes out before the point: 12.3 with
    // ".00" gives "12.30".
    if (layout_.intPlaces == 0) writeIntegerRun(digits_.integer.size());
    // The point disappears along with an empty fraction: 3 with "0.##" gives "3".
    if (!digits_.fraction.empty()) out_.push_back(floattext::kDecimalSeparator);
  }

  void writeFractionDigit() {
    if (fraction_ < digits_.fraction.size()) out_.push_back(digits_.fraction[fraction_]);
    ++fraction_;
  }

  void writeExponent(char letter, char sign) {
    out_.push_back(letter);
    // A negative power shows its minus whichever sign the section has; a plus appears only if the
    // section asks for it.
    if (digits_.power < 0) {
      out_.push_back('-');
    } else if (sign == '+') {
      out_.push_back('+');
    }
    std::string number = std::to_string(digits_.power < 0 ? -digits_.power : digits_.power);
    if (static_cast<int>(number.size()) < layout_.exponentDigits)
      number.insert(0, layout_.exponentDigits - number.size(), '0');
    out_ += number;
  }

  const Layout& layout_;
  const Digits& digits_;
  std::string out_;
  std::size_t next_ = 0;      // next integer digit to write
  int place_ = 0;             // integer places seen
  std::size_t fraction_ = 0;  // fraction places seen
};

}  // namespace

std::string formatFloat(std::string_view picture, double value) {
  const std::vector<std::string_view> sections = splitSections(picture);
  std::string_view section = sections[0];
  bool ownSign = false;  // the section itself shows the sign
  // An empty section for negatives or zero is passed over in favour of the first. The choice uses
  // the value before rounding.
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    ownSign = true;
  } else if (value == 0 && sections.size() > 2 && !sections[2].empty()) {
    section = sections[2];
  }
  // Only the first section can still be empty here.
  if (section.empty()) return floattext::general(value, kPicturePrecision);
  const Layout layout = analyse(section);
  const Digits digits = digitsFor(value < 0 ? -value : value, layout);
  std::string text = SectionWriter(layout, digits).write(section);
  // The minus goes before any literal text, so -5 with "$0" gives "-$5". A value that rounds to
  // zero gets none: -0.001 with "0.00" gives "0.00".
  if (value < 0 && !ownSign && !digits.allZero()) text = "-" + text;
  return text;
}

}  // namespace scrivel
