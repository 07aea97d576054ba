// Native calls against the tests' own shared library, and the error reports of the
// automation and native-call classes (which scripts see only as uncaught errors).
#include <gtest/gtest.h>

#include <string>

#include "script/automation/child_process.h"
#include "script/automation/shell_server.h"
#include "script/core/code_page.h"
#include "script/core/scrivel.h"

namespace scrivel {
namespace {

struct Outcome {
  std::string out;
  std::string err;
};

// Runs the UTF-8 `source` with every "$LIB" replaced by the fixture library's path; the
// outputs in UTF-8.
Outcome RunScript(std::string source) {
  // Each search starts at the front again, so the loop ends only if the library path does not
  // itself contain "$LIB". The path lands inside single-quoted script strings, where a single
  // quote would end the string early.
  for (std::size_t at; (at = source.find("$LIB")) != std::string::npos;) source.replace(at, 4, NATIVE_FIXTURE);
  TScrivel s;
  Outcome o;
  // Both handlers are set before Compile, so that reports made while compiling are collected too.
  // They append, since a script may write in several pieces, and convert to UTF-8 to match
  // literals such as ワイド.
  s.OnStdout = [&](TJBaseScrivel&, const std::string& t) { o.out += codepage::toUtf8(t); };
  s.OnStderr = [&](TJBaseScrivel&, const std::string& t) { o.err += codepage::toUtf8(t); };
  // A source that does not compile is not run; out then stays empty and err holds whatever was
  // reported.
  if (s.Compile(codepage::fromUtf8(source))) s.Run();
  return o;
}

struct ScriptCase {
  const char* name;
  // The native-call suite puts a line declaring dc in front, so its sources use dc without
  // creating it; the error suite runs the source as it stands.
  const char* source;
  // For the native-call suite this is the whole standard output, to which print adds no line end.
  // For the error suite it is the whole report without the closing CR LF.
  const char* expected;
};

std::string CaseName(const ::testing::TestParamInfo<ScriptCase>& info) { return info.param.name; }
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

// Besides results, the cases cover what a call leaves behind. The callee's upper-casing reaches
// the String and StringBuffer objects but not the plain string. In
// LibraryLoadedOnceForManyExports, dc must still be able to call after another object using the
// same library has been dropped.
class NativeCallTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(NativeCallTest, PrintsExpected) {
  const Outcome o = RunScript(std::string("var dc = new DynaCall();\n") + GetParam().source);
  // The error text is attached because a script that stopped early shows up here first, as missing
  // output.
  EXPECT_EQ(o.out, GetParam().expected) << o.err;
  // Catches a script that printed the right text and then failed.
  EXPECT_EQ(o.err, "");
}

// Values are chosen so that a lost or shortened argument shows. StructReadByCallee adds 10 + 20 +
// 0.5 - 1 + 0.25 to 29.75. ManyArguments adds 1 to 9 and nine halves to 49.5, with more arguments
// than the usual 64-bit calling conventions pass in registers. 78187493530 does not fit in 32
// bits. In CellsWrittenBack each number comes back one higher, and the second call counts three
// nulls: the one given and the two left out. NestedStructDefinedAgain expects outer to follow
// inner to its new layout, giving 41, without a second assignment.
INSTANTIATE_TEST_SUITE_P(
    FixtureLibrary, NativeCallTest,
    ::testing::Values(
        ScriptCase{"StructFilledByCallee",
                   "dc.register('$LIB', 'fixture_fill_point', 'i=s', 'r=l');\n"
                   "var p = new Struct('x:l', 'y:l', 'weight:d', 'label:8', 'name:s', 'small:t', 'ratio:f');\n"
                   "var size = dc.fixture_fill_point(p);\n"
                   "print(size == p.sizeOf(), ' ', p.x, ' ', p.y, ' ', p.weight, ' ', p.label, ' ', p.name, ' ',\n"
                   "      p.small, ' ', p.ratio);",
                   "true 3 -4 0.25 abc from C -7 1.5"},
        ScriptCase{"StructReadByCallee",
                   "dc.register('$LIB', 'fixture_point_sum', 'i=s', 'r=d');\n"
                   "dc.register('$LIB', 'fixture_point_name_length', 'i=s', 'r=l');\n"
                   "var p = new Struct('x:l', 'y:l', 'weight:d', 'label:8', 'name:s', 'small:t', 'ratio:f');\n"
                   "p.x = 10; p.y = 20; p.weight = 0.5; p.small = -1; p.ratio = 0.25;\n"
                   "var unset = dc.fixture_point_name_length(p);\n"
                   "p.name = 'seven!!';\n"
                   "print(dc.fixture_point_sum(p), ' ', unset, ' ', dc.fixture_point_name_length(p));",
                   "29.75 -1 7"},
        ScriptCase{"EveryNumberWidth",
                   "dc.register('$LIB', 'fixture_mix', 'i=ctlifd', 'r=d');\n"
                   "print(dc.fixture_mix(1, 1000, 100000, 10000000000, 0.5, 0.25));",
                   "10000101001.75"},
        ScriptCase{"FloatResultAndArgument",
                   "dc.register('$LIB', 'fixture_scale', 'i=fd', 'r=f');\n"
                   "print(dc.fixture_scale(1.5, 3));",
                   "4.5"},
        ScriptCase{"SixtyFourBitValues",
                   "dc.register('$LIB', 'fixture_twice', 'i=i', 'r=i');\n"
                   "print(dc.fixture_twice(4000000000), ' ', dc.fixture_twice(-3));",
                   "8000000000 -6"},
        ScriptCase{"UnsignedThirtyTwoBits",
                   "dc.register('$LIB', 'fixture_unsigned', 'i=u', 'r=u');\n"
                   "print(dc.fixture_unsigned(7), ' ', dc.fixture_unsigned(-1));",
                   "7 -1"},
        ScriptCase{"StringResults",
                   "dc.register('$LIB', 'fixture_greeting', 'r=s');\n"
                   "dc.register('$LIB', 'fixture_null_text', 'r=s');\n"
                   "print(dc.fixture_greeting(), ' ', dc.fixture_null_text() == null);",
                   "hello from C true"},
        ScriptCase{"StringObjectFilledByCallee",
                   "dc.register('$LIB', 'fixture_upper', 'i=s');\n"
                   "var s = new String('mixed Case'); var b = new StringBuffer('buffer'); var plain = 'plain';\n"
                   "dc.fixture_upper(s); dc.fixture_upper(b); dc.fixture_upper(plain);\n"
                   "print(s, ' ', b, ' ', plain);",
                   "MIXED CASE BUFFER plain"},
        ScriptCase{"CellsWrittenBack",
                   "dc.register('$LIB', 'fixture_cells', 'i=1248', 'r=l');\n"
                   "var a = new Number(1), b = new Number(2), c = new Number(3), d = new Number(4000000000);\n"
                   "var nulls = dc.fixture_cells(a, b, c, d);\n"
                   "print(nulls, ' ', a, ' ', b, ' ', c, ' ', d, ' ', dc.fixture_cells(null, 5));",
                   "0 2 3 4 4000000001 3"},
        ScriptCase{"WideStrings",
                   "dc.register('$LIB', 'fixture_wide', 'r=w');\n"
                   "dc.register('$LIB', 'fixture_wide_length', 'i=w', 'r=l');\n"
                   "print(dc.fixture_wide(), ' ', dc.fixture_wide_length('日本語です'), ' ',\n"
                   "      dc.fixture_wide_length(null));",
                   "ワイド 5 -1"},
        ScriptCase{"PointerSizedValues",
                   "dc.register('$LIB', 'fixture_address', 'i=p', 'r=p');\n"
                   "dc.register('$LIB', 'fixture_high_address', 'r=h');\n"
                   "print(dc.fixture_address(78187493530), ' ', dc.fixture_high_address());",
                   "78187493530 78187493530"},
        ScriptCase{"ManyArguments",
                   "dc.register('$LIB', 'fixture_many', 'i=ldldldldldldldldld', 'r=d');\n"
                   "print(dc.fixture_many(1, 0.5, 2, 0.5, 3, 0.5, 4, 0.5, 5, 0.5, 6, 0.5, 7, 0.5, 8, 0.5, 9, 0.5));",
                   "49.5"},
        ScriptCase{"BooleanResult",
                   "dc.register('$LIB', 'fixture_bool', 'i=b', 'r=b');\n"
                   "print(dc.fixture_bool(5), ' ', dc.fixture_bool(0), ' ', dc.fixture_bool(true));",
                   "true false true"},
        ScriptCase{"NestedStructDefinedAgain",
                   "dc.register('$LIB', 'fixture_first_of_nested', 'i=s', 'r=l');\n"
                   "var inner = new Struct('v:l'); var outer = new Struct('p:s');\n"
                   "outer.p = inner; inner.v = 5;\n"
                   "var before = dc.fixture_first_of_nested(outer);\n"
                   "inner.define('a:l', 'b:l'); inner.a = 41;\n"
                   "print(before, ' ', dc.fixture_first_of_nested(outer));",
                   "5 41"},
        ScriptCase{"LibraryLoadedOnceForManyExports",
                   "dc.register('$LIB', 'fixture_twice', 'i=i', 'r=i').register('$LIB', 'fixture_bool', 'i=b', 'r=b');\n"
                   "var other = new DynaCall(); other.register('$LIB', 'fixture_twice', 'i=i', 'r=i');\n"
                   "other = null;\n"
                   "print(dc.fixture_twice(21), ' ', dc.fixture_bool(1));",
                   "42 true"}),
    CaseName);

class AutomationErrorTest : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(AutomationErrorTest, ReportsNameAndMessage) {
  const Outcome o = RunScript(GetParam().source);
  // The whole error stream must be this one report, ended by CR LF, so a second report would fail
  // the test. Standard output is not checked here.
  EXPECT_EQ(o.err, std::string(GetParam().expected) + "\r\n");
}

// Each report gives the class, a number in brackets and a message. A method that fails and one
// that does not exist differ only in the name reported. An incomplete register call joins library
// and export names with a blank, hence one blank after libc.so.6 and two after the colon when both
// are absent. A library that cannot be loaded is reported by its own name, a missing export by the
// export's. MemoryFault writes to address 8, normally unmapped, and expects a report instead of a
// crash. NoInput needs standard input to have nothing to read.
INSTANTIATE_TEST_SUITE_P(
    Messages, AutomationErrorTest,
    ::testing::Values(
        ScriptCase{"CreateError", "new ActiveXObject('No.Such');",
                   "Exception: EActiveXError(1) => create error No.Such"},
        ScriptCase{"MethodError", "var f = new ActiveXObject('Scripting.FileSystemObject');\nf.GetFile('/no/such');",
                   "Exception: EActiveXError(2) => DISPATCH_METHOD error: GetFile"},
        ScriptCase{"UnknownMethod", "var f = new ActiveXObject('Scripting.FileSystemObject');\nf.Frobnicate();",
                   "Exception: EActiveXError(2) => DISPATCH_METHOD error: Frobnicate"},
        ScriptCase{"WriteThroughMethod", "var f = new ActiveXObject('Scripting.FileSystemObject');\nf.GetFileName('x') = 1;",
                   "Exception: EActiveXError(2) => DISPATCH_PROPERTYPUT error: GetFileName"},
        ScriptCase{"PropertyWrite", "var f = new ActiveXObject('Scripting.FileSystemObject');\nf.Nothing = 1;",
                   "Exception: EActiveXError(2) => Nothing"},
        ScriptCase{"ElementAccess",
                   "var f = new ActiveXObject('Scripting.FileSystemObject');\nf.GetFolder('/').SubFolders('?none');",
                   "Exception: EActiveXError(2) => ?none"},
        ScriptCase{"EnumeratorOverNonCollection", "new Enumerator(1);",
                   "Exception: EEnumeratorError(1) => Enumerator.Create Error"},
        ScriptCase{"RegisterWithoutExport", "new DynaCall().register('libc.so.6');",
                   "Exception: EDLLLoadError(1) => register error: libc.so.6 "},
        ScriptCase{"RegisterWithoutArguments", "new DynaCall().register();",
                   "Exception: EDLLLoadError(1) => register error:  "},
        ScriptCase{"LibraryNotFound", "new DynaCall().register('user32.dll', 'MessageBox', 'i=hssu', 'r=l');",
                   "Exception: EDLLLoadError(1) => user32.dll"},
        ScriptCase{"ExportNotFound", "new DynaCall().register('libc.so.6', 'no_such_export');",
                   "Exception: EDLLLoadError(1) => no_such_export"},
        ScriptCase{"ParameterLetter", "var d = new DynaCall().register('libc.so.6', 'abs', 'i=z');\nd.abs(1);",
                   "Exception: EDynaCallError(2) => arguments flag error"},
        ScriptCase{"MemoryWithoutAddress", "new DynaCall().copyMemory(null, 'x', 1);",
                   "Exception: EDLLLoadError(1) => invalid parameter"},
        ScriptCase{"MemoryFault", "new DynaCall().fillMemory(8, 1);",
                   "Exception: EDLLLoadError(1) => invalid parameter"},
        ScriptCase{"StructWithoutMembers", "new Struct().define();", "Exception: EStructError(1) => need member type"},
        ScriptCase{"StructMemberWithoutType", "new Struct('a:l', 'b');",
                   "Exception: EStructError(1) => need member type"},
        ScriptCase{"StructMemberType", "new Struct('a:z');", "Exception: EStructError(1) => member type error"},
        ScriptCase{"NamedArgumentMissing", "WScript.Arguments.Named.Item('none');",
                   "Exception: EKeyError(1) => none"},
        ScriptCase{"NoInput", "WScript.StdIn.ReadLine();", "Exception: EFileError(1) => read error: STDIN"}),
    CaseName);

std::vector<std::string> CommandArgs(const std::string& command) {
  return automation::TShellServer::CommandArguments(command);
}

// The expected value is a list, so that an empty word, as in EmptyQuotes, can be told from no
// words at all, as in Nothing.
struct SplitCase {
  const char* name;
  const char* line;
  std::vector<std::string> words;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class CommandLineTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CommandLineTest, Splits) { EXPECT_EQ(automation::SplitCommandLine(GetParam().line), GetParam().words); }

// Quotes group text without ending a word, so a"b c"d is the single word ab cd, and an empty pair
// still makes a word. Inside single quotes, double quotes are ordinary text. A backslash keeps the
// next blank or quote in the word. Shell operators have no effect: *|x stays one word because no
// blank divides it. The lambda is needed because CaseName accepts only ScriptCase.
INSTANTIATE_TEST_SUITE_P(
    Words, CommandLineTest,
    ::testing::Values(SplitCase{"Blanks", "  a  b\tc ", {"a", "b", "c"}},
                      SplitCase{"DoubleQuotes", "say \"two words\" x", {"say", "two words", "x"}},
                      SplitCase{"SingleQuotes", "say 'it \"is\"'", {"say", "it \"is\""}},
                      SplitCase{"QuotesInsideAWord", "a\"b c\"d", {"ab cd"}},
                      SplitCase{"EmptyQuotes", "a \"\" b", {"a", "", "b"}},
                      SplitCase{"Backslash", "a\\ b c\\\"d", {"a b", "c\"d"}},
                      SplitCase{"ShellCharactersStayText", "ls ; rm *|x", {"ls", ";", "rm", "*|x"}},
                      SplitCase{"Nothing", "   ", {}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// Only a command that is a single address or document gets xdg-open put in front. A blank makes
// the first word a program with arguments, even when it looks like an address, and a bare program
// name such as true is left alone.
TEST(ShellCommandTest, DocumentsAndAddressesOpenThroughTheDesktop) {
  const std::string fixture = std::string(TEST_DATA_DIR) + "/support/native_fixture_library.cpp";
  using Words = std::vector<std::string>;
  EXPECT_EQ(CommandArgs("ls -l"), (Words{"ls", "-l"}));
  EXPECT_EQ(CommandArgs("true"), (Words{"true"}));
  EXPECT_EQ(CommandArgs("https://example.org/a b"), (Words{"https://example.org/a", "b"}));
  EXPECT_EQ(CommandArgs("https://example.org/"), (Words{"xdg-open", "https://example.org/"}));
  // Both this and /bin/sh name existing files; the source file is a document to open, while the
  // shell is a program and is run itself.
  EXPECT_EQ(CommandArgs(fixture), (Words{"xdg-open", fixture}));
  EXPECT_EQ(CommandArgs("/bin/sh"), (Words{"/bin/sh"}));
}

}  // namespace
}  // namespace scrivel
