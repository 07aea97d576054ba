/*
 * Runs whole scripts through TScrivel and checks what they print, what they report and which
 * events they raise. The table tests give each row an engine of its own through RunScript, so
 * globals left by one row cannot reach the next. The later tests hold a TScrivel themselves,
 * because they need several compiles on one engine, calls by name or a look at live objects. There
 * the handlers are set first, then comes Compile, then Run, and CallFunction works only after a
 * run that completed.
 */
#include "script/core/engine.h"

#include <gtest/gtest.h>

#include "script/core/object_factory.h"
#include "script/core/scrivel.h"
#include "script/stdlib/global_object.h"

namespace scrivel {
namespace {

struct Outcome {
  std::string out;
  std::string err;
  // Stays 0 when the source does not compile, so only err tells a refused script from one that
  // ended normally.
  int exitCode = 0;
};

// Compiles and runs a script, collecting what it wrote (print) and what was reported.
Outcome RunScript(const std::string& source) {
  TScrivel s;
  Outcome o;
  s.OnStdout = [&](TJBaseScrivel&, const std::string& t) { o.out += t; };
  s.OnStderr = [&](TJBaseScrivel&, const std::string& t) { o.err += t; };
  // Compile reports syntax errors through the same OnStderr handler, which is why both handlers
  // are set before it.
  if (s.Compile(source)) o.exitCode = s.Run();
  return o;
}

// The output is compared whole. Since print adds neither separator nor line end, the results of
// several calls run together: "number" and 0 give "number0".
struct Case {
  const char* source;
  const char* out;
};

void ExpectOutputs(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const Outcome o = RunScript(c.source);
    // A mismatch also shows what the script reported, since an uncaught error usually explains
    // output that stops early. The remaining rows still run.
    EXPECT_EQ(o.out, c.out) << c.source << "\n" << o.err;
  }
}

// The rows fix where names live. A var without a value is the number 0, and a name assigned
// without var inside a function becomes global. A returned closure sees the variable and not a
// copy, hence 6 after n changes. A function stored straight into a member of an outer object no
// longer finds the local n. Calling f above its declaration raises ENameError, so declarations
// take effect when reached. Inside with, a = 5 writes to the object: 5 + 3 prints 8 and the outer
// a is still 1.
TEST(EngineTest, DeclarationsAndScopes) {
  ExpectOutputs({
      {"var x; print(typeof x); print(x);", "number0"},
      {"function f() { g = 1; var l = 2; } f(); print(g); print(typeof l);", "1undefined"},
      {"function c() { static n = 0; n++; return n; } c(); c(); print(c());", "3"},
      {"function f() { global gg = 5; } f(); print(gg);", "5"},
      {"function mk() { var n = 5; var f = function() { return n; }; n = 6; return f; } print(mk()());", "6"},
      {"function mk() { var n = 5; o.f = function() { return n; }; } o = {}; mk(); try { o.f(); } catch (e) { print(e); }",
       "ENameError"},
      {"try { f(); } catch (e) { print(e); } function f() { return 1; } print(f());", "ENameError1"},
      {"print(this == Global);", "true"},
      {"o = {v: 3, m: function() { return this.v; }}; print(o.m());", "3"},
      {"function f(a, b) { return a + b; } o = {k: 10}; print(f.call(o, 1, 2)); print(f(1, 2));", "33"},
      {"function f() { return arguments.length + arguments[0]; } print(f(10, 20));", "12"},
      {"function f(a) { return this.k + a; } o = {k: 1}; print(f.apply(o, [2]));", "3"},
      {"function r(n) { return n == 0 ? 0 : n + r(n - 1); } print(r(100));", "5050"},
      {"a = 1; with ({a: 2, b: 3}) { a = 5; var t = 9; print(a + b); } print(a); print(typeof t);", "81undefined"},
  });
}

// Several rows differ from common JavaScript. Deleting a plain variable yields its value and
// leaves it in place, so 7 is printed twice. Of two equal keys in an object literal the first
// wins. for..in over an array gives indexes, and over an object it passes by the function member
// f, hence 2. Calling a string picks a character counted from zero, so s(1) is b. A subclass
// without a constructor passes its arguments to the parent's, and its bare field y is null.
TEST(EngineTest, ObjectsAndClasses) {
  ExpectOutputs({
      {"function F(v) { this.v = v; } F.prototype.twice = function() { return this.v * 2; }; f = new F(4);"
       "print(f.constructor == F, f.twice(), f.getKeys().length > 0);",
       "true8true"},
      {"class A { var x = 1; function A(v) { this.x = v; } } a = new A(3); print(a.x);", "3"},
      {"class A { var x = 1; function A(v) { this.x = v; } } class B extends A { y; } b = new B(4); print(b.x, b.y);",
       "4null"},
      {"o = {a: 1}; print(delete o.a); print(delete o.a); v = 7; print(delete v); print(v);", "truefalse77"},
      {"o = {n: 1}; o.n++; print(o.n, typeof o.n);", "2number"},
      {"o = {}; print(typeof o.q); print(typeof q);", "undefinedundefined"},
      {"o = {a: 1, a: 2}; print(o.a);", "1"},
      {"a = [5, 6, 7]; s = ''; for (i in a) s = s + i; print(s);", "012"},
      {"o = {p: 1, q: 2}; o.f = function() {}; n = 0; for (k in o) n++; print(n);", "2"},
      {"s = 'abc'; print(s.length, s(1));", "3b"},
  });
}

// The last row matters when changing expression code: the right operand of + is evaluated before
// the left, so g prints first. In switch, default runs at its own place and falls into the case
// after it, giving "zb", and a regular expression label matches by searching the text. finally
// prints before the caller receives the returned value.
TEST(EngineTest, ControlFlow) {
  ExpectOutputs({
      {"for (i = 0; i < 3; i++) { if (i == 1) continue; print(i); }", "02"},
      {"function f() { for (i = 0; i < 3; i++) { return; } } f(); print(i);", "0"},
      {"i = 0; do { i++; if (i > 5) break; } while (true); print(i);", "6"},
      {"switch (2) { case 1: print('a'); case 2: print('b'); case 3: print('c'); break; case 4: print('d'); }", "bc"},
      {"switch (9) { case 1: print('a'); default: print('z'); case 2: print('b'); }", "zb"},
      {"switch ('abc') { case /^ab/: print('re'); break; default: print('no'); }", "re"},
      {"try { q; } catch (e) { print(e); }", "ENameError"},
      {"try { throw 5; } catch (e) { print(e + 1); }", "6"},
      {"try { throw; } catch (e) { print('[' + e + ']'); }", "[]"},
      {"function f() { try { return 1; } finally { print('f'); } } print(f());", "f1"},
      {"try { try { throw 1; } finally { print('in'); } } catch (e) { print(e); }", "in1"},
      {"function f() { print('f'); return 1; } function g() { print('g'); return 2; } x = f() + g();", "gf"},
  });
}

// Appending must not show through another variable that holds the same text: after t = s and s +=
// 'b', s is "ab" and t still "a", printed as "aba". An error on the right-hand side must leave s
// as it was.
TEST(EngineTest, StringsAppendInPlace) {
  ExpectOutputs({
      {"s = ''; for (i = 0; i < 5; i++) s = s + i; print(s);", "01234"},
      {"s = 'a'; t = s; s += 'b'; print(s, t);", "aba"},
      {"s = 'x'; try { s = s + undefined_var; } catch (e) { print(e, s); }", "ENameErrorx"},
  });
}

TEST(EngineTest, ErrorReportsNameTheLine) {
  const struct {
    const char* source;
    // Expected start of the report. Rows ending in a line break fix the whole first line, so the
    // throw row proves that the thrown text is not part of the message.
    const char* err;
  } cases[] = {
      {"a = 1;\nb = 2;\nx = q;", "Exception: ENameError(3) => undefined - q\r\n"},
      {"z = 0; x = (1/z) + 1;", "Exception: ETypeError(1) => vtInfinity - vtInteger\r\n"},
      {"x = (1/0) + 1;", "Exception: ETypeError => vtInfinity - vtInteger\r\n"},  // folded at compile time
      {"throw 'boom';", "Exception: EThrow(1) => \r\n"},
      {"new Nothing();", "Exception: ENameError(1) => create object error Nothing\r\n"},
      {"5();", "Exception: ECallError(1) => call function error,need function or object\r\n"},
      {"break;", "Exception: ESyntaxError(1) => break\r\n"},
      {"with (3) {}", "Exception: ETypeError(1) => need object - with\r\n"},
      {"for (k in 3) {}", "Exception: ETypeError(1) => need object,array or collection - for..in\r\n"},
      {"x = null; x.y = 1;", "Exception: ENameError(1) => member assign error y\r\n"},
      {"function f() { return f(); } f();", "Exception: ERecursionError(1) => too deep recursion\r\n"},
      {"x = 1 +;", "SyntaxError: Line(1) => "},
  };
  for (const auto& c : cases) {
    const Outcome o = RunScript(c.source);
    // Only as many characters as the expected text has are compared, which leaves the parser's
    // wording after "Line(1) => " open. A report shorter than expected still fails.
    EXPECT_EQ(o.err.substr(0, std::string(c.err).size()), c.err) << c.source;
  }
}

TEST(EngineTest, ComponentRunsAndCallsByName) {
  TScrivel s;
  std::string out, err;
  std::vector<std::string> events;
  s.OnStdout = [&](TJBaseScrivel&, const std::string& t) { out += t; };
  s.OnError = [&](TJBaseScrivel&, int line, const std::string& m) { err += std::to_string(line) + ":" + m; };
  s.OnRun = [&](TJBaseScrivel&) { events.push_back("run"); };
  s.OnDone = [&](TJBaseScrivel&) { events.push_back("done"); };

  TJValue result;
  EXPECT_FALSE(s.CallFunction("f", std::vector<THostValue>{}, result));  // nothing has run
  // Empty source counts as not compiled, and Run then returns 0 without raising OnRun or OnDone.
  EXPECT_FALSE(s.Compile(""));
  EXPECT_EQ(s.Run(), 0);
  EXPECT_TRUE(events.empty());

  ASSERT_TRUE(s.Compile("counter = 0;\nfunction f(a, b) { counter++; return a + b; }\nfunction bad() { return nope; }\nexit(2);"));
  // The argument of exit becomes the result of Run. The run still counts as completed: OnDone is
  // raised and the script's functions can be called afterwards.
  EXPECT_EQ(s.Run(), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"run", "done"}));
  ASSERT_TRUE(s.CallFunction("f", {THostValue(std::int32_t{40}), THostValue(std::string("2"))}, result));
  // Host values keep their types, so the integer 40 plus the string "2" joins to "402" instead of
  // adding up to 42.
  EXPECT_EQ(result.ToString().Std(), "402");
  EXPECT_FALSE(s.CallFunction("counter", std::vector<THostValue>{}, result));  // not a function: no events
  // Two events come from Run and two from the call of f. The refused call of counter adds none.
  EXPECT_EQ(events.size(), 4u);
  EXPECT_FALSE(s.CallFunction("bad", std::vector<THostValue>{}, result));
  // OnError receives the line separately and the message without its line break. As err collects
  // from the start of the test, equality also shows that the earlier refusals reported nothing.
  EXPECT_EQ(err, "3:Exception: ENameError(3) => undefined - nope");

  // A second run starts clean.
  ASSERT_TRUE(s.Compile("print(typeof counter);"));
  s.Run();
  EXPECT_EQ(out, "undefined");
}

