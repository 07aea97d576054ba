#pragma once
// TJEngine: walks the syntax tree. Statements produce completions (normal, break,
// continue, return); script errors travel as EJThrow/EJSyntaxError, an abort from the
// step event as EJAbort and exit() as EJExit.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/core/ast.h"
#include "script/core/base_engine.h"
#include "script/core/error_names.h"
#include "script/core/eval_source.h"
#include "script/core/exceptions.h"
#include "script/core/function.h"
#include "script/core/memory_budget.h"
#include "script/core/object.h"
#include "script/core/parser.h"
#include "script/core/stack_guard.h"
#include "script/core/symbol_table.h"

namespace scrivel {

class TScrivel;
class TJGlobalObject;
class TJStringObject;
class TJWScriptObject;

enum class TJCompletionType : std::uint8_t { Normal, Break, Continue, Return };

// The outcome of a statement. The value of a `return` waits in the engine's TJReturnSlot
// until the call that ran it takes it.
class TJCompletion {
 public:
  TJCompletion() = default;
  explicit TJCompletion(TJCompletionType type) : type_(type) {}
  TJCompletionType Type() const noexcept { return type_; }
  bool IsNormal() const noexcept { return type_ == TJCompletionType::Normal; }

 private:
  TJCompletionType type_ = TJCompletionType::Normal;
};

// The value a `return` hands to its call, holding one reference on an object value.
class TJReturnSlot {
 public:
  TJReturnSlot() = default;
  TJReturnSlot(const TJReturnSlot&) = delete;
  TJReturnSlot& operator=(const TJReturnSlot&) = delete;
  ~TJReturnSlot() { Drop(); }
  void Put(TJValue&& value) noexcept {
    if (value.IsObject()) value.ObjectValue()->AddRef();
    Drop();
    value_ = std::move(value);
  }
  // The value together with its reference (if it is an object), leaving the slot empty.
  TJValue Take() noexcept {
    TJValue v(std::move(value_));
    value_.Clear();
    return v;
  }
  // Hands a value taken earlier back, reference included.
  void Restore(TJValue taken) noexcept {
    Drop();
    value_ = std::move(taken);
  }
  const TJValue& Value() const noexcept { return value_; }
  void Drop() noexcept {
    if (value_.IsObject()) value_.ObjectValue()->Release();
    value_.Clear();
  }

 private:
  TJValue value_;
};

class TJEngine : public TJBaseEngine {
 public:
  // Decides a `case` whose value is a regular-expression literal: whether `subject`
  // matches it. Installed by the RegExp library; without it such a case builds a RegExp
  // object from the literal and calls its `test`.
  using RegExpCaseTest = std::function<bool(TJEngine& engine, const TJValue& literal, const TJValue& subject)>;

  explicit TJEngine(TScrivel& component);
  ~TJEngine() override;

  // ---- driven by the component
  bool Compile(std::string_view source);
  int Run(const TJValueList& arguments);
  bool CallFunction(const TJString& name, const TJValueList& arguments, TJValue& result);
  void Reset();
  bool Running() const noexcept { return running_; }
  bool Ready() const noexcept { return ready_; }
  TJParser& Parser() noexcept { return parser_; }

  // ---- TJBaseEngine
  TJObject* CreateObject(const TJString& className, TJValueList* args) override;
  bool FindLibraryFile(std::string_view fileName, std::string& path) override;
  bool IsAlive() const override { return alive_; }
  TJValue CallValue(const TJValue& handler, TJValueList* args, TJObject* thisObject) override;
  bool LookupVariable(const TJString& name, TJValue& out) override;

  // ---- for library code
  TJValue CallFunctionValue(const TJValue& function, TJValueList* args, TJObject* thisObject);
  // The same with argument values that stay alive elsewhere for the whole call: a plain
  // script function binds them without an argument list.
  TJValue CallFunctionWith(const TJValue& function, std::span<const TJValue* const> values, TJObject* thisObject);
  // Evaluates text as an expression in the caller's scope (eval).
  TJValue EvalText(std::string_view text, TJObject* thisObject);
  TJObject* ToObject(const TJValue& value);
  TJGlobalObject& Global() noexcept { return *global_; }
  TJLocalSymbolTable* CurrentTable() const noexcept { return current_; }
  int CurrentLine() const noexcept { return currentLine_; }
  // The report path: error output, then the error event.
  void ErrorOut(const std::string& message);
  void SetRegExpCaseTest(RegExpCaseTest test) { regExpCaseTest_ = std::move(test); }
  // The shared RegExp object (null until the RegExp class is registered).
  TJObject* SharedRegExp() const noexcept { return sharedRegExp_; }
  // Objects created by `new` for a class name may be registered before the engine's
  // first run; the extension classes register themselves through the component.
  TScrivel& Component() noexcept { return component_; }

