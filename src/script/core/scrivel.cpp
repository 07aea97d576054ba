/*
 * Puts a host-facing shell around one engine object: host values are turned into script values,
 * and compile, run and call requests are timed and passed on. Those requests and Clear first ask
 * the engine whether it is running and leave it alone if it is, so a request made from inside a
 * script cannot disturb that script. DoEvents works the other way round: it acts only during a
 * live run and tells the caller whether to go on waiting.
 */
#include "script/core/scrivel.h"

#include <chrono>
#include <thread>

#include "script/automation/server_registry.h"
#include "script/core/engine.h"
#include "script/ext/extension_classes.h"
#include "script/stdlib/global_object.h"

namespace scrivel {

namespace {

std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Records the milliseconds an operation took.
class Stopwatch {
 public:
  // The destructor writes the result, so an operation that ends in an exception is timed too.
  // Until then the target keeps the previous figure.
  explicit Stopwatch(std::int64_t& target) : target_(target), start_(NowMs()) {}
  ~Stopwatch() { target_ = NowMs() - start_; }

 private:
  std::int64_t& target_;
  std::int64_t start_;
};

void ToValueList(const std::vector<THostValue>& values, TJValueList& out) {
  for (const THostValue& v : values) out.Add(TScrivel::FromHostValue(v));
}

}  // namespace

// plainHost_ and host_ are declared before engine_, so both are ready when the engine receives
// this object; lastError_ and the times are not yet initialised then.
TScrivel::TScrivel(THostServices* host)
    : host_(host ? host : &plainHost_), engine_(std::make_unique<TJEngine>(*this)) {
  RegisterExtensionClasses(*engine_);
}

// Ends the engine while all other members still exist. Left to the members' own order, lastError_
// would be destroyed before it.
TScrivel::~TScrivel() { engine_.reset(); }

void TScrivel::ImportObject(const std::string& name, const TJClassInfo& info) { engine_->RegisterClass(name, info); }

std::vector<std::string>& TScrivel::LibraryPath() { return engine_->Parser().LibraryPath(); }

bool TScrivel::Compile(std::string_view source) {
  // Refused before the stopwatch starts, so a nested attempt leaves the last compile time as it
  // was.
  if (engine_->Running()) return false;
  Stopwatch watch(compileTime_);
  return engine_->Compile(source);
}

int TScrivel::Run() { return Run(TJValueList()); }

int TScrivel::Run(const std::vector<THostValue>& arguments) {
  TJValueList list;
  ToValueList(arguments, list);
  return Run(list);
}

int TScrivel::Run(const TJValueList& arguments) {
  if (engine_->Running()) return 0;
  Stopwatch watch(runTime_);
  return engine_->Run(arguments);
}

bool TScrivel::CallFunction(std::string_view name, const std::vector<THostValue>& arguments, TJValue& result) {
  TJValueList list;
  ToValueList(arguments, list);
  // Objects handed to script functions by the host stay alive until the engine resets.
  for (const TJValue& v : list.Items()) {
    if (v.IsObject()) v.ObjectValue()->AddRef();
  }
  return CallFunction(name, list, result);
}

bool TScrivel::CallFunction(std::string_view name, const TJValueList& arguments, TJValue& result) {
  if (engine_->Running()) {
    result.Clear();
    return false;
  }
  Stopwatch watch(callTime_);
  return engine_->CallFunction(TJString(name), arguments, result);
}

void TScrivel::Clear() {
  if (!engine_->Running()) engine_->Reset();
}

bool TScrivel::DoEvents() {
  if (!engine_->Running() || !engine_->IsAlive()) return false;
  if (OnDoEvents) {
    bool abort = false;
    OnDoEvents(*this, abort);
    if (abort) return false;
  }
  if (!host_->ProcessEvents()) return false;
  automation::PumpEvents();
  // A script that waits in a loop gives up 10 ms per pass instead of spinning; 100 passes take at
  // least a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return true;
}

TJValue TScrivel::FromHostValue(const THostValue& value) {
  struct Visitor {
    TJValue operator()(std::monostate) const { return TJValue(); }
    TJValue operator()(std::int32_t i) const { return TJValue::Integer(i); }
    TJValue operator()(bool b) const { return TJValue::Bool(b); }
    TJValue operator()(const std::string& s) const { return TJValue::String(TJString(s)); }
    TJValue operator()(double d) const { return TJValue::Double(d); }
    // Doubles hold whole numbers exactly up to 2^53: 9007199254740993 arrives as 9007199254740992.
    TJValue operator()(std::int64_t i) const { return TJValue::Double(static_cast<double>(i)); }
    TJValue operator()(TJObject* o) const { return o ? TJValue::Object(o) : TJValue(); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace scrivel
