// Replays the committed fuzzing corpus (seeds and any input that once crashed the parser)
// in every build, the sanitizer build included.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "script/core/exceptions.h"
#include "script/core/parser.h"

namespace scrivel {
namespace {

TEST(FuzzCorpus, EveryInputParsesOrFailsWithAScriptError) {
  const std::filesystem::path dir = std::filesystem::path(TEST_DATA_DIR) / "fuzz" / "corpus";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TJParser parser;
    parser.SetSource(source);
    try {
      parser.Parse();
    } catch (const EJRuntimeError&) {
    }
    try {
      parser.ParseEvalText(source);
    } catch (const EJRuntimeError&) {
    }
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace scrivel