  static const TJString& MainUnitName();

  // What the script data may take while this engine runs (0: no limit); past it the
  // script gets "EOutOfMemory".
  void SetMemoryLimit(std::size_t bytes) noexcept { memoryLimit_ = bytes; }
  std::size_t MemoryLimit() const noexcept { return memoryLimit_; }
  // The error an allocation that failed becomes.
  static EJThrow OutOfMemory() { return EJThrow(errors::kOutOfMemory, "out of memory"); }
  // Deepest script call nesting; deeper calls raise ERecursionError.
  static constexpr int kMaxCallDepth = 100000;

 private:
  enum ExecFlag : std::uint8_t { kLocal = 1, kInLoop = 2, kStatic = 4, kGlobal = 8 };
  enum EvalFlag : std::uint8_t { kDeleteFlag = 1, kLocalFlag = 2 };
  struct SwitchContext {
    TJValue value;
    bool matched = false;
    TJStatement* defaultClause = nullptr;
  };
  class CallGuard;
  class ArgLease;
  class ActivationScope;
  class ForInNames;

  // statements
  TJCompletion ExecStatements(TJStatement* first, int flags, SwitchContext* sw);
  // One statement; a block or `if` names in `inner` the list to run next instead.
  [[gnu::always_inline]] TJCompletion ExecStatement(TJStatement* s, int flags, SwitchContext* sw, TJStatement*& inner);
  [[gnu::noinline]] TJCompletion ExecUnit(TJStatement* s);
  [[gnu::noinline]] TJCompletion ExecWhile(TJStatement* s);
  [[gnu::noinline]] TJCompletion ExecDoWhile(TJStatement* s);
  [[gnu::noinline]] TJCompletion ExecFor(TJStatement* s);
  [[gnu::noinline]] TJCompletion ExecForIn(TJStatement* s);
  [[gnu::noinline]] TJCompletion ExecTry(TJStatement* s, int flags, SwitchContext* sw);
  TJCompletion ExecTryBody(TJStatement* s, int flags, SwitchContext* sw);
  TJCompletion ExecCatch(TJStatement* handler, const EJRuntimeError& e, int flags, SwitchContext* sw);
  [[gnu::noinline]] TJCompletion ExecWith(TJStatement* s, int flags, SwitchContext* sw);
  [[gnu::noinline]] TJCompletion ExecSwitch(TJStatement* s, int flags);
  [[gnu::noinline]] TJCompletion ExecCase(TJStatement* s, int flags, SwitchContext* sw);
  [[gnu::always_inline]] TJCompletion ExecReturn(TJStatement* s);
  // A script function returned from a call keeps copies of the activation's variables.
  [[gnu::noinline]] void CaptureClosure(TJValue& function);
  [[gnu::noinline]] void ExecVariable(TJStatement* s, int flags);
  [[gnu::noinline]] void ExecThrow(TJStatement* s);
  [[gnu::noinline]] void ExecFunctionStatement(TJStatement* s);
  [[gnu::noinline]] void ExecClassStatement(TJStatement* s);
  bool CaseMatches(const TJValue& caseValue, const TJValue& subject);

