/*
 * Checks the script parser by parsing short sources and comparing the tree, printed as text, with
 * the text expected. Most cases are rows of tables: one fixture compares the tree's shape, one
 * adds the recorded line numbers, and one compares the message and line of syntax errors. The
 * remaining tests look at what a printed tree does not show, such as links to the enclosing
 * statement, evaluated text, imports, library lookup and limits on nesting. Imports read library
 * files from a fixtures directory, which the helpers set as the library path before parsing.
 */
#include "script/core/parser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "script/core/exceptions.h"
#include "support/case_name.h"
#include "tree_printer.h"

namespace scrivel {
namespace {

using testing::Lines;
using testing::PrintExpr;
using testing::PrintStatements;

// Serves both as the library path for import cases and as the root of the paths expected from
// FindLibraryFile.
const std::string kFixtures = std::string(TEST_DATA_DIR) + "/script/core/parser_fixtures";

// Prints the statements below the unit, not the unit itself. The text is made while the local
// parser, which owns the tree, is still alive. Syntax errors are not caught here and would fail
// the calling test.
std::string Parsed(const std::string& source, Lines lines = Lines::Hide) {
  TJParser parser;
  parser.SetSource(source);
  parser.LibraryPath() = {kFixtures};
  // Parse reports false when it found no statement at all. That covers empty text and comments,
  // and also ") x = 1;", where the first token cannot begin a statement.
  if (!parser.Parse()) return "<nothing>";
  return PrintStatements(parser.Root()->Body, lines);
}

struct Case {
  const char* source;
  // In this notation alt{} and fin{} hold a statement's further branches, and a d after a number
  // marks a floating-point value, as in 2.5d.
  const char* tree;
};

// Generic over the parameter type, so it serves the Case and ErrorCase tables alike; both must
// keep a member called source.
const auto sourceName = [](const auto& info) { return ::tavolin::testing::CaseName(info.index, info.param.source); };

class ParserTree : public ::testing::TestWithParam<Case> {};

TEST_P(ParserTree, BuildsShape) { EXPECT_EQ(Parsed(GetParam().source), GetParam().tree) << GetParam().source; }

// The long operator rows fix precedence: each operator in the second row binds tighter than the
// one before it, so the tree nests to the right. Assignment and ?: group to the right, the other
// binary operators to the left. Calls and indexing share one node form, which is why f(1, 2)[3]
// prints as a call of a call. After typeof, a parenthesis limits the operand: typeof x + 1 takes
// the whole sum, typeof (x) + 1 just x.
INSTANTIATE_TEST_SUITE_P(Expressions, ParserTree, ::testing::Values(
    Case{"a = b = c; a - b - c;", "Expression (Assign a (Assign b c)); Expression (Sub (Sub a b) c)"},
    Case{"a || b && c | d ^ e & f == g < h << i + j * k;",
         "Expression (Or a (And b (BitOr c (BitXor d (BitAnd e (EQ f (LT g (Shl h (Add i (Mul j k))))))))))"},
    Case{"a != b === c !== d; a > b <= c >= d; a >> b >>> c; a / b % c;",
         "Expression (StrictNE (StrictEQ (NE a b) c) d); Expression (GE (LE (GT a b) c) d); "
         "Expression (UShr (Shr a b) c); Expression (Mod (Div a b) c)"},
    Case{"c ? a, b : d ? e : f;", "Expression (Conditional c (Comma a b) (Conditional d e f))"},
    Case{"typeof x + 1; typeof (x) + 1; typeof a, b;",
         "Expression (Typeof (Add x 1)); Expression (Add (Typeof x) 1); Expression (Typeof (Comma a b))"},
    Case{"delete o.a; void 0;", "Expression (Delete (Member o a)); Expression (Void 0)"},
    Case{"f(1, 2)[3]; f(); a[1); a(1];", "Expression (Call (Call f [1 2]) [3]); Expression (Call f); "
                                         "Expression (Call a [1]); Expression (Call a [1])"},
    Case{"o.m(1); o.p; o.q[1]; a.b.c(1)(2);",
         "Expression (MemberCall o m [1]); Expression (Member o p); Expression (MemberCall o q [1]); "
         "Expression (Call (MemberCall (Member a b) c [1]) [2])"},
    Case{"new a.b(); new A; new A(1, 2);", "Expression (MemberCall (New a) b); Expression (New A); Expression (New A [1 2])"},
    Case{"x = [1, y]; x = [];", "Expression (Assign x (Array [1 y])); Expression (Assign x (Array))"},
    Case{"x = {a: 1, \"b\": 2, 3: c, d}; x = {};",
         "Expression (Assign x (Object [(Property a 1) (Property \"b\" 2) (Property 3 c) (Property d)])); "
         "Expression (Assign x (Object))"},
    Case{"a++; b--; ++a; --b; -c; !d; ~e; +f;",
         "Expression (PostInc a); Expression (PostDec b); Expression (PreInc a); Expression (PreDec b); "
         "Expression (Minus c); Expression (Not d); Expression (BitNot e); Expression (Plus f)"},
    Case{"x *= 1; x /= 1; x += 1; x -= 1; x %= 1; x <<= 1; x >>= 1; x >>>= 1; x &= 1; x ^= 1; x |= 1;",
         "Expression (MulAssign x 1); Expression (DivAssign x 1); Expression (AddAssign x 1); "
         "Expression (SubAssign x 1); Expression (ModAssign x 1); Expression (ShlAssign x 1); "
         "Expression (ShrAssign x 1); Expression (UShrAssign x 1); Expression (AndAssign x 1); "
         "Expression (XorAssign x 1); Expression (OrAssign x 1)"},
    Case{"(a) = 1; a + b = 1; f(1) = 2;",
         "Expression (Assign a 1); Expression (Assign (Add a b) 1); Expression (Assign (Call f [1]) 2)"},
    Case{"this.x = super.y; super; f(a = 1, b);",
         "Expression (Assign (Member (This) x) (SuperMember _ y)); Expression (This); "
         "Expression (Call f [(Assign a 1) b])"},
    Case{"x = /a\\/b/gi; x = NaN; x = null; x = true; x = 'q';",
         "Expression (Assign x /a/b/gi); Expression (Assign x NaN); Expression (Assign x null); "
         "Expression (Assign x true); Expression (Assign x \"q\")"},
    Case{"f = function (a) { return a; };",
         "Expression (Assign f (Function Function {Parameter a} alt{Block {Return a}; Return (None)}))"},
    Case{"var f = function g() {};",
         "Var {Variable (Variable f (Assign g (Function Function g {Parameter} alt{Block; Return (None)})))}"}),
    sourceName);

// Operators between literals are worked out during parsing. The shift count is taken modulo 32, so
// 1 << 33 is 2; -8 >>> 1 works on 4294967288 and gives 2147483644; 6 & 3 | 8 ^ 1 is 2 | 9 = 11.
// "10" < "9" is false because the texts compare as numbers. 1 + y + 2 stays as it is: it groups as
// (1 + y) + 2, so the two literals never meet in one node.
INSTANTIATE_TEST_SUITE_P(Folding, ParserTree, ::testing::Values(
    Case{"x = 2 + 3 * 4; x = 7 + 1; x = 1 + 1 + 1;", "Expression (Assign x 14d); Expression (Assign x 8d); Expression (Assign x 3d)"},
    Case{"x = -5; x = - -5; x = ~5; x = +2.5; x = -\"3\";",
         "Expression (Assign x -5); Expression (Assign x 5); Expression (Assign x -6); "
         "Expression (Assign x 2.5d); Expression (Assign x -3)"},
    Case{"x = !true; x = -y;", "Expression (Assign x (Not true)); Expression (Assign x (Minus y))"},
    Case{"x = \"a\" + 1; x = 7 % 2; x = 1 << 33; x = -8 >>> 1; x = 6 & 3 | 8 ^ 1;",
         "Expression (Assign x \"a1\"); Expression (Assign x 1); Expression (Assign x 2); "
         "Expression (Assign x 2147483644); Expression (Assign x 11)"},
    Case{"x = 1 < 2; x = \"10\" < \"9\"; x = 1 === 1.0; x = 0 || \"\"; x = 1 && 2;",
         "Expression (Assign x true); Expression (Assign x false); Expression (Assign x false); "
         "Expression (Assign x false); Expression (Assign x true)"},
    Case{"x = 1 / 0; x = 1 + y + 2;", "Expression (Assign x infinity); Expression (Assign x (Add (Add 1 y) 2))"},
    Case{"x = 1, 2;", "Expression (Comma (Assign x 1) 2)"}),
    sourceName);

// Functions end in an implicit Return (None), kept beside the body block. break, continue and
// do-while leave their semicolon unread, so it becomes an Empty statement, while return and throw
// take theirs. A token that cannot begin a statement ends the parse quietly and keeps what came
// before: "a = 1; ) b = 2;" yields the first assignment alone. An unclosed comment swallows the
// rest of the text in the same way.
INSTANTIATE_TEST_SUITE_P(Statements, ParserTree, ::testing::Values(
    Case{"function f(a, b) { return a; }", "Function f {Parameter a; Parameter b} alt{Block {Return a}; Return (None)}"},
    Case{"if (a) b; else c; if (a) {}", "If a {Expression b} alt{Expression c}; If a {Block}"},
    Case{"while (a) ; do a; while (b);", "While a {Empty}; DoWhile b {Expression a}; Empty"},
    Case{"for (var i = 0; i < 3; i++) ;",
         "For (Local (Assign i 0)) {Empty} alt{Expression (LT i 3); Expression (PostInc i)}"},
    Case{"for (;;) break;", "For {Break} alt{Expression; Expression}; Empty"},
    Case{"while (1) continue;", "While 1 {Continue}; Empty"},
    Case{"for (x in o) ; for (var k in o.p) ;",
         "ForIn x {Empty} alt{Expression o}; ForIn (Local k) {Empty} alt{Expression (Member o p)}"},
    Case{"switch (x) { case 1: a; case 2: default: b; c; }",
         "Switch x {Case 1 {Expression a}; Case 2; Case {Expression b; Expression c}}"},
    Case{"try a; catch (e) b; finally c;",
         "Try {Expression a} alt{Catch e {Expression b}} fin{Finally {Expression c}}"},
    Case{"try {} catch {} try {} catch () {} try {} finally {}",
         "Try {Block} alt{Catch {Block}}; Try {Block} alt{Catch {Block}}; Try {Block} fin{Finally {Block}}"},
    Case{"var a, b = 1; static s; global g = 2;",
         "Var {Variable a; Variable (Variable b 1)}; Static {Variable s}; Global {Variable (Variable g 2)}"},
    Case{"with (o) x; throw; throw 1; return; return 2;",
         "With o {Expression x}; Throw; Throw 1; Return; Return 2"},
    Case{"class A extends B { var x = 1, z; function A(v) {} y; static n; }",
         "Class (Variable A B) {Var {Variable (Variable x 1); Variable z}; "
         "Function A {Parameter v} alt{Block; Return (None)}; Variable y; Static {Variable n}}"},
    Case{"class C(B) {} class D {}", "Class (Variable C B); Class D"},
    Case{"{ function f() {} }", "Block {Function f {Parameter} alt{Block; Return (None)}}"},
    Case{"@set @X = 1; ;", "Empty; Empty; Empty"},
    Case{"a = 1; ) b = 2;", "Expression (Assign a 1)"},
    Case{"a = 1; undefined; b = 2;", "Expression (Assign a 1)"},
    Case{"", "<nothing>"},
    Case{"// only\n/* comments */", "<nothing>"},
    Case{") x = 1;", "<nothing>"},
    Case{"x = 1; /* unclosed\n y = 2;", "Expression (Assign x 1)"}),
    sourceName);

// Directives act while parsing and from their position onward. In the first row the same || gives
// Or before the directive and OrAll after it. The directive leaves an Empty statement in the tree,
// and it needs no semicolon before the next statement.
INSTANTIATE_TEST_SUITE_P(Options, ParserTree, ::testing::Values(
    Case{"a || b; @set @SHORT_CIRCUIT = false a || f(); a && b;",
         "Expression (Or a b); Empty; Expression (OrAll a (Call f)); Expression (AndAll a b)"},
    Case{"@set @SHORT_CIRCUIT = 1 a || b;", "Empty; Expression (Or a b)"},
    Case{"for (x in o); @set @VERSION7 = 1 for (x in o);",
         "ForIn x {Empty} alt{Expression o}; Empty; ForInValues x {Empty} alt{Expression o}"},
    Case{"@set @VERSION7 = 0 for (x in o);", "Empty; ForIn x {Empty} alt{Expression o}"}),
    sourceName);

// A fixture of its own although it shares Case, because here the expected text contains line
// numbers.
class ParserLines : public ::testing::TestWithParam<Case> {};

TEST_P(ParserLines, RecordsStatementLines) {
  EXPECT_EQ(Parsed(GetParam().source, Lines::Show), GetParam().tree) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(Lines, ParserLines, ::testing::Values(
    // expression and empty statements: the line of their ;
    Case{"a = 1;\n\nb = 2\n;\n;", "Expression@1 (Assign a 1); Expression@4 (Assign b 2); Empty@5"},
    // if, loops, blocks: the line of the token after the whole statement
    Case{"\n\nif (q) {\n x;\n}\n\ny;", "If@7 q {Block@7 {Expression@4 x}}; Expression@7 y"},
    Case{"while (1) {\n break\n ;\n}", "While@4 1 {Block@4 {Break@3; Empty@3}}"},
    Case{"do x; while (y)\n;", "DoWhile@2 y {Expression@1 x}; Empty@2"},
    // return, throw, variable statements, directives: the line of the token after them
    Case{"return 1;\n\nx;", "Return@3 1; Expression@3 x"},
    Case{"var a = 1,\n b;\n\nz;", "Var@4 {Variable@1 (Variable a 1); Variable@2 b}; Expression@4 z"},
    Case{"@set @A = 1\nx;", "Empty@2; Expression@2 x"},
    // functions: the line of the token after `function`; implicit return -1
    Case{"function\nf() {\n}", "Function@2 f {Parameter@2} alt{Block@3; Return@-1 (None)}"},
    // lines count line feeds, also inside strings and comments
    Case{"s = 'a\nb'; /* \n\n */ t = 1;", "Expression@2 (Assign s \"a\nb\"); Expression@4 (Assign t 1)"}),
    sourceName);

struct ErrorCase {
  const char* source;
  // The message quotes the token at which parsing stopped, as "Text( token )"; the quoted part is
  // empty at the end of the input.
  const char* message;
  int line;
};

class ParserErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParserErrors, RaisesSyntaxErrorWithLine) {
  TJParser parser;
  parser.SetSource(GetParam().source);
  parser.LibraryPath() = {kFixtures};
  // Just syntax errors are caught; an exception of another kind leaves the test body and fails the
  // case.
  try {
    parser.Parse();
    FAIL() << "no error for " << GetParam().source;
  } catch (const EJSyntaxError& e) {
    EXPECT_EQ(e.Message(), GetParam().message) << GetParam().source;
    EXPECT_EQ(e.Line(), GetParam().line) << GetParam().source;
    EXPECT_EQ(e.ErrorName(), "ESyntaxError");
  }
}

// Some rules these rows fix: a statement needs its semicolon even at the end of the text; trailing
// commas are refused in parameter lists, objects and arrays; a { at the start of a statement opens
// a block, so "{a: 1, b: 2}" fails at the colon; literals and this cannot be assigned to. Import
// errors quote the semicolon because the file is looked up after the name has been read
// completely.
INSTANTIATE_TEST_SUITE_P(Errors, ParserErrors, ::testing::Values(
    ErrorCase{"a = 1", "Text(  )", 1},
    ErrorCase{"f() {\n return x\n}", "Text( { )", 1},
    ErrorCase{"function f() {\n return x\n}", "Text( } )", 3},
    ErrorCase{"while (1) break\n", "Text(  )", 2},
    ErrorCase{"x = 1;\ny = (2;\n", "Text( ; )", 2},
    ErrorCase{"try {}\nx = 1;", "not found catch-statement: Text( x )", 2},
    ErrorCase{"switch (x) {}", "Text( } )", 1},
    ErrorCase{"switch (x) { default: default: }", "Text( default )", 1},
    ErrorCase{"x = undefined;", "Text( undefined )", 1},
    ErrorCase{"x = infinity;", "Text( infinity )", 1},
    ErrorCase{"if (a) {\n b = 1;\n", "Text(  )", 3},
    ErrorCase{"x = 1 +;", "Text( ; )", 1},
    ErrorCase{"{a: 1, b: 2}", "Text( : )", 1},
    ErrorCase{"x = \"multi\nline\" y;", "Text( y )", 2},
    ErrorCase{"x = 'it' + \"s\" \"q\";", "Text( \"q\" )", 1},
    ErrorCase{"@set @X = a;", "Text( ; )", 1},
    ErrorCase{"@set @X = \"1\";", "Text( ; )", 1},
    ErrorCase{"@set @X = 2 - 1;", "Text( ; )", 1},
    ErrorCase{"@sat @X = 1;", "Text( sat )", 1},
    ErrorCase{"new 5;", "Text( 5 )", 1},
    ErrorCase{"o.5;", "Text( 5 )", 1},
    ErrorCase{"function (a, ) {}", "Text( ) )", 1},
    ErrorCase{"var ;", "Text( ; )", 1},
    ErrorCase{"x = {a: 1,};", "Text( } )", 1},
    ErrorCase{"x = [1,];", "Text( ] )", 1},
    ErrorCase{"for (x in ) ;", "Text( ) )", 1},
    ErrorCase{"for (x; y) ;", "Text( ) )", 1},
    ErrorCase{"1 = 2;", "Text( = )", 1},
    ErrorCase{"this = 2;", "Text( = )", 1},
    ErrorCase{"f(1;", "Text( ; )", 1},
    ErrorCase{"x = \"unclosed;", "Text(  )", 1},
    ErrorCase{"class { }", "Text( { )", 1},
    ErrorCase{"class A { x + 1; }", "Text( + )", 1},
    ErrorCase{"function f() { import lib; }", "Text( import )", 1},
    ErrorCase{"import lib;", "file not found: lib.scv: Text( ; )", 1},
    ErrorCase{"x = 1;\nimport lib.x;", "Text( x )", 2},
    ErrorCase{"import broken;", "Text( ; )", 2},
    // a library's own imports do not search the library path
    ErrorCase{"import selfloop;", "file not found: selfloop.scv: Text( ; )", 1},
    ErrorCase{"import selfsplice.*;", "recursive import: selfsplice.scv: Text( ; )", 1}),
    sourceName);

TEST(Parser, FoldingErrorsAbortAsScriptErrors) {
  TJParser parser;
  // Folding runs inside Parse, so adding to NaN raises the type error that the operation itself
  // would raise, before any script runs.
  parser.SetSource("x = 1;\ny = NaN + 1;");
  try {
    parser.Parse();
    FAIL();
  } catch (const EJSyntaxError&) {
    FAIL() << "folding errors are not syntax errors";
  } catch (const EJThrow& e) {
    EXPECT_EQ(e.ErrorName(), "ETypeError");
    // Names the kinds of the two operands; the dash separates them and is not the operator, which
    // is + here.
    EXPECT_EQ(e.Message(), "vtNaN - vtInteger");
  }
}

TEST(Parser, FunctionsAndClassesKnowTheirEnclosingStatement) {
  TJParser parser;
  parser.SetSource("function f() { function g() {} }\nclass C { function m() {} }");
  ASSERT_TRUE(parser.Parse());
  TJStatement* unit = parser.Root();
  TJStatement* f = unit->Body;
  // A function keeps its block in Alt and the statements inside that block's Body, whereas a class
  // holds its members directly in Body. Next leads to the following sibling.
  TJStatement* g = f->Alt->Body;
  TJStatement* c = f->Next;
  TJStatement* m = c->Body;
  EXPECT_EQ(unit->Kind, stUnit);
  EXPECT_EQ(unit->Line, 1);
  EXPECT_EQ(unit->Expr, nullptr);
  EXPECT_EQ(f->Outer, unit);
  // Outer names the enclosing function, class or unit and skips plain blocks: g sits in f's Block
  // but points to f.
  EXPECT_EQ(g->Outer, f);
  EXPECT_EQ(c->Outer, unit);
  EXPECT_EQ(m->Outer, c);
}

TEST(Parser, EvalTextIsAFunctionWithoutEnclosingStatement) {
  TJParser parser;
  parser.SetSource("x = 1;");
  ASSERT_TRUE(parser.Parse());
  TJSyntaxTree tree;
  // The nodes go into the caller's tree, which must outlive e. Unlike source given to Parse, the
  // text may end without a semicolon, and its value becomes the function's return value.
  TJExpr* e = parser.ParseEvalText("a + 1", tree);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(PrintExpr(e), "(Function Function {Parameter} alt{Block {Return (Add a 1)}; Return (None)})");
  // Evaluated text stands alone, so a walk along Outer stops at this function and does not reach
  // the unit parsed earlier.
  EXPECT_EQ(e->Statement->Outer, nullptr);
  EXPECT_EQ(PrintStatements(parser.Root()->Body), "Expression (Assign x 1)");  // the tree survives
  EXPECT_THROW(parser.ParseEvalText("a +", tree), EJSyntaxError);
}

TEST(Parser, ImportedUnitIsAChildUnitWithItsOwnLines) {
  EXPECT_EQ(Parsed("import mathlib;\nx = twice(2);", Lines::Show),
            "Unit@1 mathlib {Function@1 twice {Parameter@1 x} alt{Block@5 {Return@3 (Mul x 2)}; "
            "Return@-1 (None)}; Var@6 {Variable@5 (Variable k 1)}}; Expression@2 (Assign x (Call twice [2]))");
}

TEST(Parser, SplicedImportIsParsedInPlaceAndLinesContinue) {
  EXPECT_EQ(Parsed("import spliced.*;\nc = 3;", Lines::Show),
            "Empty@1; Expression@1 (Assign a 1); Expression@2 (Assign b 2); Expression@4 (Assign c 3)");
}

TEST(Parser, ImportsConvertUtf8LibrariesAndAcceptEmptyOnes) {
  // The byte 0x95 cannot begin a UTF-8 character, so the literal shows that the text was converted
  // on loading. An empty library leaves an Empty where a Unit would stand.
  EXPECT_EQ(Parsed("import utf8lib; import empty;"), "Unit utf8lib {Expression (Assign s \"\x95\x5C\")}; Empty");
}

TEST(Parser, ALibraryImportingItselfIsASyntaxError) {
  std::filesystem::path previous = std::filesystem::current_path();
  // A library's own imports do not use the library path, so selfloop finds itself only if the
  // working directory holds it. Without this change the error would be "file not found", as in the
  // table above.
  std::filesystem::current_path(kFixtures);
  TJParser parser;
  parser.SetSource("import selfloop;");
  try {
    parser.Parse();
    // Records the failure without returning, unlike FAIL, so the working directory is still
    // restored below. That directory is shared by the whole process, and later tests would
    // otherwise run in the wrong place.
    ADD_FAILURE() << "no error";
  } catch (const EJSyntaxError& e) {
    EXPECT_EQ(e.Message(), "recursive import: selfloop.scv: Text( ; )");
  }
  std::filesystem::current_path(previous);
}

TEST(Parser, FindLibraryFileTriesTheNameThenEachDirectory) {
  TJParser parser;
  EXPECT_EQ(parser.FindLibraryFile(kFixtures + "/order.scv"), kFixtures + "/order.scv");
  // The library path is still empty here, so the bare name is tried in the working directory
  // alone.
  EXPECT_EQ(parser.FindLibraryFile("order.scv"), std::nullopt);
  // Directories are tried in this order: the missing one is passed over, and "second/" wins over
  // its parent, which has an order.scv too. Its trailing slash must not be doubled in the result.
  parser.LibraryPath() = {"/nonexistent", kFixtures + "/second/", kFixtures};
  EXPECT_EQ(parser.FindLibraryFile("order.scv"), kFixtures + "/second/order.scv");
  // The name's own directories are dropped for the search: "sub/dir/order.scv" is looked up as
  // "order.scv".
  EXPECT_EQ(parser.FindLibraryFile("sub/dir/order.scv"), kFixtures + "/second/order.scv");
  EXPECT_EQ(parser.FindLibraryFile("second"), std::nullopt);  // a directory is no file
}

// Input that would recurse without bound gives a syntax error instead.
TEST(Parser, DeepNestingIsASyntaxError) {
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  // The inputs reach depth in different ways: open brackets and blocks, nested statements, unary
  // signs, assignments and conditionals grouping to the right, nested functions and calls. The
  // "+a" and ".b" chains open nothing, but they group to the left and so build a tree 100000
  // levels deep.
  const std::string inputs[] = {
      repeat("(", 100000),        repeat("[", 100000),          repeat("{", 100000),
      repeat("if(1)", 100000),    "x=" + repeat("-", 100000) + "1;", repeat("a=", 100000) + "1;",
      repeat("a?b:", 100000) + "c;", "x = a" + repeat("+a", 100000) + ";", "a" + repeat(".b", 100000) + ";",
      repeat("function(){", 100000), "x = " + repeat("f(", 100000)};
  for (const std::string& source : inputs) {
    TJParser parser;
    parser.SetSource(source);
    try {
      parser.Parse();
      ADD_FAILURE() << "parsed: " << source.substr(0, 20);
    } catch (const EJSyntaxError& e) {
      // rfind with position 0 tests for a prefix, so the rest of the message may differ between
      // inputs.
      EXPECT_EQ(e.Message().rfind("nesting too deep: ", 0), 0u) << e.Message();
    }
  }
  TJParser folded;
  // As long as the refused "+a" chain, but each + joins two literals and folds at once into one
  // node, so the tree stays shallow and must be accepted.
  folded.SetSource("x = 1" + repeat("+1", 100000) + ";");
  EXPECT_TRUE(folded.Parse());
}

// Each fold copies the string held by the literal node; the copies must stay small.
TEST(Parser, FoldsLongStringChainsInLinearSpace) {
  std::string source = "x = ''";
  // The left literal grows by two characters at each step. Keeping all the intermediate strings
  // would take 2 + 4 + ... + 10000, about 25 million characters, for a result of 10000.
  for (int i = 0; i < 5000; ++i) source += " + 'ab'";
  TJParser parser;
  parser.SetSource(source + ";");
  ASSERT_TRUE(parser.Parse());
  // Follows the first statement to its assignment and that to its right side, which must be a
  // single literal of 5000 times two characters.
  EXPECT_EQ(parser.Root()->Body->Expr->Right->Value.StrValue().Size(), 10000u);
}

}  // namespace
}  // namespace scrivel
