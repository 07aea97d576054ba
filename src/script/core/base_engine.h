#pragma once
// TJBaseEngine: what objects see of their engine. The evaluator's engine derives from it;
// the base alone (no script running) serves native code and tests.

#include <memory>
#include <string>
#include <string_view>

#include "script/core/byte_string.h"
#include "script/core/value.h"

namespace scrivel {

class TJObject;
class TJObjectFactory;
class THostServices;
class TJBaseEngine;
class TJValueList;
struct TJClassInfo;

// Makes a registered Array holding copies of `items` (installed by the Array class).
using TJArrayMaker = TJObject* (*)(TJBaseEngine* engine, const TJValueList& items);

class TJBaseEngine {
 public:
  TJBaseEngine();
  TJBaseEngine(const TJBaseEngine&) = delete;
  TJBaseEngine& operator=(const TJBaseEngine&) = delete;
  virtual ~TJBaseEngine();

  TJObjectFactory& Factory() noexcept { return *factory_; }

  // `new name(args)` for a registered native class; ENameError when there is none.
  virtual TJObject* CreateObject(const TJString& className, TJValueList* args);
  virtual void RegisterClass(const TJString& name, const TJClassInfo& info);
  virtual std::string ScriptFileName() const { return {}; }
  // The path of a library file along the library path.
  virtual bool FindLibraryFile(std::string_view fileName, std::string& path) { return false; }

  TJObject* NewArray(const TJValueList& items);

  // The embedding program's services (dialogs, event processing, console facts); the
  // component installs its own, and until then a plain one without user interface.
  THostServices& Host() const noexcept;
  void SetHost(THostServices* host) noexcept { host_ = host; }
  void SetArrayMaker(TJArrayMaker maker) noexcept { arrayMaker_ = maker; }

  // A run has started and no uncaught error has ended it.
  virtual bool IsAlive() const { return false; }
  // Calls a function, or evaluates a string as script code, with the given `this`.
  // Errors are reported to the host (not raised) once the main program has completed.
  virtual TJValue CallValue(const TJValue& handler, TJValueList* args, TJObject* thisObject) { return {}; }
  // A variable of the scope that code currently runs in.
  virtual bool LookupVariable(const TJString& name, TJValue& out) { return false; }

 protected:
  // Engines tear down their own long-lived objects before the factory goes.
  void DestroyFactory();

 private:
  std::unique_ptr<TJObjectFactory> factory_;
  TJArrayMaker arrayMaker_ = nullptr;
  THostServices* host_ = nullptr;
};

}  // namespace scrivel