  // expressions
  TJValue EvalExpr(TJExpr* e, int flags = 0);
  [[gnu::noinline]] TJValue EvalVariable(TJExpr* e);
  TJValue EvalOtherExpr(TJExpr* e, int flags);
  void ReadVariable(TJExpr* e, TJValue& out);
  // An operand's value; a constant is read in place, anything else evaluated into `scratch`
  // (which arrives undefined).
  [[gnu::always_inline]] const TJValue& EvalOperand(TJExpr* e, TJValue& scratch);
  // A constant's value or a variable found at its remembered place, read in place without
  // side effects (null for anything else). Valid only until anything else is evaluated:
  // for the operand evaluated last.
  [[gnu::always_inline]] const TJValue* PeekOperand(TJExpr* e);
  struct Operands {
    const TJValue* left;
    const TJValue* right;
    // Makes both the scratch copies.
    void Settle(TJValue& ls, TJValue& rs);
  };
  [[gnu::always_inline]] Operands EvalOperands(TJExpr* e, TJValue& ls, TJValue& rs);
  [[gnu::always_inline]] bool PeekOperands(TJExpr* e, const TJValue*& left, const TJValue*& right);
  [[gnu::noinline]] void EvalArithmeticFully(TJExpr* e, TJBinaryOp op, TJValue& out);
  [[gnu::noinline]] bool CompareFully(TJExpr* e, TJCompareOp op);
  // An equality in a condition: two operands read in place are told apart without copies.
  [[gnu::noinline]] bool EqualityHolds(TJExpr* e, TJCompareOp op);
  [[gnu::noinline]] TJValue EvalArithmetic(TJExpr* e, TJBinaryOp op);
  [[gnu::noinline]] TJValue EvalComparison(TJExpr* e, TJCompareOp op);
  // The truth of a condition; an ordering of two numbers is decided without a value.
  bool EvalCondition(TJExpr* e);
  // The same for any other expression: !, && and || of conditions make no values either.
  [[gnu::noinline]] bool EvalTruth(TJExpr* e);
  [[gnu::noinline]] TJValue EvalMember(TJExpr* e, int flags);
  const TJValue* PlainMember(const TJValue& o, TJExpr* e) noexcept;
  TJValue ReadMember(const TJValue& object, const TJString& name, int flags, TJObject** wrapper);
  [[gnu::noinline]] TJValue EvalCall(TJExpr* e);
  [[gnu::noinline]] TJValue EvalMemberCall(TJExpr* e);
  [[gnu::noinline]] TJValue CallDeclaredMethod(TJObject* object, TJNativeMethod method, TJExpr* argsExpr);
  // A native method of the String class called on a text through the spare wrapper;
  // nullopt when the wrapper is not to be had or the name is not such a method.
  std::optional<TJValue> CallTextMethod(const TJValue& text, TJExpr* e);
  std::optional<TJValue> ReadTextProperty(const TJValue& text, const TJString& name);
  TJValue CallOrIndex(const TJValue& callee, TJExpr* argsExpr, TJObject* thisObject);
  // The same, holding the callee (a copy the caller made) while it runs.
  TJValue CallOrIndexPinned(const TJValue& callee, TJExpr* argsExpr);
  [[gnu::noinline]] TJValue IndexFound(const TJValue& found, TJExpr* argsExpr);
  // o[keys] of an object, held while the keys are evaluated.
  [[gnu::always_inline]] TJValue IndexObject(TJObject* object, TJExpr* argsExpr);
  static TJExpr* SingleKey(TJExpr* list) noexcept;
  [[gnu::always_inline]] const TJValue* OwnMemberInPlace(const TJValue& callee, TJExpr* argsExpr);
  TJValue IndexRead(TJObject* object, TJValueList* args);
  // o[key] with one key; `site` is the index list, which keeps the hint of OwnIndexed.
  [[gnu::noinline]] TJValue IndexReadOne(TJObject* object, TJExpr* keyExpr, TJExpr* site);
  const TJValue* OwnIndexed(TJObject* object, const TJValue& key, TJExpr* site) noexcept;
  [[gnu::noinline]] TJValue EvalAssign(TJExpr* e, int flags);
  void StoreInto(TJExpr* target, const TJValue& value, int flags);
  void IndexWrite(TJObject* object, TJValueList* args, const TJValue& value);
  [[gnu::noinline]] TJValue EvalIncrement(TJExpr* e);
  [[gnu::noinline]] TJValue EvalIncrementFully(TJExpr* e);
  TJValue EvalTypeof(TJExpr* e);
  [[gnu::noinline]] TJValue EvalObjectLiteral(TJExpr* e);
  [[gnu::noinline]] TJValue EvalArrayLiteral(TJExpr* e);
  [[gnu::noinline]] TJValue EvalNew(TJExpr* e);
  // A function of the running code's tree.
  TJValue MakeFunction(TJStatement* s, TJFunctionKind kind);
  // Where the tables of the running code's functions live.
  TJFunctionTables& RunningTables() noexcept {
    return runningSource_ ? runningSource_->Tables() : root_.FunctionTables();
  }
  // Argument values, evaluated from the last to the first, into `out`; the list to pass
  // (null for an absent list).
  TJValueList* EvalArguments(TJExpr* list, TJValueList& out);

