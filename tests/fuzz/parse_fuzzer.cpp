// libFuzzer target: any input must parse or fail with a script error, never crash, hang
// or exhaust the stack.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/core/exceptions.h"
#include "script/core/parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string source(reinterpret_cast<const char*>(data), size);
  scrivel::TJParser parser;
  parser.SetSource(source);
  try {
    parser.Parse();
  } catch (const scrivel::EJRuntimeError&) {
  }
  try {
    scrivel::TJSyntaxTree tree;
    parser.ParseEvalText(source, tree);
  } catch (const scrivel::EJRuntimeError&) {
  }
  return 0;
}