TEST(EngineTest, StepEventAbortsAndReentryIsRefused) {
  TScrivel s;
  std::string err;
  int steps = 0;
  TJValue nested;
  bool nestedCall = true;
  s.OnStderr = [&](TJBaseScrivel&, const std::string& t) { err += t; };
  s.OnStep = [&](TJBaseScrivel&, bool& abort) {
    ++steps;
    // Turns false for good once a nested call succeeds, so a true value at the end means that the
    // engine refused each attempt.
    nestedCall = nestedCall && !s.CallFunction("f", std::vector<THostValue>{}, nested);
    abort = steps == 3;
  };
  ASSERT_TRUE(s.Compile("function f() {}\na = 1;\nb = 2;\nc = 3;"));
  EXPECT_EQ(s.Run(), 0);
  // The unit itself is the first statement stepped.
  EXPECT_EQ(err, "Abort Script(2)\r\n");
  EXPECT_TRUE(nestedCall);
  // With the handler gone, the refusal below cannot come from another abort.
  s.OnStep = nullptr;
  EXPECT_FALSE(s.CallFunction("f", std::vector<THostValue>{}, nested));  // the aborted run never completed
}

TEST(EngineTest, EventLoopRunsUntilAborted) {
  TScrivel s;
  int passes = 0;
  // The counter rises before the comparison, so the third pass sets abort. A total of exactly 3
  // shows that no further pass follows.
  s.OnDoEvents = [&](TJBaseScrivel&, bool& abort) { abort = ++passes == 3; };
  ASSERT_TRUE(s.Compile("Global.eventLoop();"));
  s.Run();
  EXPECT_EQ(passes, 3);
}

