// libFuzzer target: whatever compiles also runs, bounded by the step event, and must end
// with a result or a reported script error, never a crash, hang or escaping exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "step_budget.h"

namespace {

int g_steps = 0;
int g_maxSteps = 0;

scrivel::TScrivel& Engine() {
  static scrivel::TScrivel* engine = [] {
    auto* e = new scrivel::TScrivel();
    e->OnStep = [](scrivel::TJBaseScrivel&, bool& abort) { abort = ++g_steps > g_maxSteps; };
    e->Engine().SetMemoryLimit(scrivel::fuzz::kMemoryLimit);
    e->OnDoEvents = [](scrivel::TJBaseScrivel&, bool& abort) { abort = true; };
    return e;
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scrivel::TScrivel& engine = Engine();
  g_steps = 0;
  g_maxSteps = scrivel::fuzz::StepBudget(size);
  if (engine.Compile(std::string(reinterpret_cast<const char*>(data), size))) engine.Run();
  return 0;
}
