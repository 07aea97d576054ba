/*
 * Splits script text in code-page bytes into tokens, one for each call of Next. Next looks at the
 * first character, hands over to a scanner, and goes round again when the scanner yields tkEnd,
 * which is how comments and skipped characters vanish. The scanners consume through Read and
 * Advance, which collect the raw spelling in text_ and count lines, while the decoded result goes
 * to value_, intValue_ or doubleValue_. The previous token is kept because it steers how a slash
 * and a word after a dot are read.
 */
#include "script/core/lexer.h"

#include <charconv>
#include <cstring>
#include <unordered_map>

#include "script/core/code_page.h"

namespace scrivel {
namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(int c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsIdentifierStart(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}
bool IsIdentifierPart(int c) { return IsIdentifierStart(c) || IsDigit(c); }
// strchr also finds the string's own terminator, so a zero byte must be kept out, and so must
// 0x100, which becomes zero when cut to a char.
bool IsOperatorStart(int c) {
  return c > 0 && c < 0x80 && std::strchr("!#%&()*+,-./:;<=>?@[\\]^`{|}~", c) != nullptr;
}

// What a `$` member name becomes when one of these characters follows it: the match
// properties of the RegExp object (RegExp.$&, RegExp.$_ ...).
const char* MatchPropertyName(int c) {
  switch (c) {
    case '"': return "rightContext";
    case '&': return "lastMatch";
    case '*': return "multiline";
    case '+': return "lastParen";
    case '`': return "leftContext";
    case '_': return "input";
    default: return nullptr;
  }
}

template <typename T>
bool ParseDigits(std::string_view text, T& out, int base = 10) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  // Leftover characters and overflow both fail, which lets ScanNumber move on to a wider type.
  return ec == std::errc() && end == text.data() + text.size();
}

bool ParseFloatText(std::string_view text, double& out) {
  // from_chars by itself would also take a minus sign, inf or nan.
  if (text.empty() || !IsDigit(static_cast<unsigned char>(text[0]))) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out,
                                   std::chars_format::general);
  return ec == std::errc() && end == text.data() + text.size();
}

// Decimal, or hexadecimal after 0x.
template <typename T>
bool ParseIntegerText(std::string_view text, T& out) {
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseDigits(text.substr(2), out, 16);
  return ParseDigits(text, out, 10);
}

}  // namespace

TJToken KeywordToken(std::string_view text) {
  static const std::unordered_map<std::string_view, TJToken> table = [] {
    std::unordered_map<std::string_view, TJToken> t;
// Rows with an empty word are left out, so the empty text finds nothing and yields tkEnd, the
// answer for no keyword.
#define SCRIVEL_KEYWORD_ENTRY(name, code, word) \
  if (std::string_view(word).size() > 0) t.emplace(word, name);
    SCRIVEL_TOKEN_LIST(SCRIVEL_KEYWORD_ENTRY)
#undef SCRIVEL_KEYWORD_ENTRY
    return t;
  }();
  auto it = table.find(text);
  return it == table.end() ? tkEnd : it->second;
}

void TJLex::Reset() {
  source_.clear();
  pos_ = 0;
  line_ = 1;
  atEnd_ = true;
  token_ = previous_ = tkEnd;
  intValue_ = 0;
  doubleValue_ = 0;
  subCode_ = 0;
  value_.clear();
  text_.clear();
}

void TJLex::SetSource(std::string text) {
  Reset();
  source_ = std::move(text);
  atEnd_ = source_.empty();
}

// The new text goes in at the read position, so it is scanned before the rest, and its line feeds
// count in line_ too.
void TJLex::InsertSource(std::string_view text) {
  if (text.empty()) return;
  source_.insert(pos_, text);
  atEnd_ = false;
}

// A multi-byte character gets the code 0x100 whatever its bytes, so a trailing byte equal to a
// quote or backslash is not taken for one. Length 0 marks the end.
TJLex::Char TJLex::PeekAt(std::size_t pos) const {
  if (pos >= source_.size()) return {kNoChar, 0};
  std::size_t n = codepage::charLength(source_, pos);
  int code = n == 1 ? static_cast<unsigned char>(source_[pos]) : 0x100;
  return {code, n};
}

int TJLex::PeekCode(std::size_t ahead) const {
  std::size_t pos = pos_;
  for (; ahead > 0; --ahead) {
    Char c = PeekAt(pos);
    if (c.length == 0) return kNoChar;
    pos += c.length;
  }
  return PeekAt(pos).code;
}

void TJLex::Advance(const Char& c) {
  text_.append(source_, pos_, c.length);
  pos_ += c.length;
  if (c.code == '\n') ++line_;
}

int TJLex::Read() {
  Char c = Peek();
  Advance(c);
  return c.code;
}

