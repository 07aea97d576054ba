#pragma once
// TScrivel: the engine component a host embeds. Typical use:
//
//   TScrivel scrivel;                                   // or TScrivel(&myHostServices)
//   scrivel.ImportObject("image", TJClassInfo::Of<TImageObject>());
//   scrivel.LibraryPath().push_back(skinDirectory);
//   scrivel.OnStdout = [](TJBaseScrivel&, const std::string& text) { ... };
//   if (!scrivel.Compile(source)) ...;                   // reports went to OnStderr/OnError
//   int exitCode = scrivel.Run();
//   TJValue result;
//   scrivel.CallFunction("image1OnMouseDown", {THostValue(std::string())}, result);
//
// Runs and calls refuse re-entry: while script code runs (in a dialog or doEvents), Run,
// CallFunction and Compile return at once without doing anything.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "script/core/base_scrivel.h"
#include "script/core/host_services.h"
#include "script/core/object.h"
#include "script/core/value.h"

namespace scrivel {

class TJEngine;

// A value handed in by the host: integers, booleans, strings (code-page bytes), floating
// numbers, 64-bit integers (become doubles) and script objects (other pointers are not
// representable here and so cannot be passed).
using THostValue = std::variant<std::monostate, std::int32_t, bool, std::string, double, std::int64_t, TJObject*>;

class TScrivel : public TJBaseScrivel {
 public:
  // `host` must outlive the component; none: TPlainHostServices.
  explicit TScrivel(THostServices* host = nullptr);
  TScrivel(const TScrivel&) = delete;
  TScrivel& operator=(const TScrivel&) = delete;
  ~TScrivel() override;

  // Registers a native class under a script name; a later registration replaces it.
  void ImportObject(const std::string& name, const TJClassInfo& info);
  // The directories searched for imported library files.
  std::vector<std::string>& LibraryPath();

  bool Compile(std::string_view source);
  // The exit code of the script (0 unless it called exit() or returned a value at top level).
  int Run();
  int Run(const std::vector<THostValue>& arguments);
  int Run(const TJValueList& arguments);
  // False when no completed run allows calls, the name is not a function, or the call
  // ended with an uncaught error (reported).
  bool CallFunction(std::string_view name, const std::vector<THostValue>& arguments, TJValue& result);
  bool CallFunction(std::string_view name, const TJValueList& arguments, TJValue& result);
  // Discards everything the last run created.
  void Clear();

  const std::string& LastError() const noexcept { return lastError_; }
  // Milliseconds taken by the last compile, run and call.
  std::int64_t CompileTime() const noexcept { return compileTime_; }
  std::int64_t RunTime() const noexcept { return runTime_; }
  std::int64_t CallTime() const noexcept { return callTime_; }
  bool CompiledBinary = false;

  TJEngine& Engine() noexcept { return *engine_; }
  THostServices& Host() noexcept { return *host_; }
  // One pass of event processing for doEvents and the post-run loop: false when no run
  // is alive, OnDoEvents aborted or the application is terminating.
  bool DoEvents();

  // Converts host values as the host-value rules say.
  static TJValue FromHostValue(const THostValue& value);

 private:
  friend class TJEngine;
  void RecordError(const std::string& text) { lastError_ = text; }

  TPlainHostServices plainHost_;
  THostServices* host_;
  std::unique_ptr<TJEngine> engine_;
  std::string lastError_;
  std::int64_t compileTime_ = 0;
  std::int64_t runTime_ = 0;
  std::int64_t callTime_ = 0;
};

}  // namespace scrivel