  // calls and objects
  TJValue CallScript(TJFunctionImpl* f, TJValueList* args, TJObject* thisObject);
  // A plain call of a script function with simple parameters and no captured variables:
  // the arguments are evaluated straight into the new activation.
  // The declaring statement of a script, class or unit function.
  static TJStatement* StatementOf(const TJFunction& fn) noexcept {
    return static_cast<TJStatement*>(const_cast<void*>(fn.statement));
  }
  bool CallsDirectly(TJFunctionImpl* f) {
    const TJFunction& fn = f->Function();
    if (fn.kind != TJFunctionKind::Script || fn.callMode != TJCallMode::Normal || f->ClosureTable()) return false;
    TJStatement* statement = StatementOf(fn);
    return statement->SimpleParameters > 0 || (statement->SimpleParameters < 0 && FindSimpleParameters(statement));
  }
  bool FindSimpleParameters(TJStatement* function);
  TJValue CallDirect(TJFunctionImpl* f, TJExpr* argsExpr, TJObject* thisObject);
  // Enters a built activation below the function's table and runs the body.
  [[gnu::always_inline]] TJValue Enter(TJFunctionImpl* f, TJLocalSymbolTable* scope, TJObject* thisObject);
  // Binds the parameters (and `arguments`) of a call made with an argument list.
  void BindArguments(TJFunctionImpl* f, TJLocalSymbolTable* scope, TJValueList* args);
  // Runs the body of the function in its entered activation; the returned value.
  [[gnu::always_inline]] TJValue RunBody(TJStatement* function, TJLocalSymbolTable* caller);
  TJObject* NewScriptObject(TJFunctionImpl* f, const TJString& name, TJValueList* args);
  TJObject* NewClassObject(TJFunctionImpl* f, TJValueList* args);
  TJObject* WrapPrimitive(const TJValue& value);
  void HoldTemp(const TJValue& value, TJTakeRef take);
  [[noreturn]] void RaiseSyntax(const std::string& message);
  // Raises ERecursionError before a call could exhaust the thread's stack.
  void CheckStack() {
    char probe;
    if (callDepth_ >= kMaxCallDepth || (stackLimit_ && &probe < stackLimit_)) RaiseTooDeep();
  }
  bool UsesArguments(TJStatement* function);
  // Makes every identifier of the tree the interned string, so that lookups compare
  // names by pointer.
  static void InternSymbols(TJStatement* root);
  static void InternSymbols(TJExpr* root);

  // run support
  void InstallStandardInstances(TJGlobalSymbolTable* ns);
  void ReportError(const EJThrow& e);
  void ReportSyntaxError(const EJSyntaxError& e);
  void ReportAbort();
  void WireHooks();

  TScrivel& component_;
  TJParser parser_;
  TJRootSymbolTable root_;
  // The evaluated text whose code runs, kept alive while it runs; empty for the program.
  std::shared_ptr<TJEvalSource> runningSource_;
  // Makes `source` the running one until the end of the scope.
  class SourceScope {
   public:
    // Calls mostly stay within one source: then nothing changes hands.
    SourceScope(TJEngine& engine, const std::shared_ptr<TJEvalSource>& source)
        : engine_(engine), switched_(engine.runningSource_ != source) {
      if (switched_) saved_ = std::exchange(engine.runningSource_, source);
    }
    ~SourceScope() {
      if (switched_) engine_.runningSource_ = std::move(saved_);
    }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

   private:
    TJEngine& engine_;
    bool switched_;
    std::shared_ptr<TJEvalSource> saved_;
  };
  TJLocalSymbolTable* current_;
  TJReturnSlot returned_;
  TJGlobalObject* global_ = nullptr;
  TJWScriptObject* wscript_ = nullptr;
  TJObject* sharedRegExp_ = nullptr;
  // The String wrapper that member reads and native method calls on texts borrow.
  class TextLoan;
  TJStringObject* spareText_ = nullptr;
  bool spareTextLent_ = false;
  // Its native methods as its lookups found them, by name; they go with it.
  struct SpareMethod {
    TJString name;
    TJValue method;
  };
  std::array<SpareMethod, 8> spareMethods_;
  std::size_t nextSpareMethod_ = 0;
  const TJValue* SpareTextMethod(const TJString& name);
  void DropSpareText() noexcept;
  RegExpCaseTest regExpCaseTest_;
  int currentLine_ = -1;
  int callDepth_ = 0;
  std::size_t memoryLimit_ = TJMemoryBudget::kDefaultLimit;
  const char* stackLimit_ = nullptr;  // lowest address calls may reach
  // Argument lists of the calls in progress, kept with their storage for reuse.
  std::vector<std::unique_ptr<TJValueList>> argLists_;
  std::size_t argDepth_ = 0;
  // The room of a finished for-in's member names, for the next loop to fill.
  std::vector<TJString> spareNames_;
  bool compiled_ = false;
  bool running_ = false;
  bool ready_ = false;
  bool alive_ = false;
};

}  // namespace scrivel