bool TJLex::Next() {
  // Set once for each call, so comments and blanks between two tokens do not disturb the slash and
  // dot rules.
  previous_ = token_;
  for (;;) {
    text_.clear();
    value_.clear();
    subCode_ = 0;
    Char c = Peek();
    if (c.length == 0) {
      atEnd_ = true;
      token_ = tkEnd;
      return false;
    }
    TJToken t = tkEnd;
    if (IsOperatorStart(c.code)) {
      t = ScanOperator();
    } else if (c.code == '"' || c.code == '\'') {
      t = ScanString();
    } else if (IsIdentifierStart(c.code)) {
      t = ScanIdentifier();
    } else if (IsDigit(c.code)) {
      t = ScanNumber();
    } else {
      Advance(c);  // blanks, control characters, every character outside ASCII
    }
    // Nothing to deliver: a comment, a skipped character or an unclosed literal. Each branch has
    // consumed at least one character, so the loop ends.
    if (t == tkEnd) continue;
    token_ = t;
    atEnd_ = false;
    if (debugHook_) debugHook_(std::to_string(static_cast<int>(t)) + "( " + text_ + " )");
    return true;
  }
}

TJToken TJLex::Sub(TJToken token, char sub) {
  subCode_ = sub;
  return token;
}

// Decides what a slash means: after a name or closing parenthesis it divides, after = or at the
// start of the source it opens a pattern.
bool TJLex::PreviousEndsOperand() const {
  switch (previous_) {
    case tkNull: case tkTrue: case tkFalse: case tkUndefined: case tkInfinity:
    case tkString: case tkIdentifier: case tkInteger: case tkFloat:
    case tkRParen: case tkRBracket: case tkRegExp: case tkNaN:
      return true;
    default:
      return false;
  }
}

TJToken TJLex::ScanOperator() {
  int c = Read();
  // Takes the next character only if it matches, so chained calls find the longest operator: >>>=
  // needs three successes after the first >.
  auto next = [this](int expected) {
    if (PeekCode() != expected) return false;
    Read();
    return true;
  };
  switch (c) {
    case '!':
      if (next('=')) return Sub(tkEquality, next('=') ? subcode::kStrictNotEqual : subcode::kNotEqual);
      return Sub(tkUnary, '!');
    case '=':
      if (next('=')) return Sub(tkEquality, next('=') ? subcode::kTriple : subcode::kEqual);
      return tkAssign;
    case '<':
      if (next('=')) return Sub(tkRelational, subcode::kLessEqual);
      if (next('<')) return next('=') ? Sub(tkCompoundAssign, '<') : Sub(tkShift, '<');
      return Sub(tkRelational, '<');
    case '>':
      if (next('=')) return Sub(tkRelational, subcode::kGreaterEqual);
      if (next('>')) {
        if (next('>')) return next('=') ? Sub(tkCompoundAssign, subcode::kTriple) : Sub(tkShift, subcode::kTriple);
        return next('=') ? Sub(tkCompoundAssign, '>') : Sub(tkShift, '>');
      }
      return Sub(tkRelational, '>');
    case '&':
      if (next('&')) return tkAndAnd;
      return next('=') ? Sub(tkCompoundAssign, '&') : tkBitAnd;
    case '|':
      if (next('|')) return tkOrOr;
      return next('=') ? Sub(tkCompoundAssign, '|') : tkBitOr;
    case '^':
      return next('=') ? Sub(tkCompoundAssign, '^') : tkBitXor;
    case '+':
    case '-':
      if (next(c)) return Sub(tkIncDec, static_cast<char>(c));
      return next('=') ? Sub(tkCompoundAssign, static_cast<char>(c)) : Sub(tkAdditive, static_cast<char>(c));
    case '*':
    case '%':
      return next('=') ? Sub(tkCompoundAssign, static_cast<char>(c)) : Sub(tkMultiplicative, static_cast<char>(c));
    case '/':
      // Comments are tested before patterns, so // is no empty pattern; tkEnd sends Next round
      // again.
      if (next('/')) return SkipLineComment(), tkEnd;
      if (next('*')) return SkipBlockComment(), tkEnd;
      if (!PreviousEndsOperand()) return ScanRegExp();
      return next('=') ? Sub(tkCompoundAssign, '/') : Sub(tkMultiplicative, '/');
    case '~': return Sub(tkUnary, '~');
    case '(': return tkLParen;
    case ')': return tkRParen;
    case '{': return tkLBrace;
    case '}': return tkRBrace;
    case '[': return tkLBracket;
    case ']': return tkRBracket;
    case ';': return tkSemicolon;
    case ',': return tkComma;
    case '?': return tkQuestion;
    case ':': return tkColon;
    case '.': return tkDot;
    case '@': return tkAt;
    default: return tkEnd;  // '#', '\\' and '`' are skipped
  }
}

void TJLex::SkipLineComment() {
  for (Char c = Peek(); c.length != 0; c = Peek()) {
    Advance(c);
    if (c.code == '\n') return;
  }
}

void TJLex::SkipBlockComment() {
  for (Char c = Peek(); c.length != 0; c = Peek()) {
    Advance(c);
    if (c.code == '*' && PeekCode() == '/') {
      Read();
      return;
    }
  }
}

