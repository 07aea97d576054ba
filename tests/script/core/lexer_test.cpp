/*
 * Feeds source text to TJLex and compares the tokens it yields, written as one line of words, with
 * an expected line. Tokens drives the lexer and Describe turns each token into a word, with its
 * bytes made readable by Visible. The LexerTokens suites compare these lines, LexerLines follows
 * the line counter instead, and the last tests watch the debug hook and text inserted midway.
 * SetSource comes before the first Next, and a token's value is read only after Next has returned
 * true.
 */
#include "script/core/lexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "script/core/code_page.h"
#include "support/case_name.h"

namespace scrivel {
namespace {

// The cases are generated from the lexer's own token list, so a token added there gets its name
// here without an edit. Dropping two characters removes the tk prefix: tkIdentifier becomes
// Identifier.
std::string TokenName(TJToken t) {
  switch (t) {
#define SCRIVEL_TOKEN_NAME(name, code, word) \
  case name: return std::string(#name).substr(2);
    SCRIVEL_TOKEN_LIST(SCRIVEL_TOKEN_NAME)
#undef SCRIVEL_TOKEN_NAME
  }
  return "?";
}

// Makes token bytes printable. A backslash is doubled so that it cannot be confused with an escape
// written here, and CR, LF and zero are tested before the general range, which would otherwise
// print them as hex.
std::string Visible(const std::string& text) {
  std::string out;
  // The bytes must be unsigned: a negative char would widen to int and print as FFFFFF82 instead
  // of 82.
  for (unsigned char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '\0') out += "\\0";
    else if (c < 0x20 || c >= 0x80) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else out += static_cast<char>(c);
  }
  return out;
}

// One word per token: the kind, then its value (text, number or operator sub-code).
std::string Describe(const TJLex& lex) {
  std::string out = TokenName(lex.Token());
  switch (lex.Token()) {
    case tkIdentifier:
    case tkString:
    case tkRegExp:
      return out + ":" + Visible(lex.Value());
    case tkInteger:
      return out + ":" + std::to_string(lex.IntValue());
    case tkFloat: {
      char buf[32];
      // Seventeen significant digits tell any two doubles apart, while %g drops trailing zeros, so
      // 1500.0 prints as 1500.
      std::snprintf(buf, sizeof buf, "%.17g", lex.DoubleValue());
      return out + ":" + buf;
    }
    default:
      // The sub-code is a character and zero means none: = prints as Assign, == as Equality:= and
      // === as Equality:3.
      if (lex.SubCode() != 0) out += std::string(":") + lex.SubCode();
      return out;
  }
}

// The end token is not listed. Input that breaks off inside a string therefore shows just the
// tokens before it, and empty input gives an empty text.
std::string Tokens(const std::string& source) {
  TJLex lex;
  lex.SetSource(source);
  std::string out;
  while (lex.Next()) out += (out.empty() ? "" : " ") + Describe(lex);
  return out;
}

struct Case {
  const char* source;
  const char* tokens;
};

// Sources are mostly punctuation: the tokens they give name them better.
const auto tokensName = [](const auto& info) { return ::tavolin::testing::CaseName(info.index, info.param.tokens); };
const auto sourceName = [](const auto& info) { return ::tavolin::testing::CaseName(info.index, info.param.source); };

class LexerTokens : public ::testing::TestWithParam<Case> {};

TEST_P(LexerTokens, ProducesTokenStream) {
  EXPECT_EQ(Tokens(GetParam().source), GetParam().tokens) << GetParam().source;
}

// The longest operator wins, so a+++b reads as a ++ + b. Sub-codes are not always the operator's
// own character: <= gives ( and >= gives ). The division rows need an operand before the slash,
// because after an operator it would start a regular expression. Characters without a token, such
// as #, are skipped.
INSTANTIATE_TEST_SUITE_P(Operators, LexerTokens, ::testing::Values(
    Case{"! != !== = == ===", "Unary:! Equality:! Equality:2 Assign Equality:= Equality:3"},
    Case{"< <= << <<= > >= >> >>= >>> >>>=",
         "Relational:< Relational:( Shift:< CompoundAssign:< Relational:> Relational:) "
         "Shift:> CompoundAssign:> Shift:3 CompoundAssign:3"},
    Case{"& && &= | || |= ^ ^=", "BitAnd AndAnd CompoundAssign:& BitOr OrOr CompoundAssign:| BitXor CompoundAssign:^"},
    Case{"+ ++ += - -- -=", "Additive:+ IncDec:+ CompoundAssign:+ Additive:- IncDec:- CompoundAssign:-"},
    Case{"* *= % %= a / b a /= b ~", "Multiplicative:* CompoundAssign:* Multiplicative:% CompoundAssign:% "
                                    "Identifier:a Multiplicative:/ Identifier:b Identifier:a CompoundAssign:/ Identifier:b Unary:~"},
    Case{"( ) { } [ ] ; , ? : . @", "LParen RParen LBrace RBrace LBracket RBracket Semicolon Comma Question Colon Dot At"},
    Case{"a # \\ ` b", "Identifier:a Identifier:b"},
    Case{"a+++b", "Identifier:a IncDec:+ Additive:+ Identifier:b"}),
    tokensName);

// Keywords are case-sensitive, and after a dot they are plain identifiers. The short $ names are
// translated only after a dot: o.$a_b reads up to the underscore as input and leaves b as a token
// of its own, while $a_b without a dot stays whole.
INSTANTIATE_TEST_SUITE_P(IdentifiersAndKeywords, LexerTokens, ::testing::Values(
    Case{"var Var Infinity infinity NULL null NaN", "Var Identifier:Var Identifier:Infinity Infinity Identifier:NULL Null NaN"},
    Case{"obj.if if", "Identifier:obj Dot Identifier:if If"},
    Case{"x.new x.default x.class", "Identifier:x Dot Identifier:new Identifier:x Dot Identifier:default Identifier:x Dot Identifier:class"},
    Case{"_a1 $b a$c", "Identifier:_a1 Identifier:$b Identifier:a$c"},
    Case{"RegExp.$& RegExp.$_ RegExp.$1 RegExp.$* RegExp.$+ RegExp.$` RegExp.$\"",
         "Identifier:RegExp Dot Identifier:lastMatch Identifier:RegExp Dot Identifier:input "
         "Identifier:RegExp Dot Identifier:$1 Identifier:RegExp Dot Identifier:multiline "
         "Identifier:RegExp Dot Identifier:lastParen Identifier:RegExp Dot Identifier:leftContext "
         "Identifier:RegExp Dot Identifier:rightContext"},
    Case{"o.$a_b", "Identifier:o Dot Identifier:input Identifier:b"},
    Case{"$a_b $x&y", "Identifier:$a_b Identifier:$x BitAnd Identifier:y"},
    Case{"ab\"cd\"", "Identifier:ab String:cd"}),
    tokensName);

// A leading zero does not mean octal, so 010 is 10. Whole numbers above 2147483647 become floats,
// and a dot belongs to a number only between digits. An exponent with a sign but no digits gives
// NaN, whereas 1e falls apart into 1 and e.
INSTANTIATE_TEST_SUITE_P(Numbers, LexerTokens, ::testing::Values(
    Case{"0x1F 0X1f 1.5e3 1e5 2E-2 010", "Integer:31 Integer:31 Float:1500 Float:100000 Float:0.02 Integer:10"},
    Case{"1. 1.x .5", "Integer:1 Dot Integer:1 Dot Identifier:x Dot Integer:5"},
    Case{"2147483647 2147483648 3000000000 0xFFFFFFFF", "Integer:2147483647 Float:2147483648 Float:3000000000 Float:4294967295"},
    Case{"1e+ 1e 1ex 0x", "NaN Integer:1 Identifier:e Integer:1 Identifier:ex NaN"},
    Case{"99999999999999999999 1e999", "Float:1e+20 NaN"},
    Case{"12abc", "Integer:12 Identifier:abc"}),
    tokensName);

// Double quotes decode escapes, with \n becoming CR LF, while single quotes keep the backslash as
// text. Doubling a quote does not escape it: it ends one string and starts the next. An unclosed
// string yields no token.
INSTANTIATE_TEST_SUITE_P(Strings, LexerTokens, ::testing::Values(
    Case{"\"a\\nb\" 'a\\nb'", "String:a\\r\\nb String:a\\\\nb"},
    Case{"\"it\\'s\" \"q\\\"q\" \"\\\\\" \"\\b\\f\\r\\t\"", "String:its String:q\"q String:\\\\ String:\\x08\\x0C\\r\\x09"},
    Case{"'it''s' \"x'y\" 'x\"y'", "String:it String:s String:x'y String:x\"y"},
    Case{"\"two\nlines\"", "String:two\\nlines"},
    Case{"a \"unclosed", "Identifier:a"},
    Case{"a 'unclosed", "Identifier:a"},
    Case{"\"ends in \\", ""}),
    tokensName);

// The value holds the pattern, a zero byte and then the flags. Whether a slash divides depends on
// the token before it: after an identifier or a closing parenthesis it does, after =, (, } or this
// it opens a pattern. Flag reading stops at the first unknown letter, so mgx gives mg and an
// identifier x.
INSTANTIATE_TEST_SUITE_P(RegularExpressions, LexerTokens, ::testing::Values(
    Case{"x = /a\\/b/gi", "Identifier:x Assign RegExp:a/b\\0gi"},
    Case{"a / b / c", "Identifier:a Multiplicative:/ Identifier:b Multiplicative:/ Identifier:c"},
    Case{"this / 2 /", "This RegExp: 2 \\0"},
    Case{"} /x/ ) /2", "RBrace RegExp:x\\0 RParen Multiplicative:/ Integer:2"},
    Case{"(/\\bword\\d\\n/mgx)", "LParen RegExp:\\x08word\\\\d\\r\\n\\0mg Identifier:x RParen"},
    Case{"= /never closed", "Assign"}),
    tokensName);

INSTANTIATE_TEST_SUITE_P(Comments, LexerTokens, ::testing::Values(
    Case{"a // rest\nb", "Identifier:a Identifier:b"},
    Case{"a /* x\ny */ b", "Identifier:a Identifier:b"},
    Case{"a /* /* */ b */", "Identifier:a Identifier:b Multiplicative:*"},
    Case{"a /* unclosed", "Identifier:a"},
    Case{"x /* c */ / 2", "Identifier:x Multiplicative:/ Integer:2"}),
    tokensName);

INSTANTIATE_TEST_SUITE_P(EndOfInput, LexerTokens, ::testing::Values(
    Case{"x = 1", "Identifier:x Assign Integer:1"},
    Case{"", ""},
    Case{"  \t\r\n ", ""}),
    tokensName);

// Bytes in the process code page (cp932): double-byte characters are single characters.
INSTANTIATE_TEST_SUITE_P(DoubleByteCharacters, LexerTokens, ::testing::Values(
    // A full-width space (81 40: its trail byte is '@') between tokens is skipped.
    Case{"a\x81\x40=\x81\x40" "1", "Identifier:a Assign Integer:1"},
    // A full-width letter A (82 60: trail byte '`') outside a string is skipped silently.
    Case{"x \x82\x60 y", "Identifier:x Identifier:y"},
    // 表 (95 5C) ends in a backslash byte: inside a double-quoted string it is no escape.
    Case{"\"\x95\x5C\" z", "String:\\x95\\\\ Identifier:z"},
    // ソ (83 5C) inside a regular expression likewise.
    Case{"/\x83\x5C/", "RegExp:\\x83\\\\\\0"},
    // Half-width katakana are single non-ASCII bytes, also skipped.
    Case{"a\xB1" "b", "Identifier:a Identifier:b"}),
    tokensName);

struct LineCase {
  const char* source;
  std::vector<int> lines;  // the line after each token
};

class LexerLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(LexerLines, CountsLineFeedsConsumed) {
  TJLex lex;
  lex.SetSource(GetParam().source);
  std::vector<int> lines;
  while (lex.Next()) lines.push_back(lex.Line());
  EXPECT_EQ(lines, GetParam().lines) << GetParam().source;
  // After Next has returned false, the current token is tkEnd and not the last real one.
  EXPECT_EQ(lex.Token(), tkEnd);
}

// The counter moves when a line feed is consumed. A break inside a string therefore counts for the
// string's own token, giving 2 and 2, while a break after a token shows only with the next one. A
// carriage return adds nothing.
INSTANTIATE_TEST_SUITE_P(Lines, LexerLines, ::testing::Values(
    LineCase{"a\nb\n\nc", {1, 2, 4}},
    LineCase{"x\n1\n;", {1, 2, 3}},
    LineCase{"a // c\nb", {1, 2}},
    LineCase{"a /*\n\n*/ b", {1, 3}},
    LineCase{"\"a\nb\" c", {2, 2}},
    LineCase{"1.\nx", {1, 1, 2}},
    LineCase{"a\r\nb", {1, 2}}),
    sourceName);

TEST(Lexer, DebugHookReceivesCodeAndText) {
  TJLex lex;
  std::vector<std::string> seen;
  lex.SetDebugHook([&](std::string_view s) { seen.emplace_back(s); });
  lex.SetSource("total = 'a b'; // c");
  while (lex.Next()) {
  }
  // The hook gets one text per token, with strings still in their quotes. Spaces, the comment and
  // the end of input are not reported.
  EXPECT_EQ(seen, (std::vector<std::string>{"295( total )", "316( = )", "294( 'a b' )", "305( ; )"}));
}

TEST(Lexer, InsertedSourceIsReadNextAndLinesContinue) {
  TJLex lex;
  lex.SetSource("a;\nb");
  ASSERT_TRUE(lex.Next());
  ASSERT_TRUE(lex.Next());
  ASSERT_EQ(lex.Token(), tkSemicolon);
  lex.InsertSource("x\ny");
  std::string seen;
  std::vector<int> lines;
  while (lex.Next()) {
    seen += lex.Value();
    lines.push_back(lex.Line());
  }
  EXPECT_EQ(seen, "xyb");
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3}));
}

TEST(Lexer, InsertAtTheEndRevivesTheInput) {
  TJLex lex;
  lex.SetSource("a");
  ASSERT_TRUE(lex.Next());
  EXPECT_FALSE(lex.Next());
  lex.InsertSource("b");
  ASSERT_TRUE(lex.Next());
  EXPECT_EQ(lex.Value(), "b");
  // The end that was reached stays in the history as the previous token, although reading went on
  // after it.
  EXPECT_EQ(lex.PreviousToken(), tkEnd);
}

}  // namespace
}  // namespace scrivel
