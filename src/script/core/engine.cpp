/*
 * Compiles a script, runs its syntax tree, and serves later calls by name and from host events,
 * turning exceptions that end them into reports to the component. A successful Compile must come
 * before Run, and a run that ended normally or through exit() before CallFunction. Script calls
 * build an activation under the function's table, bind the arguments into it, make it current_ and
 * run the body. The result travels through returned_ into the caller's temporaries. current_,
 * runningSource_ and currentLine_ are shared state that scope guards put back, also when an
 * exception passes.
 */
#include "script/core/engine.h"

#include <chrono>
#include <filesystem>
#include <new>
#include <optional>
#include <thread>

#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/object_factory.h"
#include "script/core/scrivel.h"
#include "script/core/stack_guard.h"
#include "script/automation/activex_object.h"
#include "script/automation/wscript_object.h"
#include "script/stdlib/global_object.h"
#include "script/stdlib/regexp_object.h"
#include "script/stdlib/standard_classes.h"

namespace scrivel {

const TJString& TJEngine::MainUnitName() {
  static const TJString name("__MAIN__");
  return name;
}

// ---- engine lifecycle

TJEngine::TJEngine(TScrivel& component) : component_(component), current_(&root_) {
  // Order matters here: classes must be registered before the HasClass test, and the hooks come
  // last because they use all three objects. Each AddRef is the engine's own reference, given back
  // in the destructor. sharedRegExp_ stays null when no RegExp class is registered, hence the null
  // tests elsewhere.
  SetHost(&component.Host());
  RegisterStandardClasses(*this);
  global_ = NewObject<TJGlobalObject>(this, nullptr, TJRegistration::Unregistered);
  global_->AddRef();
  wscript_ = NewObject<TJWScriptObject>(this, nullptr, TJRegistration::Unregistered);
  wscript_->AddRef();
  if (Factory().HasClass("RegExp")) {
    sharedRegExp_ = Factory().CreateNative("RegExp", nullptr, TJRegistration::Unregistered);
    sharedRegExp_->AddRef();
    SetRegExpCaseTest([](TJEngine& engine, const TJValue& literal, const TJValue& subject) {
      return TJRegExpObject::TestLiteral(engine.SharedRegExp(), literal, subject);
    });
  }
  WireHooks();
}

// Reset clears the members of the global and shared RegExp objects, so it must run while they are
// still held. The factory goes last, after the references are given back.
TJEngine::~TJEngine() {
  Reset();
  wscript_->Release();
  global_->Release();
  if (sharedRegExp_) sharedRegExp_->Release();
  DestroyFactory();
}

// The lambdas look at the component's events when they fire, not here, so the host may set or
// replace an event after construction. Without OnStdin a read reports failure.
void TJEngine::WireHooks() {
  global_->SetOutputSink([this](std::string_view text) {
    if (component_.OnStdout) component_.OnStdout(component_, std::string(text));
  });
  global_->SetInputSource([this](std::string& text, bool line, int count) {
    bool success = false;
    if (component_.OnStdin) component_.OnStdin(component_, text, success, count, line);
    return success;
  });
  // WScript output and input pass through the global object and so reach the same sink and source
  // as its own; only error output goes straight to the component.
  wscript_->Connect([this](std::string_view text) { global_->Write(text); },
                    [this](std::string_view text) {
                      if (component_.OnStderr) component_.OnStderr(component_, std::string(text));
                    },
                    [this](std::string& text, bool line, int count) { return global_->Read(text, line, count); });
  // The shared RegExp is connected before OnNewObject fires, so the host sees the object already
  // wired.
  Factory().NewObjectHook = [this](TJObject* o) {
    if (sharedRegExp_) TJRegExpObject::ConnectToShared(o, static_cast<TJRegExpObject*>(sharedRegExp_));
    if (component_.OnNewObject) component_.OnNewObject(component_, o);
  };
}

// Returns the engine to the state before a run, but leaves compiled_ and the tree alone, so the
// same program can run again. With ready_ false, CallFunction is refused until another run
// succeeds.
void TJEngine::Reset() {
  // Letting go of a run that used up the budget re-registers a few members first.
  TJMemoryBudget::Scope unlimited(0);
  alive_ = false;
  ready_ = false;
  global_->ClearMembers();
  if (sharedRegExp_) sharedRegExp_->ClearMembers();
  DropSpareText();
  // current_ may point at a table below the root, so it moves to the root before root_.Clear();
  // the return slot gives up its object reference before the factory is cleared.
  current_ = &root_;
  returned_.Drop();
  root_.Clear();
  Factory().Clear();
  currentLine_ = -1;
}

// On a miss `path` keeps its old content.
bool TJEngine::FindLibraryFile(std::string_view fileName, std::string& path) {
  auto found = parser_.FindLibraryFile(fileName);
  if (!found) return false;
  path = *found;
  return true;
}

// Returns false at once while a script runs, because the tree in use belongs to the parser.
// Otherwise ready_ drops first, so functions of the earlier program can no longer be called by
// name, whether or not this parse succeeds.
bool TJEngine::Compile(std::string_view source) {
  if (running_) return false;
  ready_ = false;
  compiled_ = false;
  parser_.SetSource(std::string(source));
  // Every token the lexer produces goes to OnDebugout, when it is set.
  if (component_.OnDebugout) {
    parser_.Lexer().SetDebugHook([this](std::string_view text) {
      if (component_.OnDebugout) component_.OnDebugout(component_, std::string(text));
    });
  } else {
    parser_.Lexer().SetDebugHook(nullptr);
  }
  // The program and current directories are appended behind the host's entries for this parse
  // only. With two host entries the list grows to at most four and is cut back to two below, so
  // repeated compiles do not pile up directories.
  auto& path = parser_.LibraryPath();
  const std::size_t hostEntries = path.size();
  const std::string programDirectory = component_.Host().ProgramDirectory();
  if (!programDirectory.empty()) path.push_back(programDirectory);
  std::error_code ec;
  path.push_back(std::filesystem::current_path(ec).string() + "/");
  try {
    compiled_ = parser_.Parse();
    // Must happen before anything runs: name lookups compare interned strings by pointer.
    if (compiled_) InternSymbols(parser_.Root());
  } catch (const EJSyntaxError& e) {
    currentLine_ = e.Line();
    ErrorOut("SyntaxError: Line(" + std::to_string(e.Line()) + ") => " + e.Message());
  } catch (const EJThrow& e) {
    ErrorOut("Exception: " + e.ErrorName() + " => " + e.Message());
  }
  path.resize(hostEntries);
  return compiled_;
}

// Marks the engine busy for one run or call, and restores the scope afterwards.
class TJEngine::CallGuard {
 public:
  // running_ makes Compile, Run and CallFunction refuse to start inside one another. The stack
  // limit is taken anew each time because it belongs to the thread making this call. The memory
  // budget lasts as long as the guard.
  explicit CallGuard(TJEngine& engine)
      : engine_(engine), saved_(engine.current_), budget_(engine.memoryLimit_) {
    engine.running_ = true;
    engine.stackLimit_ = StackLimitOfThisThread();
  }
  ~CallGuard() {
    engine_.current_ = saved_;
    engine_.running_ = false;
  }

