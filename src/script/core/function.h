#pragma once
// Function objects: what a vtFunction value points to. Copying a function value shares the
// object; function values compare by object identity.

#include <memory>

#include "script/core/notify.h"
#include "script/core/value.h"

namespace scrivel {

class TJObject;
class TJValueList;
class TJLocalSymbolTable;
class TJFunctionSymbolTable;
class TJEvalSource;

enum class TJFunctionKind : std::uint8_t { Script, Native, Dispatch, Class, Unit, DynaCall };
enum class TJCallMode : std::uint8_t { Normal, Apply, Call };

class TJBaseEngine;

// A function that lives outside the script: an automation method or a native-library
// export. The call reads the arguments in script order and sets `result`.
class TJForeignCall {
 public:
  virtual ~TJForeignCall() = default;
  virtual void Call(TJBaseEngine& engine, TJValueList* args, TJValue& result) = 0;
  // The call as the target of an assignment, `f(keys) = v`: the last argument is v.
  virtual void Assign(TJBaseEngine& engine, TJValueList* args) {
    TJValue ignored;
    Call(engine, args, ignored);
  }
};

// A native method: works on the object that registered it, reads its arguments (absent
// when the call has none) and sets `result`, which arrives undefined.
using TJNativeMethod = void (TJObject::*)(TJValueList* args, TJValue& result);

// What a function is; copied as a whole when a closure is made.
struct TJFunction {
  TJString name;
  TJFunctionKind kind = TJFunctionKind::Script;
  TJCallMode callMode = TJCallMode::Normal;
  // The declaring statement of script, class and unit functions (a syntax-tree node).
  const void* statement = nullptr;
  // The function's own symbol table (script and class functions, units); owned by the
  // engine's scope tree, or by `source`.
  TJFunctionSymbolTable* funcTable = nullptr;
  // The evaluated text the function was made from; empty for the compiled program.
  std::shared_ptr<TJEvalSource> source;
  TJNativeMethod method = nullptr;
  // Automation method or native-library declaration (kinds Dispatch and DynaCall).
  std::shared_ptr<TJForeignCall> extension;
};

class TJFunctionImpl : public TJRefCounted, public TJNotify {
 public:
  explicit TJFunctionImpl(TJFunction function);

  const TJFunction& Function() const noexcept { return function_; }
  TJFunction& Function() noexcept { return function_; }
  const TJString& Name() const noexcept { return function_.name; }
  TJFunctionKind Kind() const noexcept { return function_.kind; }

  // The object bound as `this` (and, for natives, the object the method works on); empty
  // once that object has died.
  TJObject* Owner() const noexcept { return owner_; }
  void SetOwner(TJObject* owner);

  // Variables captured when the function was returned from its creator; owned.
  TJLocalSymbolTable* ClosureTable() const noexcept { return closure_.get(); }
  void SetClosureTable(std::unique_ptr<TJLocalSymbolTable> table);

  // Runs a native method on its owner; undefined when the owner has gone.
  void CallNative(TJValueList* args, TJValue& result);

 protected:
  ~TJFunctionImpl() override;
  void OnNotify(TJNotify* dying) override;

 private:
  TJFunction function_;
  TJObject* owner_ = nullptr;
  std::unique_ptr<TJLocalSymbolTable> closure_;
};

}  // namespace scrivel
