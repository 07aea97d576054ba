#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tavolin {

class TSkinForm;

// What a skin window needs of the script engine that runs its script. The engine
// refuses a call while it is already running a script, so events that arrive then
// are dropped.
class TSkinEngine {
 public:
  virtual ~TSkinEngine() = default;
  // False when the script does not compile; the window then runs without a script.
  virtual bool Compile(const std::string& script) = 0;
  // Runs the compiled script once: declarations, bindings, creation code.
  virtual void Run() = 0;
  // Calls a generated function by name with one argument; the result is ignored.
  virtual void CallFunction(std::string_view name, std::string_view argument) = 0;
  // Whether a script call is on the stack (waiting on the network or in a dialog): the
  // engine must not be destroyed then.
  virtual bool Busy() { return false; }
  // The error report of the last compile, run or call ("SyntaxError: Line(3) => ..."),
  // empty when it raised none; for skin authors.
  virtual std::string ErrorReport() const { return {}; }
};

// Creates the engine of a skin window, its host classes registered and the skin's folder
// on its library path. Empty until the program installs one: windows then run without
// a script.
using TSkinEngineFactory = std::function<std::unique_ptr<TSkinEngine>(TSkinForm& form)>;
void SetSkinEngineFactory(TSkinEngineFactory factory);
const TSkinEngineFactory& SkinEngineFactory();

}  // namespace tavolin
