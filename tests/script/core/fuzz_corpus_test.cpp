// Replays the committed fuzzing corpus (seeds and any input that once crashed the parser)
// in every build, the sanitizer build included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/step_budget.h"
#include "script/core/engine.h"
#include "script/core/exceptions.h"
#include "script/core/parser.h"
#include "script/core/scrivel.h"

namespace scrivel {
namespace {

std::vector<std::string> CorpusInputs() {
  const std::filesystem::path dir = std::filesystem::path(TEST_DATA_DIR) / "fuzz" / "corpus";
  std::vector<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

TEST(FuzzCorpus, EveryInputParsesOrFailsWithAScriptError) {
  int inputs = 0;
  for (const std::string& source : CorpusInputs()) {
    TJParser parser;
    parser.SetSource(source);
    try {
      parser.Parse();
    } catch (const EJRuntimeError&) {
    }
    try {
      TJSyntaxTree tree;
    parser.ParseEvalText(source, tree);
    } catch (const EJRuntimeError&) {
    }
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

// As run_fuzzer does: what compiles also runs, a bounded number of statements.
TEST(FuzzCorpus, EveryInputThatCompilesRunsToAnEnd) {
  TScrivel scrivel;
  scrivel.Engine().SetMemoryLimit(fuzz::kMemoryLimit);
  int steps = 0, maxSteps = 0;
  scrivel.OnStep = [&](TJBaseScrivel&, bool& abort) { abort = ++steps > maxSteps; };
  for (const std::string& source : CorpusInputs()) {
    steps = 0;
    maxSteps = fuzz::StepBudget(source.size());
    if (scrivel.Compile(source)) scrivel.Run();
  }
}

}  // namespace
}  // namespace scrivel
