/*
 * Expands a format string in one pass from left to right. run() copies plain characters; at a "%"
 * parseSpecifier() reads the specifier, convert() fetches and renders the argument, and pad()
 * fills the result up to the width. The read position and the index of the next argument are
 * shared by these steps, so their order matters: a "*" takes its argument before the value does. A
 * malformed specifier, a missing argument or one of the wrong kind throws FormatError, and the
 * output built so far is dropped.
 */
#include "script/stdlib/text_format.h"

#include "script/core/code_page.h"
#include "script/core/float_text.h"
#include "script/stdlib/locale_conventions.h"

#include <optional>

namespace scrivel {
namespace {

std::string invalidMessage(std::string_view format) {
  return "Format '" + std::string(format) + "' invalid or incompatible with argument";
}

std::string missingMessage(std::string_view format) {
  return "No argument for format '" + std::string(format) + "'";
}

struct Specifier {
  bool leftAlign = false;
  int width = 0;
  // Empty when the specifier has no ".", which lets each conversion choose its own default; zero
  // is a precision of its own.
  std::optional<int> precision;
  char type = 0;  // lower case
};

// Takes digits without a sign, so the caller puts "-" in front afterwards: -5 with precision 3
// gives "-005". A negative precision, possible through "*", adds nothing.
std::string zeroPadded(std::string digits, std::optional<int> precision) {
  if (precision && static_cast<int>(digits.size()) < *precision)
    digits.insert(0, *precision - digits.size(), '0');
  return digits;
}

std::string hexDigits(std::uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Runs at least once so that zero gives "0". Digits come out lowest first and are put in front:
  // 47 gives "F", then "2F".
  do {
    out.insert(out.begin(), kHex[value & 15]);
    value >>= 4;
  } while (value != 0);
  return out;
}

std::string currency(double value, std::optional<int> precision) {
  const auto& c = locale::conventions();
  std::string number = floattext::fixed(value, precision.value_or(c.currencyDecimals),
                                        floattext::kMaxPrecision, floattext::Grouping::Thousands);
  // Moves the sign before the symbol: with "$" as the symbol, "-5.00" becomes "-$5.00".
  if (!number.empty() && number[0] == '-') return "-" + c.currencySymbol + number.substr(1);
  return c.currencySymbol + number;
}

// At most `count` characters of the code page, never splitting a double-byte character.
std::string truncated(const std::string& text, std::optional<int> count) {
  // A missing or negative count keeps the whole text.
  if (!count || *count < 0) return text;
  return text.substr(0, codepage::byteOffset(text, static_cast<std::size_t>(*count)));
}

// Refers to the format and the arguments without copying them, so both must outlive it. The
// positions are not reset, so one object serves one run.
class Formatter {
 public:
  Formatter(std::string_view format, const FormatArguments& arguments)
      : format_(format), arguments_(arguments) {}

  std::string run() {
    std::string out;
    while (pos_ < format_.size()) {
      const char c = format_[pos_++];
      if (c != '%') {
        out.push_back(c);
      } else if (peek() == '%') {
        ++pos_;
        out.push_back('%');
      } else {
        const Specifier spec = parseSpecifier();
        out += pad(convert(spec), spec);
      }
    }
    return out;
  }

 private:
  // The '\0' at the end fails the tests for digits and punctuation, so the parser needs no bounds
  // checks of its own.
  char peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

  [[noreturn]] void invalid() const { throw FormatError(invalidMessage(format_)); }

  const FormatArgument& nextArgument() {
    // An explicit index can point past the list; that is caught here, when the argument is
    // fetched.
    if (next_ >= arguments_.size()) throw FormatError(missingMessage(format_));
    return arguments_[next_++];
  }

  // number -> digits | "*"   ("*" takes the next argument, which must be an integer)
  std::optional<int> parseNumber() {
    if (peek() == '*') {
      ++pos_;
      const auto* value = std::get_if<std::int32_t>(&nextArgument());
      if (!value) invalid();
      return *value;
    }
    if (peek() < '0' || peek() > '9') return std::nullopt;
    long long value = 0;
    while (peek() >= '0' && peek() <= '9') {
      value = value * 10 + (format_[pos_++] - '0');
      // Checked after each digit, so a long run of digits is refused well before the value could
      // overflow.
      if (value > 1 << 20) invalid();
    }
    return static_cast<int>(value);
  }