TEST(EngineTest, EvaluatedTextLivesAsLongAsAFunctionMadeFromIt) {
  // The count is shared by all engines in the process, so only differences from this starting
  // value mean anything.
  const std::size_t before = TJEvalSource::LiveCount();
  {
    // The inner block destroys the engine, and with it the kept functions, before the count is
    // compared again.
    TScrivel s;
    std::string out, err;
    s.OnStdout = [&](TJBaseScrivel&, const std::string& t) { out += t; };
    s.OnStderr = [&](TJBaseScrivel&, const std::string& t) { err += t; };
    // One text keeps a function, one a closure made by its function, one (through a
    // nested eval) a function whose scope chain runs through the outer text's scope.
    ASSERT_TRUE(s.Compile(
        "add = eval('function(a) { return a + k; }'); var k = 1;"
        "mk = eval('function(n) { return function() { return n; }; }'); c = mk(7); mk = 0;"
        "inner = eval('eval(\"function() { return 5; }\")');"
        "for (i = 0; i < 300; i++) t = eval('i + 1');"
        "print(add(t), c(), inner());"));
    EXPECT_EQ(s.Run(), 0) << err;
    // The last pass leaves t = 299 + 1 = 300. add looks up k when called, so add(t) is 301,
    // followed by 7 from c and 5 from inner.
    EXPECT_EQ(out, "30175");
    // The kept function, the closure and the nested text with its outer one.
    EXPECT_EQ(TJEvalSource::LiveCount(), before + 4);
  }
  EXPECT_EQ(TJEvalSource::LiveCount(), before);
}

