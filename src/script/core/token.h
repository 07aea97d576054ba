#pragma once
// Token codes of the script lexer. The numbers are part of the debug output that hosts
// see ("295( total )"), so they are fixed; this list is the only place that names them.

#include <string_view>

namespace scrivel {

// X(name, code, keyword text or empty)
#define SCRIVEL_TOKEN_LIST(X)   \
  X(tkEnd, 0, "")               \
  X(tkVar, 257, "var")          \
  X(tkFunction, 258, "function") \
  X(tkIf, 260, "if")            \
  X(tkElse, 261, "else")        \
  X(tkWhile, 262, "while")      \
  X(tkFor, 263, "for")          \
  X(tkContinue, 264, "continue") \
  X(tkBreak, 265, "break")      \
  X(tkReturn, 266, "return")    \
  X(tkWith, 267, "with")        \
  X(tkThis, 268, "this")        \
  X(tkNull, 269, "null")        \
  X(tkTrue, 270, "true")        \
  X(tkFalse, 271, "false")      \
  X(tkNew, 272, "new")          \
  X(tkDelete, 273, "delete")    \
  X(tkVoid, 274, "void")        \
  X(tkTypeof, 275, "typeof")    \
  X(tkTry, 276, "try")          \
  X(tkCatch, 277, "catch")      \
  X(tkFinally, 278, "finally")  \
  X(tkThrow, 279, "throw")      \
  X(tkUndefined, 280, "undefined") \
  X(tkInfinity, 281, "infinity") \
  X(tkIn, 282, "in")            \
  X(tkCase, 283, "case")        \
  X(tkClass, 284, "class")      \
  X(tkConst, 285, "const")      \
  X(tkDebugger, 286, "debugger") \
  X(tkDo, 287, "do")            \
  X(tkEnum, 288, "enum")        \
  X(tkExport, 289, "export")    \
  X(tkExtends, 290, "extends")  \
  X(tkImport, 291, "import")    \
  X(tkSuper, 292, "super")      \
  X(tkSwitch, 293, "switch")    \
  X(tkString, 294, "")          \
  X(tkIdentifier, 295, "")      \
  X(tkInteger, 296, "")         \
  X(tkFloat, 297, "")           \
  X(tkLParen, 299, "")          \
  X(tkRParen, 300, "")          \
  X(tkLBrace, 301, "")          \
  X(tkRBrace, 302, "")          \
  X(tkLBracket, 303, "")        \
  X(tkRBracket, 304, "")        \
  X(tkSemicolon, 305, "")       \
  X(tkComma, 306, "")           \
  X(tkAdditive, 308, "")        \
  X(tkShift, 309, "")           \
  X(tkMultiplicative, 310, "")  \
  X(tkRelational, 311, "")      \
  X(tkEquality, 312, "")        \
  X(tkCompoundAssign, 313, "")  \
  X(tkIncDec, 314, "")          \
  X(tkUnary, 315, "")           \
  X(tkAssign, 316, "")          \
  X(tkQuestion, 317, "")        \
  X(tkColon, 318, "")           \
  X(tkOrOr, 319, "")            \
  X(tkAndAnd, 320, "")          \
  X(tkBitOr, 321, "")           \
  X(tkBitXor, 322, "")          \
  X(tkBitAnd, 323, "")          \
  X(tkDot, 324, "")             \
  X(tkRegExp, 325, "")          \
  X(tkDefault, 326, "default")  \
  X(tkAt, 327, "")              \
  X(tkStatic, 328, "static")    \
  X(tkGlobal, 329, "global")    \
  X(tkNaN, 502, "NaN")

enum TJToken : int {
#define SCRIVEL_TOKEN_ENUM(name, code, word) name = code,
  SCRIVEL_TOKEN_LIST(SCRIVEL_TOKEN_ENUM)
#undef SCRIVEL_TOKEN_ENUM
};

// Sub-codes of operator tokens: the operator character, or one of these for the forms
// that no single character names.
namespace subcode {
constexpr char kLessEqual = '(';       // <=
constexpr char kGreaterEqual = ')';    // >=
constexpr char kTriple = '3';          // === >>> >>>=
constexpr char kStrictNotEqual = '2';  // !==
constexpr char kNotEqual = '!';        // !=
constexpr char kEqual = '=';           // ==
}  // namespace subcode

// The keyword for `text`, or tkEnd when it is none. Case-sensitive.
TJToken KeywordToken(std::string_view text);

}  // namespace scrivel