  // specifier -> [index ":"] ["-"] [width] ["." precision] type   (after the "%")
  Specifier parseSpecifier() {
    Specifier spec;
    // A leading number may be an index or the width; only a ":" after it tells. In "%2:-8d" the 2
    // is the index, then come "-" and the width 8; in "%8d" the 8 stays as the width.
    std::optional<int> first = parseNumber();
    if (first && peek() == ':') {
      ++pos_;
      if (*first < 0) invalid();
      // Indexes count from zero, and later specifiers continue from here: "%1:d %d" takes the
      // arguments 1 and 2.
      next_ = static_cast<std::size_t>(*first);
      first.reset();
    }
    if (!first && peek() == '-') {
      ++pos_;
      spec.leftAlign = true;
    }
    if (!first) first = parseNumber();
    spec.width = first.value_or(0);
    if (peek() == '.') {
      ++pos_;
      // A "." without a number means precision 0, not the default.
      spec.precision = parseNumber().value_or(0);
    }
    const char type = peek();
    if (type == '\0') invalid();
    ++pos_;
    spec.type = (type >= 'A' && type <= 'Z') ? char(type - 'A' + 'a') : type;
    return spec;
  }

  // The kinds are not converted into each other: a double given to "%d" is an error, as is an
  // integer given to "%f".
  std::int32_t integerArgument() {
    const auto* value = std::get_if<std::int32_t>(&nextArgument());
    if (!value) invalid();
    return *value;
  }

  double floatArgument() {
    const auto* value = std::get_if<double>(&nextArgument());
    if (!value) invalid();
    return *value;
  }

  std::string convert(const Specifier& spec) {
    using floattext::ExponentSign;
    using floattext::Grouping;
    switch (spec.type) {
      case 'd': {
        const std::int32_t v = integerArgument();
        // Negated as unsigned because -2147483648 has no positive counterpart in 32 signed bits;
        // this gives 2147483648.
        const std::uint32_t magnitude = v < 0 ? 0u - static_cast<std::uint32_t>(v) : v;
        return (v < 0 ? "-" : "") + zeroPadded(std::to_string(magnitude), spec.precision);
      }
      case 'u':
        return zeroPadded(std::to_string(static_cast<std::uint32_t>(integerArgument())), spec.precision);
      case 'x':
        return zeroPadded(hexDigits(static_cast<std::uint32_t>(integerArgument())), spec.precision);
      case 'p':
        // Ignores the precision and fills up to 8 digits: 255 gives "000000FF".
        return zeroPadded(hexDigits(static_cast<std::uint32_t>(integerArgument())), 8);
      case 'e':
        return floattext::exponent(floatArgument(), spec.precision.value_or(15), ExponentSign::Always, 3);
      case 'f':
        return floattext::fixed(floatArgument(), spec.precision.value_or(2), floattext::kMaxPrecision);
      case 'g':
        return floattext::general(floatArgument(), spec.precision.value_or(15));
      case 'n':
        return floattext::fixed(floatArgument(), spec.precision.value_or(2), floattext::kMaxPrecision,
                                Grouping::Thousands);
      case 'm':
        return currency(floatArgument(), spec.precision);
      case 's': {
        const auto* text = std::get_if<std::string>(&nextArgument());
        if (!text) invalid();
        return truncated(*text, spec.precision);
      }
      default:
        invalid();
    }
  }

  static std::string pad(std::string text, const Specifier& spec) {
    // A negative width from "*" counts as zero. The width is compared with bytes, so a double-byte
    // character uses up two of it.
    const auto width = static_cast<std::size_t>(spec.width < 0 ? 0 : spec.width);
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return spec.leftAlign ? text + fill : fill + text;
  }

  std::string_view format_;
  const FormatArguments& arguments_;
  std::size_t pos_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

std::string formatText(std::string_view format, const FormatArguments& arguments) {
  return Formatter(format, arguments).run();
}

}  // namespace scrivel