 private:
  TJEngine& engine_;
  TJLocalSymbolTable* saved_;
  TJMemoryBudget::Scope budget_;
};

// Gives the script's top-level return value as an integer, or the code passed to exit(). It is 0
// when the engine is busy, nothing is compiled, the script just ends, or an error stops it. Only a
// normal end or exit() sets ready_; after an error the event loop is skipped and CallFunction
// stays refused.
int TJEngine::Run(const TJValueList& arguments) {
  if (running_ || !compiled_) return 0;
  int result = 0;
  {
    CallGuard guard(*this);
    Reset();
    // Set after Reset, which clears it.
    alive_ = true;
    global_->SetArguments(arguments);
    wscript_->SetArguments(arguments);
    // Starting as terminated means the event loop below is entered only if something clears the
    // flag during the run.
    global_->SetTerminated(true);
    if (component_.OnRun) component_.OnRun(component_);
    try {
      TJCompletion c = ExecStatements(parser_.Root(), 0, nullptr);
      if (c.Type() == TJCompletionType::Return) result = returned_.Value().ToInteger();
      // The integer has been read, so the slot's reference on a returned object can go.
      returned_.Drop();
      ready_ = true;
    } catch (const EJExit& e) {
      ready_ = true;
      result = e.ExitCode();
    } catch (const EJSyntaxError& e) {
      alive_ = false;
      ReportSyntaxError(e);
    } catch (const EJThrow& e) {
      alive_ = false;
      ReportError(e);
    } catch (const EJAbort&) {
      alive_ = false;
      ReportAbort();
    } catch (const std::bad_alloc&) {
      alive_ = false;
      ReportError(OutOfMemory());
    }
    root_.ClearTemps();
    if (ready_) {
      current_ = root_.GetNamespace(MainUnitName());
      // Keeps a script alive for its events, polling every 5 ms until it terminates or DoEvents
      // returns false. The guard is still in force, so CallFunction is refused meanwhile;
      // CallValue does not test running_ and can still run handlers.
      while (!global_->Terminated() && component_.DoEvents()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    }
  }
  // Later calls by name and host events run in the main namespace.
  if (ready_) current_ = root_.GetNamespace(MainUnitName());
  if (component_.OnDone) component_.OnDone(component_);
  return result;
}

// Looks only in the main namespace. False means the engine was busy or not ready, the name is no
// function, or the call failed and was reported. A call ended by exit() counts as success and
// leaves `result` cleared.
bool TJEngine::CallFunction(const TJString& name, const TJValueList& arguments, TJValue& result) {
  result.Clear();
  if (running_ || !ready_) return false;
  TJGlobalSymbolTable* ns = root_.GetNamespace(MainUnitName());
  TJValue f;
  if (!ns->Lookup(name, f) || !f.IsFunction()) return false;
  bool ok = true;
  {
    CallGuard guard(*this);
    current_ = ns;
    ns->ClearTemps();  // what the previous call returned has been used by now
    if (component_.OnRun) component_.OnRun(component_);
    TJValueList args;
    try {
      // Copied inside the try so that an allocation failure here is reported like one in the
      // script.
      args.Assign(arguments);
      result = CallFunctionValue(f, args.Count() ? &args : nullptr, nullptr);
    } catch (const EJExit&) {
    } catch (const EJSyntaxError& e) {
      ReportSyntaxError(e);
      ok = false;
    } catch (const EJThrow& e) {
      ReportError(e);
      ok = false;
    } catch (const EJAbort&) {
      ReportAbort();
      ok = false;
    } catch (const std::bad_alloc&) {
      ReportError(OutOfMemory());
      ok = false;
    }
  }
  if (component_.OnDone) component_.OnDone(component_);
  return ok;
}

// Runs a handler that is a function or a text to evaluate; any other value does nothing. While
// ready_ is false, exceptions pass on to the script code or to Run. Once it is true, which
// includes calls made during CallFunction, they are reported here, alive_ drops and the caller
// gets an empty value. An EJException of another kind ends the handler without a report and leaves
// alive_ as it was.
TJValue TJEngine::CallValue(const TJValue& handler, TJValueList* args, TJObject* thisObject) {
  TJMemoryBudget::Scope budget(memoryLimit_);
  try {
    if (handler.IsFunction()) return CallFunctionValue(handler, args, thisObject);
    if (handler.IsStringLike()) return EvalText(handler.ToString().View(), thisObject);
    return TJValue();
  } catch (const EJSyntaxError& e) {
    if (!ready_) throw;
    ReportSyntaxError(e);
  } catch (const EJThrow& e) {
    if (!ready_) throw;
    ReportError(e);
  } catch (const EJAbort&) {
    if (!ready_) throw;
    ReportAbort();
  } catch (const std::bad_alloc&) {
    if (!ready_) throw;
    ReportError(OutOfMemory());
  } catch (const EJException&) {
    if (!ready_) throw;
    return TJValue();
  }
  alive_ = false;
  return TJValue();
}

bool TJEngine::LookupVariable(const TJString& name, TJValue& out) { return current_->Lookup(name, out); }

// ---- reports

void TJEngine::ErrorOut(const std::string& message) {
  // The report must get through even when the script's data used up the budget.
  TJMemoryBudget::Scope unlimited(0);
  // The recorded text and the error output end in CR LF; OnError gets the bare message with the
  // line as a separate number.
  component_.RecordError(message + "\r\n");
  if (component_.OnStderr) component_.OnStderr(component_, message + "\r\n");
  if (component_.OnError) component_.OnError(component_, currentLine_, message);
}

void TJEngine::ReportError(const EJThrow& e) {
  ErrorOut("Exception: " + e.ErrorName() + "(" + std::to_string(currentLine_) + ") => " + e.Message());
}

// Used for syntax errors met while running, such as in evaluated text. It gives the running
// statement's line, whereas Compile reports the line stored in the exception.
void TJEngine::ReportSyntaxError(const EJSyntaxError& e) {
  ErrorOut("SyntaxError: Line(" + std::to_string(currentLine_) + ") => " + e.Message());
}

void TJEngine::ReportAbort() { ErrorOut("Abort Script(" + std::to_string(currentLine_) + ")"); }

// ---- objects

void TJEngine::HoldTemp(const TJValue& value, TJTakeRef take) {
  // Keeps an object result alive by listing it among the current table's temporaries.
  // TJTakeRef::Yes adds a reference for the list; No adopts one that the caller already holds.
  if (value.IsObject()) current_->AddTemp(value.ObjectValue(), take);
}

// A script function or class visible under the name wins over a native class. A name bound to
// something that is not a function, like the global RegExp object, falls through to the factory,
// so `new RegExp` still works.
TJObject* TJEngine::CreateObject(const TJString& className, TJValueList* args) {
  TJValue v;
  if (current_->Lookup(className, v) && v.IsFunction()) {
    TJFunctionImpl* f = v.FuncValue();
    switch (f->Kind()) {
      case TJFunctionKind::Script: return NewScriptObject(f, className, args);
      case TJFunctionKind::Class: return NewClassObject(f, args);
      default: throw EJThrow(errors::kNameError, "create object constructor error " + className.Std());
    }
  }
  TJObject* o = Factory().CreateNative(className, args, TJRegistration::Registered);
  if (!o) throw EJThrow(errors::kNameError, "create object error " + className.Std());
  current_->AddTemp(o, TJTakeRef::Yes);
  return o;
}

TJObject* TJEngine::NewScriptObject(TJFunctionImpl* f, const TJString& name, TJValueList* args) {
  TJObject* o = NewObject<TJObject>(this);
  o->SetClassName(name);
  o->DefineMember("constructor", TJValue::Function(f));
  // Held before the constructor runs, so that the object outlives whatever that code does. The
  // constructor's return value is ignored: `new` yields this object even if the function returns
  // another.
  current_->AddTemp(o, TJTakeRef::Yes);
  TJValue ignored = CallScript(f, args, o);
  return o;
}

// Builds one object from the base downwards. For class B based on A, CreateObject first makes the
// A object and runs A's constructor with the same arguments; then this call renames the object,
// adds B's methods and variables in declaration order and runs B's constructor. The base name is
// looked up at this moment, so it may be a script class or a native one.
TJObject* TJEngine::NewClassObject(TJFunctionImpl* f, TJValueList* args) {
  TJStatement* cls = StatementOf(f->Function());
  const TJString& className = cls->Expr->Symbol;
  TJExpr* base = cls->Expr->Left;
  SourceScope source(*this, f->Function().source);
  TJObject* o;
  if (base) {
    o = CreateObject(base->Symbol, args);
  } else {
    o = NewObject<TJObject>(this, args);
    current_->AddTemp(o, TJTakeRef::Yes);
  }
  o->SetClassName(className);
  for (TJStatement* el = cls->Body; el; el = el->Next) {
    TJStatement* variable = el->Kind == stVar ? el->Body : el;
    if (el->Kind == stFunction && el->Expr) {
      TJValue method = MakeFunction(el, TJFunctionKind::Script);
      method.FuncValue()->Function().funcTable = RunningTables().Table(cls, el);
      // Binds the method to this object. CallScript and Enter prefer the owner to the `this` they
      // are given, so the method keeps its object even when called through a plain variable.
      method.FuncValue()->SetOwner(o);
      o->DefineMember(el->Expr->Symbol, method);
    } else if (variable && variable->Kind == stVariable) {
      TJExpr* init = variable->Expr->Left;
      o->DefineMember(variable->Expr->Symbol, init ? EvalExpr(init) : TJValue::Null());
    }
  }
  TJValue constructor;
  // The constructor is the method named like the class. Without one, nothing more runs here, as a
  // base constructor already ran while the base was created.
  if (o->HasKey(className) && o->GetValue(className, constructor) && constructor.IsFunction() &&
      constructor.FuncValue()->Kind() == TJFunctionKind::Script) {
    TJValue ignored = CallScript(constructor.FuncValue(), args, o);
  }
  return o;
}

TJObject* TJEngine::WrapPrimitive(const TJValue& value) {
  const char* className;
  TJValueList args;
  if (value.IsStringLike()) {
    className = "String";
    args.Add(TJValue::String(value.ToString()));
  } else if (value.IsRegExp()) {
    className = "RegExp";
    args.Add(value);  // the literal itself, so that all its flag letters count
  } else if (value.IsBool()) {
    className = "Boolean";
    args.Add(value);
  } else if (value.IsNumeric()) {
    className = "Number";
    args.Add(value);
  } else {
    // A value of any other kind has no wrapper; ToObject hands the null on to its caller.
    return nullptr;
  }
  TJObject* o = Factory().CreateNative(className, &args, TJRegistration::Registered);
  if (!o) throw EJThrow(errors::kNameError, std::string("create object error ") + className);
  current_->AddTemp(o, TJTakeRef::Yes);
  return o;
}

TJObject* TJEngine::ToObject(const TJValue& value) {
  if (value.IsObject()) return value.ObjectValue();
  return WrapPrimitive(value);
}

// ---- calls

TJValue TJEngine::CallFunctionValue(const TJValue& function, TJValueList* args, TJObject* thisObject) {
  TJFunctionImpl* f = function.FuncValue();
  // `function` must hold a function value. Native and extension results are held as temporaries
  // here, while script results get that in RunBody. Only the script branch uses thisObject.
  switch (f->Kind()) {
    case TJFunctionKind::Native: {
      TJValue result;
      f->CallNative(args, result);
      HoldTemp(result, TJTakeRef::Yes);
      return result;
    }
    case TJFunctionKind::Script: return CallScript(f, args, thisObject);
    case TJFunctionKind::Dispatch:
    case TJFunctionKind::DynaCall: {
      TJValue result;
      f->Function().extension->Call(*this, args, result);
      HoldTemp(result, TJTakeRef::Yes);
      return result;
    }
    default: throw EJThrow(errors::kCallError, "not support function type");
  }
}

bool TJEngine::UsesArguments(TJStatement* function) {
  // The answer is cached on the statement: negative is not yet known, 0 is no, 1 is yes. The walk
  // uses its own stacks, so deeply nested code does not consume the thread's stack.
  if (function->UsesArguments >= 0) return function->UsesArguments != 0;
  // Any mention of `arguments` or `eval` in the function's own code (nested functions
  // have their own) means the array must exist.
  bool uses = false;
  std::vector<TJExpr*> exprs;
  // A function statement keeps its parameters in Body and its code in Alt, so the search starts at
  // Alt.
  std::vector<TJStatement*> statements{function->Alt};
  auto visitExpr = [&](TJExpr* e) {
    if (!e) return;
    exprs.push_back(e);
    while (!exprs.empty() && !uses) {
      TJExpr* x = exprs.back();
      exprs.pop_back();
      if (x->Code == opVariable && (x->Symbol == "arguments" || x->Symbol == "eval")) uses = true;
      if (x->Code == opFunction) continue;
      for (TJExpr* c : {x->Left, x->Right, x->Third})
        if (c) exprs.push_back(c);
      for (TJExpr* c : x->Items)
        if (c) exprs.push_back(c);
    }
  };
  while (!statements.empty() && !uses) {
    TJStatement* s = statements.back();
    statements.pop_back();
    if (!s) continue;
    statements.push_back(s->Next);
    if (s->Kind == stFunction || s->Kind == stClass) continue;
    visitExpr(s->Expr);
    statements.push_back(s->Body);
    statements.push_back(s->Alt);
    // In a try statement Outer holds the finally part. It is followed for that kind alone, since
    // elsewhere, as in MakeFunction, Outer serves as the enclosing statement.
    if (s->Kind == stTry) statements.push_back(s->Outer);
  }
  function->UsesArguments = uses ? 1 : 0;
  return uses;
}

// The running activation of a call until the call ends, also through an exception.
class TJEngine::ActivationScope {
 public:
  // The scope must already sit below `table`, because the destructor calls RemoveChild on it. The
  // caller's table is saved before current_ moves to the new scope.
  ActivationScope(TJEngine& engine, TJFunctionSymbolTable* table, TJLocalSymbolTable* scope)
      : engine_(engine), table_(table), caller_(engine.current_) {
    ++engine.callDepth_;
    engine.current_ = scope;
  }
  ActivationScope(const ActivationScope&) = delete;
  ActivationScope& operator=(const ActivationScope&) = delete;
  ~ActivationScope() {
    --engine_.callDepth_;
    table_->RemoveChild();
    engine_.current_ = caller_;
  }
  TJLocalSymbolTable* Caller() const noexcept { return caller_; }

 private:
  TJEngine& engine_;
  TJFunctionSymbolTable* table_;
  TJLocalSymbolTable* caller_;
};

// The stack check comes before anything is built. The activation guard follows MakeChild directly,
// so an error raised while binding arguments still removes the child and restores the caller.
TJValue TJEngine::CallScript(TJFunctionImpl* f, TJValueList* args, TJObject* thisObject) {
  CheckStack();
  const TJFunction& fn = f->Function();
  SourceScope source(*this, fn.source);
  TJObject* self = f->Owner() ? f->Owner() : thisObject;
  TJLocalSymbolTable* scope = fn.funcTable->MakeChild(f->ClosureTable(), self);
  ActivationScope activation(*this, fn.funcTable, scope);
  BindArguments(f, scope, args);
  return RunBody(StatementOf(fn), activation.Caller());
}

void TJEngine::BindArguments(TJFunctionImpl* f, TJLocalSymbolTable* scope, TJValueList* args) {
  const TJFunction& fn = f->Function();
  TJStatement* statement = StatementOf(fn);
  if (CallsDirectly(f)) {
    // A fresh activation and distinct names: each parameter is simply the next variable.
    std::size_t i = 0;
    for (TJStatement* p = statement->Body; p; p = p->Next) {
      if (p->Expr) scope->AppendVariable(p->Expr->Symbol, ArgOrUndefined(args, i++));
    }
    return;
  }
  // The values parameters bind to: the call's arguments, less `this` in call and apply
  // mode, or the elements of apply's array (only those two modes build a list of their own).
  std::optional<TJValueList> rest;
  TJValueList* params = args;
  TJObject* applyArray = nullptr;
  const std::size_t argc = ArgCount(args);
  // Example: f.call(o, 1, 2) sets `this` to o and binds 1 and 2; f.apply(o, [1, 2]) binds the same
  // values from the array. With no arguments at all, `this` stays as MakeChild set it. A second
  // argument to apply that is not an array raises a type error.
  if (fn.callMode != TJCallMode::Normal && argc >= 1) {
    scope->SetThisObject(ToObject(args->Get(0)));
    params = &rest.emplace();
    if (fn.callMode == TJCallMode::Call) {
      for (std::size_t i = 1; i < argc; ++i) rest->Add(args->Get(i));
    } else if (argc >= 2) {
      const TJValue& array = args->Get(1);
      if (!array.IsObject() || array.ObjectValue()->Tag() != TJObjectTag::Array) {
        throw EJThrow(errors::kTypeError, fn.name.Std() + ".apply arguments error");
      }
      applyArray = array.ObjectValue();
      TJValue item;
      for (std::int32_t i = 0, n = applyArray->GetLength(); i < n; ++i) {
        applyArray->GetItem(i, item);
        rest->Add(item);
      }
    }
  }
  // In apply mode the caller's own array becomes `arguments`, so changes to it are seen by both
  // sides, and it also receives the `callee` member. Otherwise an array is built only for
  // functions that can mention it.
  if (applyArray || (statement->UsesArguments != 0 && UsesArguments(statement))) {
    TJObject* array = applyArray ? applyArray : NewArray(params ? *params : rest.emplace());
    static const TJString callee = InternName("callee"), argumentsName = InternName("arguments");
    array->PutMember(callee, TJValue::Function(f));
    scope->DefineLocal(argumentsName, TJValue::Object(array));
  }
  std::size_t i = 0;
  // A parameter without a matching argument becomes undefined: with two values, the third of three
  // parameters is undefined. Surplus values are reachable only through `arguments`.
  for (TJStatement* p = statement->Body; p; p = p->Next) {
    if (!p->Expr) continue;
    scope->DefineLocal(p->Expr->Symbol, ArgOrUndefined(params, i));
    ++i;
  }
}

// Simple means that the code needs no `arguments` array and no two parameters share a name.
// CallsDirectly relies on this, because the direct paths append one variable per parameter without
// looking for an existing one. The answer is cached as 1 or 0, with a negative value meaning not
// yet known.
bool TJEngine::FindSimpleParameters(TJStatement* function) {
  bool simple = !UsesArguments(function);
  for (TJStatement* p = function->Body; p && simple; p = p->Next) {
    for (TJStatement* q = p->Next; q && simple; q = q->Next) {
      if (p->Expr && q->Expr && p->Expr->Symbol == q->Expr->Symbol) simple = false;
    }
  }
  function->SimpleParameters = simple ? 1 : 0;
  return simple;
}

// A body that ends without `return` yields an empty value. A returned object goes to the caller's
// temporaries, not the activation's, because the activation is removed as soon as this returns.
inline TJValue TJEngine::RunBody(TJStatement* function, TJLocalSymbolTable* caller) {
  TJCompletion c = ExecStatements(function->Alt, 0, nullptr);
  TJValue result = c.Type() == TJCompletionType::Return ? returned_.Take() : TJValue();
  // The caller's temporaries adopt the reference the return took.
  if (result.IsObject()) caller->AddTemp(result.ObjectValue(), TJTakeRef::No);
  return result;
}

// Takes over an activation that its caller has filled. From EnterBelow on it belongs to the
// function's table, and ActivationScope removes it.
inline TJValue TJEngine::Enter(TJFunctionImpl* f, TJLocalSymbolTable* scope, TJObject* thisObject) {
  const TJFunction& fn = f->Function();
  SourceScope source(*this, fn.source);
  scope->EnterBelow(fn.funcTable, f->Owner() ? f->Owner() : thisObject);
  ActivationScope activation(*this, fn.funcTable, scope);
  return RunBody(StatementOf(fn), activation.Caller());
}

TJValue TJEngine::CallDirect(TJFunctionImpl* f, TJExpr* argsExpr, TJObject* thisObject) {
  const TJFunction& fn = f->Function();
  TJStatement* statement = StatementOf(fn);
  // Until it is entered, the activation is invisible to the arguments' code.
  struct Pending {
    TJLocalSymbolTable* scope;
    ~Pending() {
      if (scope) TJLocalSymbolTable::Discard(scope);
    }
  } pending{TJLocalSymbolTable::NewActivation()};
  TJLocalSymbolTable* scope = pending.scope;
  std::size_t parameters = 0;
  // All variables are created first, so that each argument can be stored at its position although
  // the last one is evaluated first.
  for (TJStatement* p = statement->Body; p; p = p->Next) {
    if (!p->Expr) continue;
    scope->AppendVariable(p->Expr->Symbol);
    ++parameters;
  }
  if (argsExpr) {
    // For f(a(), b(), c()) with two parameters, c() runs first and its value is dropped; then b()
    // fills variable 1 and a() fills variable 0. Surplus arguments are still evaluated for their
    // side effects.
    for (std::size_t i = argsExpr->Items.size(); i-- > 0;) {
      TJValue v = EvalExpr(argsExpr->Items[i]);
      if (i < parameters) scope->Assign(&scope->VariableAt(i), std::move(v));
    }
  }
  // A call without an object of its own inherits the caller's `this`; current_ is still the
  // caller's table here.
  if (!thisObject) thisObject = current_->FindThis();
  CheckStack();
  // Ownership passes to Enter. Were it kept, Pending would discard an activation that
  // ActivationScope had already removed. The stack check stands before this line so that its
  // exception still discards the activation.
  pending.scope = nullptr;
  return Enter(f, scope, thisObject);
}

TJValue TJEngine::CallFunctionWith(const TJValue& function, std::span<const TJValue* const> values,
                                   TJObject* thisObject) {
  TJFunctionImpl* f = function.FuncValue();
  // Functions that need `arguments`, have captured variables, or are not plain script functions
  // take the general route with a real list; an empty span is passed on as no list.
  if (!CallsDirectly(f)) {
    TJValueList args;
    for (const TJValue* v : values) args.Add(*v);
    return CallFunctionValue(function, values.empty() ? nullptr : &args, thisObject);
  }
  // Checked before the activation exists, so a recursion error leaves nothing to discard.
  CheckStack();
  TJLocalSymbolTable* scope = TJLocalSymbolTable::NewActivation();
  std::size_t i = 0;
  for (TJStatement* p = StatementOf(f->Function())->Body; p; p = p->Next) {
    if (p->Expr) scope->AppendVariable(p->Expr->Symbol, i < values.size() ? *values[i++] : kUndefinedArgument);
  }
  return Enter(f, scope, thisObject);
}



TJValue TJEngine::EvalText(std::string_view text, TJObject* thisObject) {
  // The evaluated code moves currentLine_. The guard also restores it when an exception leaves, so
  // an error in the text is reported at the line that asked for the evaluation.
  const int savedLine = currentLine_;
  struct LineGuard {
    int& line;
    int saved;
    ~LineGuard() { line = saved; }
  } guard{currentLine_, savedLine};
  auto source = std::make_shared<TJEvalSource>(runningSource_);
  TJExpr* literal = parser_.ParseEvalText(text, source->Tree());
  if (!literal || literal->Code != opFunction) return TJValue();
  InternSymbols(literal);
  TJValue f;
  {
    // MakeFunction stores the running source in the function and takes its table from there, so
    // the new source must be running at this moment. Functions created by the text hold the same
    // source, which keeps their tree alive after this call returns.
    SourceScope scope(*this, source);
    f = MakeFunction(literal->Statement, TJFunctionKind::Script);
  }
  // Hangs the text's function below the caller's nearest function table, so names in the text
  // resolve in the caller's scope.
  f.FuncValue()->Function().funcTable->SetParent(current_->NearestFunctionTable());
  return CallFunctionValue(f, nullptr, thisObject);
}

// The statement must belong to the running source, whose tables are used. The function shares
// ownership of that source, since `statement` is a bare pointer into its tree. A function without
// a name expression keeps an empty name.
TJValue TJEngine::MakeFunction(TJStatement* s, TJFunctionKind kind) {
  TJFunction fn;
  if (s->Expr) fn.name = s->Expr->Symbol;
  fn.kind = kind;
  fn.statement = s;
  fn.funcTable = RunningTables().Table(s->Outer, s);
  fn.source = runningSource_;
  return TJValue::Function(new TJFunctionImpl(std::move(fn)));
}

void TJEngine::InternSymbols(TJStatement* root) {
  std::vector<TJStatement*> pending{root};
  while (!pending.empty()) {
    TJStatement* s = pending.back();
    pending.pop_back();
    if (!s) continue;
    InternSymbols(s->Expr);
    for (TJStatement* next : {s->Next, s->Body, s->Alt}) pending.push_back(next);
    if (s->Kind == stTry) pending.push_back(s->Outer);  // the finally part
  }
}

// Function literals lead back to the statement walk through Statement, so recursion grows only
// with the nesting of such literals, not with the size of an expression.
void TJEngine::InternSymbols(TJExpr* root) {
  std::vector<TJExpr*> pending{root};
  while (!pending.empty()) {
    TJExpr* e = pending.back();
    pending.pop_back();
    if (!e) continue;
    if (!e->Symbol.Empty()) e->Symbol = InternName(e->Symbol.View());
    for (TJExpr* child : {e->Left, e->Right, e->Third}) pending.push_back(child);
    for (TJExpr* item : e->Items) pending.push_back(item);
    if (e->Statement) InternSymbols(e->Statement);
  }
}

void TJEngine::InstallStandardInstances(TJGlobalSymbolTable* ns) {
  for (const TJString& name : Factory().ClassNames()) {
    const TJClassInfo* info = Factory().GetClass(name);
    if (!info || !info->hasGlobalInstance) continue;
    // A class whose instance cannot be created because of a script error is left out, and the
    // remaining ones are still installed.
    try {
      TJObject* o = info->create(this, nullptr, TJRegistration::Registered);
      ns->DefineGlobal(name, TJValue::Object(o));
    } catch (const EJThrow&) {
    }
  }
  ns->DefineGlobal("Global", TJValue::Object(global_));
  ns->DefineGlobal("WScript", TJValue::Object(wscript_));
  // Scripts see the very object that the case test and the new-object hook use, not a separate
  // instance.
  if (sharedRegExp_) ns->DefineGlobal("RegExp", TJValue::Object(sharedRegExp_));
}

}  // namespace scrivel