TJToken TJLex::ScanString() {
  const int quote = Read();
  for (;;) {
    Char c = Peek();
    if (c.length == 0) return tkEnd;  // unclosed: the input ends here
    std::size_t at = pos_;
    Advance(c);
    if (c.code == quote) return tkString;
    // Backslashes work only between double quotes; in single quotes 'a\' is a complete string.
    if (c.code != '\\' || quote != '"') {
      value_.append(source_, at, c.length);
      continue;
    }
    Char e = Peek();
    if (e.length == 0) return tkEnd;
    Advance(e);
    switch (e.code) {
      case '\\': value_ += '\\'; break;
      case 'b': value_ += '\b'; break;
      case 'f': value_ += '\f'; break;
      // One escape makes two characters, so "a\nb" has four bytes.
      case 'n': value_ += "\r\n"; break;
      case 'r': value_ += '\r'; break;
      case 't': value_ += '\t'; break;
      case '"': value_ += '"'; break;
      default: break;  // an unknown escape drops both characters
    }
  }
}

TJToken TJLex::ScanIdentifier() {
  const int first = Read();
  const bool matchProperty = previous_ == tkDot && first == '$';
  for (;;) {
    int c = PeekCode();
    if (matchProperty) {
      // Must precede the identifier test, since _ passes that too: after a dot, $_ becomes input
      // and $& becomes lastMatch.
      if (const char* name = MatchPropertyName(c)) {
        Read();
        value_ = name;
        return tkIdentifier;
      }
    }
    if (!IsIdentifierPart(c)) break;
    Read();
  }
  value_ = text_;
  // After a dot a word is a member name even when it is spelled like a keyword.
  if (previous_ != tkDot) {
    if (TJToken keyword = KeywordToken(value_); keyword != tkEnd) return keyword;
  }
  return tkIdentifier;
}

TJToken TJLex::ScanNumber() {
  bool floating = false, exponent = false, hex = false;
  Read();
  for (;;) {
    int c = PeekCode();
    if (hex ? IsHexDigit(c) : IsDigit(c)) {
      Read();
    } else if (hex) {
      break;
    } else if (c == '.' && !floating && IsDigit(PeekCode(1))) {
      // The dot belongs to the number only before a digit; 5.toFixed leaves it for member access.
      Read();
      floating = true;
    } else if ((c == 'e' || c == 'E') && !exponent) {
      int after = PeekCode(1);
      // 2em splits into 2 and em, whereas 1e+ is taken whole and ends as tkNaN.
      if (after != '+' && after != '-' && !IsDigit(after)) break;
      Read();
      Read();
      floating = exponent = true;
    } else if ((c == 'x' || c == 'X') && !floating) {
      Read();
      hex = true;
    } else {
      break;
    }
  }
  if (floating) return ParseFloatText(text_, doubleValue_) ? tkFloat : tkNaN;
  if (ParseIntegerText(text_, intValue_)) return tkInteger;
  // A number too big for intValue_ becomes a double, exact up to 2^53. Decimal digits beyond 64
  // bits still parse below as a double, but hexadecimal ones end as tkNaN.
  if (std::int64_t wide; ParseIntegerText(text_, wide)) {
    doubleValue_ = static_cast<double>(wide);
    return tkFloat;
  }
  return ParseFloatText(text_, doubleValue_) ? tkFloat : tkNaN;
}

// The opening slash is already read, and any unescaped slash closes the pattern, even inside
// brackets.
TJToken TJLex::ScanRegExp() {
  std::string pattern;
  for (;;) {
    Char c = Peek();
    if (c.length == 0) return tkEnd;  // unclosed: the input ends here
    std::size_t at = pos_;
    Advance(c);
    if (c.code == '/') break;
    if (c.code != '\\') {
      pattern.append(source_, at, c.length);
      continue;
    }
    Char e = Peek();
    if (e.length == 0) return tkEnd;
    std::size_t escaped = pos_;
    Advance(e);
    switch (e.code) {
      case '/': pattern += '/'; break;
      case 'b': pattern += '\b'; break;
      case 'f': pattern += '\f'; break;
      case 'n': pattern += "\r\n"; break;
      case 'r': pattern += '\r'; break;
      case 't': pattern += '\t'; break;
      default:
        // Other escapes keep their backslash for the pattern: \d stays \d, where a string would
        // drop both characters.
        pattern += '\\';
        pattern.append(source_, escaped, e.length);
    }
  }
  std::string flags;
  for (int c = PeekCode(); c == 'g' || c == 'i' || c == 'm'; c = PeekCode()) flags += static_cast<char>(Read());
  value_ = std::move(pattern);
  // /ab/gi is stored as ab, a zero byte and gi. Flags hold no zero byte, so the last one is the
  // separator.
  value_ += '\0';
  value_ += flags;
  return tkRegExp;
}

}  // namespace scrivel