// Each pass replaces both o and the array that refers to it. If dropped objects stayed alive,
// about 1000 or more would remain above the baseline.
TEST(EngineTest, CreatingAndDroppingObjectsFreesThem) {
  // A separate engine with a trivial script measures what a run sets up by itself, so the limit
  // below need not change when standard objects are added.
  TScrivel bare;
  ASSERT_TRUE(bare.Compile("o = 0;"));
  bare.Run();
  // The standard and extension instances and their prototypes.
  const std::size_t baseline = bare.Engine().Factory().ObjectCount();
  TScrivel s;
  ASSERT_TRUE(s.Compile("for (i = 0; i < 1000; i++) { o = new Object(); o.self = 1; a = [o, i]; }"));
  s.Run();
  // What is left beyond them: the last o and a.
  EXPECT_LE(s.Engine().Factory().ObjectCount(), baseline + 4);
}

TEST(EngineTest, DebugOutputListsTokensWhileSet) {
  TScrivel s;
  std::vector<std::string> tokens;
  s.OnDebugout = [&](TJBaseScrivel&, const std::string& t) { tokens.push_back(t); };
  ASSERT_TRUE(s.Compile("x = 1;"));
  // The four tokens are x, =, 1 and the semicolon. They arrive during Compile, with no Run needed.
  EXPECT_GE(tokens.size(), 4u);
  tokens.clear();
  s.OnDebugout = nullptr;
  ASSERT_TRUE(s.Compile("x = 1;"));
  EXPECT_TRUE(tokens.empty());
}

TEST(EngineTest, NewObjectEventSeesRegisteredObjects) {
  TScrivel s;
  int created = 0;
  s.OnNewObject = [&](TJBaseScrivel&, TJObject*) { ++created; };
  ASSERT_TRUE(s.Compile("x = new Object();"));
  // Objects may already be created while compiling. Taking the count here makes the check below
  // speak for Run alone.
  const int before = created;
  s.Run();
  EXPECT_GT(created, before);
}

}  // namespace
}  // namespace scrivel
