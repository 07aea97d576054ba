// Lexing and parsing speed on a generated script of about 1 MB that mixes the constructs
// skin scripts use: functions, loops, conditionals, member calls, literals, comments.
#include <benchmark/benchmark.h>

#include <string>

#include "script/core/lexer.h"
#include "script/core/parser.h"

namespace {

// The text is built on the first call and shared by both benchmarks, which call this before their
// timed loops.
const std::string& GeneratedScript() {
  static const std::string text = [] {
    std::string s;
    // The size is tested before a whole handler is added, so the text passes 1048576 bytes by less
    // than one handler and never ends inside a function.
    for (int i = 0; s.size() < (1u << 20); ++i) {
      std::string n = std::to_string(i);
      s += "// handler " + n + "\n";
      s += "function image" + n + "OnMouseDown(x, y) {\n";
      s += "  var total = 0, name = \"image" + n + "\";\n";
      s += "  for (var i = 0; i < 10; i++) { total += i * 2 + x; }\n";
      s += "  if (total > 100 && y != null) { window.title = name + ': ' + total; }\n";
      // The slash after `tag:` has to be read as the start of a regular expression literal, not as
      // a division.
      s += "  else { list[i % 3] = { left: x, top: y, tag: /ab+c/i }; }\n";
      s += "  return image1.src == 'a.png' ? total : -1;\n";
      s += "}\n";
    }
    return s;
  }();
  return text;
}

void BM_LexGeneratedScript(benchmark::State& state) {
  const std::string& source = GeneratedScript();
  for (auto _ : state) {
    // A new lexer for each pass, because the loop below runs the previous one to the end of its
    // source.
    scrivel::TJLex lex;
    lex.SetSource(source);
    int tokens = 0;
    while (lex.Next()) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_LexGeneratedScript)->Unit(benchmark::kMillisecond);

void BM_ParseGeneratedScript(benchmark::State& state) {
  const std::string& source = GeneratedScript();
  // Unlike the lexer above, one parser with its source set once serves every iteration. The byte
  // count below therefore relies on each Parse() going over the whole text again.
  scrivel::TJParser parser;
  parser.SetSource(source);
  for (auto _ : state) benchmark::DoNotOptimize(parser.Parse());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
}
BENCHMARK(BM_ParseGeneratedScript)->Unit(benchmark::kMillisecond);

}  // namespace
