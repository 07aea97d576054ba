// Statement execution and expression evaluation of TJEngine.
#include <algorithm>
#include <array>
#include <charconv>
#include <new>
#include <cmath>
#include <optional>

#include "script/core/engine.h"
#include "script/automation/activex_object.h"
#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/core/object_factory.h"
#include "script/core/scrivel.h"
#include "script/stdlib/global_object.h"
#include "script/stdlib/string_object.h"
#include "script/stdlib/string_text.h"

namespace scrivel {

namespace {

const TJString kPrototype = InternName("prototype");
const TJString kCall = InternName("call");
const TJString kApply = InternName("apply");
const TJString kTest = InternName("test");
const TJString kLength = InternName("length");

// Keeps an object alive while an expression still needs it after evaluating others.
class Pin {
 public:
  explicit Pin(const TJValue& v) : Pin(v.IsObject() ? v.ObjectValue() : nullptr) {}
  explicit Pin(TJObject* object) : object_(object) {
    if (object_) object_->AddRef();
  }
  Pin(const Pin&) = delete;
  Pin& operator=(const Pin&) = delete;
  ~Pin() {
    if (object_) object_->Release();
  }

 private:
  TJObject* object_;
};

std::optional<TJBinaryOp> ArithmeticOf(TJExprKind code) {
  switch (code) {
    case opAdd: case opAddAssign: return TJBinaryOp::Add;
    case opSub: case opSubAssign: return TJBinaryOp::Sub;
    case opMul: case opMulAssign: return TJBinaryOp::Mul;
    case opDiv: case opDivAssign: return TJBinaryOp::Div;
    case opMod: case opModAssign: return TJBinaryOp::Mod;
    case opShl: case opShlAssign: return TJBinaryOp::Shl;
    case opShr: case opShrAssign: return TJBinaryOp::Sar;
    case opUShr: case opUShrAssign: return TJBinaryOp::Shr;
    case opBitAnd: case opAndAssign: return TJBinaryOp::BitAnd;
    case opBitXor: case opXorAssign: return TJBinaryOp::BitXor;
    case opBitOr: case opOrAssign: return TJBinaryOp::BitOr;
    default: return std::nullopt;
  }
}

bool IsCompoundAssign(TJExprKind code) { return code >= opMulAssign && code <= opOrAssign; }

// Arithmetic on two plain numbers without the general operand checks.
[[gnu::always_inline]] inline bool FastArithmetic(TJBinaryOp op, const TJValue& l, const TJValue& r, TJValue& out) {
  const bool li = l.IsInteger(), ri = r.IsInteger();
  if (!(li || l.IsDouble()) || !(ri || r.IsDouble())) return false;
  const double a = li ? l.IntValue() : l.DoubleValue();
  const double b = ri ? r.IntValue() : r.DoubleValue();
  double d;
  switch (op) {
    case TJBinaryOp::Add: d = a + b; break;
    case TJBinaryOp::Sub: d = a - b; break;
    case TJBinaryOp::Mul: d = a * b; break;
    default: return false;
  }
  if (!std::isfinite(d)) return false;  // the general rule decides the infinity's sign
  out.SetFiniteDouble(d);
  return true;
}

// Two integers under an integer operator: the general rule's answers without its checks
// (a remainder by 0 or -1 takes the general rule).
inline bool FastIntegerOperation(TJBinaryOp op, const TJValue& l, const TJValue& r, TJValue& out) {
  if (!l.IsInteger() || !r.IsInteger()) return false;
  const std::int32_t a = l.IntValue(), b = r.IntValue();
  const auto bits = static_cast<std::uint32_t>(a);
  switch (op) {
    case TJBinaryOp::Mod:
      if (b == 0 || b == -1) return false;
      out.SetInteger(a % b);
      return true;
    case TJBinaryOp::Shl: out.SetInteger(static_cast<std::int32_t>(bits << (b & 31))); return true;
    case TJBinaryOp::Sar: out.SetInteger(a >> (b & 31)); return true;
    case TJBinaryOp::Shr: out.SetInteger(static_cast<std::int32_t>(bits >> (b & 31))); return true;
    case TJBinaryOp::BitAnd: out.SetInteger(a & b); return true;
    case TJBinaryOp::BitXor: out.SetInteger(a ^ b); return true;
    case TJBinaryOp::BitOr: out.SetInteger(a | b); return true;
    default: return false;
  }
}

// A text and an integer, the usual way of numbering texts: the digits go straight into
// the one new text.
inline bool FastTextAndInteger(TJBinaryOp op, const TJValue& l, const TJValue& r, TJValue& out) {
  if (op != TJBinaryOp::Add || !l.IsString() || !r.IsInteger()) return false;
  char digits[16];
  const char* end = std::to_chars(digits, digits + sizeof digits, r.IntValue()).ptr;
  const std::string_view number(digits, static_cast<std::size_t>(end - digits));
  TJString text;
  text.Reserve(l.StrValue().Size() + number.size());
  text.Append(l.StrValue().View());
  text.Append(number);
  out.SetString(std::move(text));
  return true;
}

// Two texts, two integers or two booleans: loose and strict equality agree on them.
[[gnu::always_inline]] inline bool FastEquality(TJCompareOp op, const TJValue& l, const TJValue& r, bool& out) {
  if (op < TJCompareOp::Equal || l.Type() != r.Type()) return false;
  bool same;
  if (l.IsString())  // one shared text (a kept type name, a literal) needs no call
    same = l.StrValue().SameBytesAs(r.StrValue()) || l.StrValue() == r.StrValue();
  else if (l.IsInteger())
    same = l.IntValue() == r.IntValue();
  else if (l.IsBool())
    same = l.BoolValue() == r.BoolValue();
  else
    return false;
  out = same == (op == TJCompareOp::Equal || op == TJCompareOp::StrictEqual);
  return true;
}

[[gnu::always_inline]] inline bool FastCompare(TJCompareOp op, const TJValue& l, const TJValue& r, bool& out) {
  if (op < TJCompareOp::Less || op > TJCompareOp::GreaterEqual) return false;
  const bool li = l.IsInteger(), ri = r.IsInteger();
  if (!(li || l.IsDouble()) || !(ri || r.IsDouble())) return false;
  const double a = li ? l.IntValue() : l.DoubleValue();
  const double b = ri ? r.IntValue() : r.DoubleValue();
  switch (op) {
    case TJCompareOp::Less: out = a < b; break;
    case TJCompareOp::Greater: out = a > b; break;
    case TJCompareOp::LessEqual: out = a <= b; break;
    default: out = a >= b; break;
  }
  return true;
}

}  // namespace

// An argument list for one call, taken from the engine's pool and emptied on return.
class TJEngine::ArgLease {
 public:
  explicit ArgLease(TJEngine& engine) : engine_(engine) {
    if (engine.argDepth_ == engine.argLists_.size()) engine.argLists_.push_back(std::make_unique<TJValueList>());
    list_ = engine.argLists_[engine.argDepth_++].get();
  }
  ArgLease(const ArgLease&) = delete;
  ArgLease& operator=(const ArgLease&) = delete;
  ~ArgLease() {
    list_->Clear();
    --engine_.argDepth_;
  }
  TJValueList& List() { return *list_; }

 private:
  TJEngine& engine_;
  TJValueList* list_;
};

// Reads of a text's members and calls of its native methods need a String wrapper, whose
// making and destruction would cost more than most such calls do. The engine lends one
// wrapper of its own instead, holding the text only for the loan: its materialized
// methods are the ones a fresh wrapper would make, and no method of the String class
// hands out its wrapper. A loan is refused while the wrapper is lent (a call inside the
// arguments of another); a wrapper that anyone else still holds after a loan, or whose
// members changed during one, is let go for good and the next loan makes another.
class TJEngine::TextLoan {
 public:
  TextLoan(TJEngine& engine, const TJValue& text) : engine_(engine) {
    if (engine.spareTextLent_) return;
    if (!engine.spareText_) {
      TJObject* made = engine.Factory().CreateNative("String", nullptr, TJRegistration::Unregistered);
      if (!made) return;
      made->AddRef();
      if (made->Tag() != TJObjectTag::String) {
        made->Release();
        return;
      }
      engine.spareText_ = static_cast<TJStringObject*>(made);
    }
    wrapper_ = engine.spareText_;
    wrapper_->Rebind(text.StrValue());
    engine.spareTextLent_ = true;
    Settle();
  }
  TextLoan(const TextLoan&) = delete;
  TextLoan& operator=(const TextLoan&) = delete;
  ~TextLoan() {
    if (!wrapper_) return;
    engine_.spareTextLent_ = false;
    if (wrapper_->RefCount() != 1 || wrapper_->ShapeKey() != shape_) {
      engine_.DropSpareText();
      return;
    }
    wrapper_->Rebind(TJString());
  }
  explicit operator bool() const noexcept { return wrapper_ != nullptr; }
  TJStringObject* Wrapper() const noexcept { return wrapper_; }
  // The members as they are now count as the wrapper's own (a lookup materialized one).
  void Settle() noexcept { shape_ = wrapper_->ShapeKey(); }

 private:
  TJEngine& engine_;
  TJStringObject* wrapper_ = nullptr;
  std::uint64_t shape_ = 0;
};

void TJEngine::DropSpareText() noexcept {
  for (SpareMethod& m : spareMethods_) m = SpareMethod();
  if (spareText_) spareText_->Release();
  spareText_ = nullptr;
}

// The member `name` of the (lent) spare wrapper when it is a native method of the String
// class itself; those every object has may list or change members, so they do not count.
const TJValue* TJEngine::SpareTextMethod(const TJString& name) {
  for (const SpareMethod& m : spareMethods_) {
    if (m.name == name) return &m.method;
  }
  TJStringObject* w = spareText_;
  if (!w->Methods()->Find(name) || w->TJObject::Methods()->Find(name)) return nullptr;
  TJValue m;
  if (!w->GetValue(name, m) || !m.IsFunction() || m.FuncValue()->Kind() != TJFunctionKind::Native ||
      m.FuncValue()->Owner() != w)
    return nullptr;
  SpareMethod& slot = spareMethods_[nextSpareMethod_++ % spareMethods_.size()];
  slot = SpareMethod{name, m};
  return &slot.method;
}

std::optional<TJValue> TJEngine::CallTextMethod(const TJValue& text, TJExpr* e) {
  TextLoan loan(*this, text);
  if (!loan) return std::nullopt;
  const TJValue* m = SpareTextMethod(e->Right->Symbol);
  if (!m) return std::nullopt;
  loan.Settle();
  // A copy: the call may push the entry out of the memory.
  const TJValue method = *m;
  return CallOrIndex(method, e->Third, loan.Wrapper());
}

std::optional<TJValue> TJEngine::ReadTextProperty(const TJValue& text, const TJString& name) {
  TextLoan loan(*this, text);
  if (!loan) return std::nullopt;
  const TJPropertyTable* props = loan.Wrapper()->Properties();
  TJValue v;
  if (!props || !props->Find(name) || !loan.Wrapper()->GetValue(name, v) || v.IsFunction() || v.IsObject())
    return std::nullopt;
  return v;
}

// The member names a for-in steps over, in room that the engine keeps between loops (a
// loop inside takes fresh room while the outer one holds it), so that the usual loop over
// a small object allocates nothing.
class TJEngine::ForInNames {
 public:
  explicit ForInNames(TJEngine& engine) : engine_(engine), names_(std::move(engine.spareNames_)) {}
  ForInNames(const ForInNames&) = delete;
  ForInNames& operator=(const ForInNames&) = delete;
  ~ForInNames() {
    names_.clear();
    // The larger room is kept, up to a size that leaves no lasting memory behind.
    if (names_.capacity() <= kKeptRoom && names_.capacity() > engine_.spareNames_.capacity())
      engine_.spareNames_ = std::move(names_);
  }
  std::vector<TJString>& Names() noexcept { return names_; }

 private:
  static constexpr std::size_t kKeptRoom = 1024;
  TJEngine& engine_;
  std::vector<TJString> names_;
};

[[noreturn]] void TJEngine::RaiseSyntax(const std::string& message) { throw EJThrow(errors::kSyntaxError, message); }

// ---- statements

inline TJCompletion TJEngine::ExecReturn(TJStatement* s) {
  TJValue v = s->Expr && s->Expr->Code != opNone ? EvalExpr(s->Expr) : TJValue();
  if (v.IsFunction() && v.FuncValue()->Kind() == TJFunctionKind::Script) CaptureClosure(v);
  returned_.Put(std::move(v));
  return TJCompletion(TJCompletionType::Return);
}

// Inlined into the statement loop: a call level less for every statement.
inline TJCompletion TJEngine::ExecStatement(TJStatement* s, int flags, SwitchContext* sw, TJStatement*& inner) {
  switch (s->Kind) {
    case stEmpty:
    case stParameter:
    case stCatch:
    case stFinally:
      return TJCompletion();
    case stUnit: return ExecUnit(s);
    case stBlock: inner = s->Body; return TJCompletion();
    case stExpression:
      if (s->Expr) EvalExpr(s->Expr);
      return TJCompletion();
    case stIf: inner = EvalCondition(s->Expr) ? s->Body : s->Alt; return TJCompletion();
    case stWhile: return ExecWhile(s);
    case stDoWhile: return ExecDoWhile(s);
    case stFor: return ExecFor(s);
    case stForIn:
    case stForInValues:
      return ExecForIn(s);
    case stFunction: ExecFunctionStatement(s); return TJCompletion();
    case stClass: ExecClassStatement(s); return TJCompletion();
    case stVar:  // the usual declaration, apart: no choice of kind on its way
      for (TJStatement* v = s->Body; v; v = v->Next) ExecVariable(v, flags | kLocal);
      return TJCompletion();
    case stStatic:
    case stGlobal: {
      const int declaration = s->Kind == stStatic ? kStatic : kGlobal;
      for (TJStatement* v = s->Body; v; v = v->Next) ExecVariable(v, flags | declaration);
      return TJCompletion();
    }
    case stVariable: ExecVariable(s, flags); return TJCompletion();
    case stBreak:
      if (!(flags & kInLoop)) RaiseSyntax("break");
      return TJCompletion(TJCompletionType::Break);
    case stContinue:
      if (!(flags & kInLoop)) RaiseSyntax("continue");
      return TJCompletion(TJCompletionType::Continue);
    case stReturn: return ExecReturn(s);
    case stTry: return ExecTry(s, flags, sw);
    case stThrow: ExecThrow(s); return TJCompletion();
    case stWith: return ExecWith(s, flags, sw);
    case stSwitch: return ExecSwitch(s, flags);
    case stCase: return ExecCase(s, flags, sw);
  }
  return TJCompletion();
}

// A block or the branch of an `if` runs on in this loop, the rest of the enclosing list
// waiting in `rest`, rather than in a call of its own (deeper nesting does take a call).
TJCompletion TJEngine::ExecStatements(TJStatement* first, int flags, SwitchContext* sw) {
  std::array<TJStatement*, 8> rest;
  std::size_t nested = 0;
  TJStatement* s = first;
  for (;;) {
    if (!s) {
      if (nested == 0) return TJCompletion();
      current_->ClearTemps();  // the enclosing statement has completed
      s = rest[--nested];
      continue;
    }
    currentLine_ = s->Line;
    if (component_.OnStep) {
      bool abort = false;
      component_.OnStep(component_, abort);
      if (abort) throw EJAbort();
    }
    TJStatement* inner = nullptr;
    TJCompletion c = ExecStatement(s, flags, sw, inner);
    if (inner) {
      if (nested < rest.size()) {
        rest[nested++] = s->Next;
        s = inner;
        continue;
      }
      c = ExecStatements(inner, flags, sw);
    }
    current_->ClearTemps();
    if (!c.IsNormal()) return c;
    s = s->Next;
  }
}

TJCompletion TJEngine::ExecUnit(TJStatement* s) {
  const TJString name = s->Expr ? s->Expr->Symbol : MainUnitName();
  TJFunction fn;
  fn.name = name;
  fn.kind = TJFunctionKind::Unit;
  fn.statement = s;
  TJGlobalSymbolTable* ns = root_.AddNamespace(name, s);
  fn.funcTable = ns;
  ns->SetThisObject(global_);
  InstallStandardInstances(ns);
  root_.DefineLocal(name, TJValue::Function(new TJFunctionImpl(std::move(fn))));
  TJLocalSymbolTable* saved = current_;
  struct Restore {
    TJLocalSymbolTable*& current;
    TJLocalSymbolTable* saved;
    ~Restore() { current = saved; }
  } restore{current_, saved};
  current_ = ns;
  return ExecStatements(s->Body, 0, nullptr);
}

TJCompletion TJEngine::ExecWhile(TJStatement* s) {
  while (EvalCondition(s->Expr)) {
    TJCompletion c = ExecStatements(s->Body, kInLoop, nullptr);
    if (c.Type() == TJCompletionType::Break) break;
    if (c.Type() == TJCompletionType::Return) return c;
  }
  return TJCompletion();
}

TJCompletion TJEngine::ExecDoWhile(TJStatement* s) {
  do {
    TJCompletion c = ExecStatements(s->Body, kInLoop, nullptr);
    if (c.Type() == TJCompletionType::Break) break;
    if (c.Type() == TJCompletionType::Return) return c;
  } while (EvalCondition(s->Expr));
  return TJCompletion();
}

TJCompletion TJEngine::ExecFor(TJStatement* s) {
  if (s->Expr) EvalExpr(s->Expr);
  TJExpr* condition = s->Alt->Expr;
  TJExpr* increment = s->Alt->Next ? s->Alt->Next->Expr : nullptr;
  for (;;) {
    if (condition && !EvalCondition(condition)) break;
    TJCompletion c = ExecStatements(s->Body, kInLoop, nullptr);
    if (c.Type() == TJCompletionType::Break) break;
    if (c.Type() == TJCompletionType::Return) return c;
    if (increment) EvalExpr(increment);
    current_->ClearTemps();
  }
  return TJCompletion();
}

TJCompletion TJEngine::ExecForIn(TJStatement* s) {
  TJExpr* target = s->Expr;
  if (target->Code == opLocal && target->Left && target->Left->Code == opVariable) {
    target = target->Left;
    current_->DefineLocal(target->Symbol, TJValue(), target->Cache);
  } else if (target->Code != opVariable) {
    throw EJThrow(errors::kTypeError, "need variable - for..in");
  }
  const TJValue o = EvalExpr(s->Alt->Expr);
  auto visit = [&](const TJValue& item) -> std::optional<TJCompletion> {
    current_->AssignOrDefine(target->Symbol, item, target->Cache);
    TJCompletion c = ExecStatements(s->Body, kInLoop, nullptr);
    if (c.Type() == TJCompletionType::Break) return TJCompletion();
    if (c.Type() == TJCompletionType::Return) return c;
    return std::nullopt;
  };
  // An automation collection gives its items.
  if (o.IsDispatch() || (o.IsObject() && o.ObjectValue()->Tag() == TJObjectTag::Automation)) {
    Pin pin(o);
    std::optional<TJCompletion> done;
    if (ForEachAutomationItem(this, o, [&](const TJValue& item) {
          done = visit(item);
          return !done;
        }))
      return done ? std::move(*done) : TJCompletion();
  }
  if (!o.IsObject()) throw EJThrow(errors::kTypeError, "need object,array or collection - for..in");
  TJObject* object = o.ObjectValue();
  Pin pin(o);
  if (object->IsArray()) {
    const std::int32_t n = object->GetLength();
    TJValue item;
    for (std::int32_t i = 0; i < n; ++i) {
      if (s->Kind == stForInValues)
        object->GetItem(i, item);
      else
        item.SetInteger(i);
      if (auto done = visit(item)) return std::move(*done);
    }
    return TJCompletion();
  }
  ForInNames list(*this);
  object->GetPropertyList(list.Names());
  for (const TJString& name : list.Names()) {
    if (auto done = visit(TJValue::String(name))) return std::move(*done);
  }
  return TJCompletion();
}

void TJEngine::ExecFunctionStatement(TJStatement* s) {
  TJValue f = MakeFunction(s, TJFunctionKind::Script);
  if (s->Expr) current_->DefineLocal(s->Expr->Symbol, f);
}

void TJEngine::ExecClassStatement(TJStatement* s) {
  TJValue c = MakeFunction(s, TJFunctionKind::Class);
  c.FuncValue()->Function().name = s->Expr->Symbol;
  current_->DefineLocal(s->Expr->Symbol, c);
}

void TJEngine::ExecVariable(TJStatement* s, int flags) {
  TJExpr* v = s->Expr;
  TJValue value = v->Left ? EvalExpr(v->Left) : TJValue::Integer(0);
  if (flags & kLocal)
    current_->DefineLocal(v->Symbol, std::move(value), v->Cache);
  else if (flags & kStatic)
    current_->DefineStatic(v->Symbol, value);
  else
    current_->DefineGlobal(v->Symbol, value);
}

void TJEngine::CaptureClosure(TJValue& function) {
  // Capture: the returning activation's variables as they are now.
  TJFunctionImpl* original = function.FuncValue();
  auto* closure = new TJFunctionImpl(original->Function());
  closure->SetOwner(original->Owner());
  auto captured = std::make_unique<TJLocalSymbolTable>();
  if (original->ClosureTable()) captured->CopyFrom(*original->ClosureTable());
  captured->CopyFrom(*current_);
  closure->SetClosureTable(std::move(captured));
  function.SetFunction(closure);
}

void TJEngine::ExecThrow(TJStatement* s) {
  TJValue v = s->Expr ? EvalExpr(s->Expr) : TJValue();
  if (v.IsUndefined()) v.SetString(TJString());
  // The catching scope adopts this reference.
  if (v.IsObject()) v.ObjectValue()->AddRef();
  throw EJThrow(errors::kThrow, "", v);
}

TJCompletion TJEngine::ExecTryBody(TJStatement* s, int flags, SwitchContext* sw) {
  try {
    return ExecStatements(s->Body, flags, sw);
  } catch (const EJRuntimeError& e) {
    if (!s->Alt) throw;
    return ExecCatch(s->Alt, e, flags, sw);
  } catch (const std::bad_alloc&) {
    if (!s->Alt) throw;
    return ExecCatch(s->Alt, OutOfMemory(), flags, sw);
  }
}

TJCompletion TJEngine::ExecCatch(TJStatement* handler, const EJRuntimeError& e, int flags, SwitchContext* sw) {
  TJValue caught = e.ErrorName() == errors::kThrow ? e.ErrorValue() : TJValue::String(e.ErrorName());
  if (e.ErrorName() == errors::kThrow) HoldTemp(caught, TJTakeRef::No);
  if (handler->Expr) current_->DefineLocal(handler->Expr->Symbol, caught);
  return ExecStatements(handler->Body, flags, sw);
}

TJCompletion TJEngine::ExecTry(TJStatement* s, int flags, SwitchContext* sw) {
  TJStatement* final = s->Outer;
  if (!final) return ExecTryBody(s, flags, sw);
  TJCompletion c;
  try {
    c = ExecTryBody(s, flags, sw);
  } catch (...) {
    TJCompletion f = ExecStatements(final->Body, flags, sw);
    if (!f.IsNormal()) return f;
    throw;
  }
  // Calls in the finally part use the return slot: the try part's value waits aside.
  TJReturnSlot aside;
  if (c.Type() == TJCompletionType::Return) aside.Restore(returned_.Take());
  TJCompletion f = ExecStatements(final->Body, flags, sw);
  if (!f.IsNormal()) return f;
  if (c.Type() == TJCompletionType::Return) returned_.Restore(aside.Take());
  return c;
}

TJCompletion TJEngine::ExecWith(TJStatement* s, int flags, SwitchContext* sw) {
  const TJValue v = EvalExpr(s->Expr);
  if (!v.IsObject()) throw EJThrow(errors::kTypeError, "need object - with");
  Pin pin(v);
  TJLocalSymbolTable* outer = current_;
  current_ = outer->MakeChild(nullptr, v.ObjectValue());
  struct Restore {
    TJLocalSymbolTable*& current;
    TJLocalSymbolTable* outer;
    ~Restore() {
      current = outer;
      outer->RemoveChild();
    }
  } restore{current_, outer};
  return ExecStatements(s->Body, flags, sw);
}

TJCompletion TJEngine::ExecSwitch(TJStatement* s, int flags) {
  SwitchContext context;
  context.value = EvalExpr(s->Expr);
  TJCompletion c = ExecStatements(s->Body, kInLoop, &context);
  if (c.IsNormal() && !context.matched && context.defaultClause) {
    context.matched = true;
    c = ExecStatements(context.defaultClause, kInLoop, &context);
  }
  if (c.Type() == TJCompletionType::Break) return TJCompletion();
  return c;
}

TJCompletion TJEngine::ExecCase(TJStatement* s, int flags, SwitchContext* sw) {
  if (!sw) RaiseSyntax("switch case: or default:");
  if (!sw->matched) {
    if (!s->Expr) {
      if (!sw->defaultClause) sw->defaultClause = s;
      return TJCompletion();
    }
    if (!CaseMatches(EvalExpr(s->Expr), sw->value)) return TJCompletion();
    sw->matched = true;
  }
  return ExecStatements(s->Body, flags, sw);
}

bool TJEngine::CaseMatches(const TJValue& caseValue, const TJValue& subject) {
  TJObject* regexp = nullptr;
  if (caseValue.IsRegExp()) {
    if (regExpCaseTest_) return regExpCaseTest_(*this, caseValue, subject);
    regexp = WrapPrimitive(caseValue);
  } else if (caseValue.IsObject() && caseValue.ObjectValue()->Tag() == TJObjectTag::RegExp) {
    regexp = caseValue.ObjectValue();
  }
  if (!regexp) return CompareBool(TJCompareOp::Equal, subject, caseValue);
  TJValue test;
  regexp->GetMember(kTest, TJIndexMode::Member, test);
  TJValueList args;
  args.Add(subject);
  return test.IsFunction() && CallFunctionValue(test, &args, regexp).ToBoolean();
}

// ---- expressions

// Every case hands over to a function of its own, so that the dispatch needs no frame
// and passes on by a jump; the rarer kinds share one.
TJValue TJEngine::EvalExpr(TJExpr* e, int flags) {
  switch (e->Code) {
    case opConstant: return e->Value;
    case opAdd: return EvalArithmetic(e, TJBinaryOp::Add);
    case opSub: return EvalArithmetic(e, TJBinaryOp::Sub);
    case opMul: return EvalArithmetic(e, TJBinaryOp::Mul);
    case opLT: return EvalComparison(e, TJCompareOp::Less);
    case opGT: return EvalComparison(e, TJCompareOp::Greater);
    case opLE: return EvalComparison(e, TJCompareOp::LessEqual);
    case opGE: return EvalComparison(e, TJCompareOp::GreaterEqual);
    case opEQ: return EvalComparison(e, TJCompareOp::Equal);
    case opVariable: return EvalVariable(e);
    case opMember: return EvalMember(e, flags);
    case opCall: return EvalCall(e);
    case opMemberCall: return EvalMemberCall(e);
    case opNew: return EvalNew(e);
    case opObject: return EvalObjectLiteral(e);
    case opArray: return EvalArrayLiteral(e);
    case opAssign: return EvalAssign(e, flags);
    case opPreInc:
    case opPreDec:
    case opPostInc:
    case opPostDec:
      return EvalIncrement(e);
    default: return EvalOtherExpr(e, flags);
  }
}

TJValue TJEngine::EvalOtherExpr(TJExpr* e, int flags) {
  switch (e->Code) {
    case opThis: return TJValue::Object(current_->FindThis());
    case opPlus: return UnaryOperation(TJUnaryOp::Plus, EvalExpr(e->Left));
    case opMinus: return UnaryOperation(TJUnaryOp::Minus, EvalExpr(e->Left));
    case opBitNot: return UnaryOperation(TJUnaryOp::BitNot, EvalExpr(e->Left));
    case opNot: return TJValue::Bool(!EvalCondition(e->Left));
    case opOr: return TJValue::Bool(EvalCondition(e->Left) || EvalCondition(e->Right));
    case opAnd: return TJValue::Bool(EvalCondition(e->Left) && EvalCondition(e->Right));
    case opConditional: return EvalCondition(e->Left) ? EvalExpr(e->Right) : EvalExpr(e->Third);
    case opComma:
      EvalExpr(e->Left);
      return EvalExpr(e->Right);
    case opDelete:
      return EvalExpr(e->Left, kDeleteFlag);
    case opVoid:
      EvalExpr(e->Left);
      return TJValue::Null();
    case opDiv: return EvalArithmetic(e, TJBinaryOp::Div);
    case opMod: return EvalArithmetic(e, TJBinaryOp::Mod);
    case opShl: return EvalArithmetic(e, TJBinaryOp::Shl);
    case opShr: return EvalArithmetic(e, TJBinaryOp::Sar);
    case opUShr: return EvalArithmetic(e, TJBinaryOp::Shr);
    case opBitAnd: return EvalArithmetic(e, TJBinaryOp::BitAnd);
    case opBitXor: return EvalArithmetic(e, TJBinaryOp::BitXor);
    case opBitOr: return EvalArithmetic(e, TJBinaryOp::BitOr);
    case opTypeof: return EvalTypeof(e);
    case opFunction: return MakeFunction(e->Statement, TJFunctionKind::Script);
    case opLocal: return EvalExpr(e->Left, kLocalFlag);
    case opSuperMember: RaiseSyntax("super");
    case opNone:
    case opList:
    case opProperty:
      return TJValue();
    default:
      if (IsCompoundAssign(e->Code)) return EvalAssign(e, flags);
      if (auto op = ComparisonOf(e->Code)) return EvalComparison(e, *op);
      return TJValue();
  }
}

TJValue TJEngine::EvalVariable(TJExpr* e) {
  if (const TJValue* v = PeekOperand(e)) return *v;
  TJValue v;
  ReadVariable(e, v);
  return v;
}

void TJEngine::ReadVariable(TJExpr* e, TJValue& out) {
  if (!current_->Lookup(e->Symbol, out, e->Cache)) throw EJThrow(errors::kNameError, "undefined - " + e->Symbol.Std());
}

inline const TJValue& TJEngine::EvalOperand(TJExpr* e, TJValue& scratch) {
  if (e->Code == opConstant) return e->Value;
  if (e->Code == opVariable)
    ReadVariable(e, scratch);
  else
    scratch = EvalExpr(e);
  return scratch;
}

inline const TJValue* TJEngine::PeekOperand(TJExpr* e) {
  if (e->Code == opConstant) return &e->Value;
  if (e->Code != opVariable) return nullptr;
  const TJVariable* v = current_->RememberedVariable(e->Symbol, *e->Cache);
  return v ? &v->value : nullptr;
}

// The operands of a binary operator, the right one evaluated first. A constant or a
// remembered variable is read in place, the right one only when the left one is too
// (nothing can run between the two reads then); anything else goes into its scratch.
inline TJEngine::Operands TJEngine::EvalOperands(TJExpr* e, TJValue& ls, TJValue& rs) {
  const TJValue* r = PeekOperand(e->Right);
  if (r) {
    if (const TJValue* l = PeekOperand(e->Left)) return {l, r};
    rs = *r;
    r = &rs;
  } else {
    r = &EvalOperand(e->Right, rs);
  }
  const TJValue* l = PeekOperand(e->Left);
  return {l ? l : &EvalOperand(e->Left, ls), r};
}

// The general operations may convert objects: they get copies, not places in variables.
inline void TJEngine::Operands::Settle(TJValue& ls, TJValue& rs) {
  if (left != &ls) ls = *left;
  if (right != &rs) rs = *right;
  left = &ls;
  right = &rs;
}

// Both operands read in place, when both are constants or remembered variables.
inline bool TJEngine::PeekOperands(TJExpr* e, const TJValue*& left, const TJValue*& right) {
  right = PeekOperand(e->Right);
  left = right ? PeekOperand(e->Left) : nullptr;
  return left != nullptr;
}

// Numbers read in place take the short way; anything else is evaluated in full. One result
// object on every path, built in the caller's place.
TJValue TJEngine::EvalArithmetic(TJExpr* e, TJBinaryOp op) {
  TJValue out;
  const TJValue *l, *r;
  if (!(PeekOperands(e, l, r) && (FastArithmetic(op, *l, *r, out) || FastIntegerOperation(op, *l, *r, out))))
    EvalArithmeticFully(e, op, out);
  return out;
}

void TJEngine::EvalArithmeticFully(TJExpr* e, TJBinaryOp op, TJValue& out) {
  TJValue ls, rs;
  Operands o = EvalOperands(e, ls, rs);
  if (FastArithmetic(op, *o.left, *o.right, out) || FastIntegerOperation(op, *o.left, *o.right, out) ||
      FastTextAndInteger(op, *o.left, *o.right, out))
    return;
  o.Settle(ls, rs);
  out = BinaryOperation(op, ls, rs);
}

TJValue TJEngine::EvalComparison(TJExpr* e, TJCompareOp op) {
  const TJValue *l, *r;
  bool out;
  if (PeekOperands(e, l, r) && FastCompare(op, *l, *r, out)) return TJValue::Bool(out);
  return TJValue::Bool(CompareFully(e, op));
}

bool TJEngine::CompareFully(TJExpr* e, TJCompareOp op) {
  TJValue ls, rs;
  Operands o = EvalOperands(e, ls, rs);
  bool out;
  if (FastCompare(op, *o.left, *o.right, out) || FastEquality(op, *o.left, *o.right, out)) return out;
  o.Settle(ls, rs);
  return CompareBool(op, ls, rs);
}

bool TJEngine::EqualityHolds(TJExpr* e, TJCompareOp op) {
  const TJValue *l, *r;
  bool out;
  if (PeekOperands(e, l, r) && FastEquality(op, *l, *r, out)) return out;
  return CompareFully(e, op);
}

// Equalities take a way of their own, which keeps this one small enough to be inlined.
bool TJEngine::EvalCondition(TJExpr* e) {
  static_assert(opStrictNE - opLT ==
                static_cast<int>(TJCompareOp::StrictNotEqual) - static_cast<int>(TJCompareOp::Less));
  if (e->Code < opLT || e->Code > opStrictNE) return EvalTruth(e);
  const auto op = static_cast<TJCompareOp>(static_cast<int>(TJCompareOp::Less) + (e->Code - opLT));
  if (e->Code > opGE) return EqualityHolds(e, op);
  const TJValue *l, *r;
  bool out;
  if (PeekOperands(e, l, r) && FastCompare(op, *l, *r, out)) return out;
  return CompareFully(e, op);
}

bool TJEngine::EvalTruth(TJExpr* e) {
  switch (e->Code) {
    case opNot: return !EvalCondition(e->Left);
    case opAnd: return EvalCondition(e->Left) && EvalCondition(e->Right);
    case opOr: return EvalCondition(e->Left) || EvalCondition(e->Right);
    default: return EvalExpr(e).ToBoolean();
  }
}

TJValue TJEngine::EvalTypeof(TJExpr* e) {
  if (const TJValue* p = PeekOperand(e->Left)) return TJValue::String(p->TypeName());
  TJValue v;
  try {
    v = EvalExpr(e->Left);
  } catch (const EJThrow& error) {
    if (error.ErrorName() != errors::kNameError && error.ErrorName() != errors::kKeyError) throw;
  }
  return TJValue::String(v.TypeName());
}

TJValue TJEngine::ReadMember(const TJValue& o, const TJString& name, int flags, TJObject** wrapper) {
  if (o.IsObject()) {
    TJObject* object = o.ObjectValue();
    if (flags & kDeleteFlag) return TJValue::Bool(object->RemoveKey(name));
    if (name == kPrototype) return TJValue::Object(Factory().GetPrototype(object->ClassName()));
    TJValue v;
    object->GetMember(name, TJIndexMode::Member, v);
    return v;
  }
  if (o.IsFunction()) {
    TJFunctionImpl* f = o.FuncValue();
    if (f->Kind() == TJFunctionKind::Unit) {
      TJValue v;
      if (f->Function().funcTable) f->Function().funcTable->Lookup(name, v);
      return v;
    }
    if (f->Kind() == TJFunctionKind::Script) {
      if (name == kPrototype) return TJValue::Object(Factory().GetPrototype(f->Name()));
      if (name == kCall || name == kApply) {
        auto* moded = new TJFunctionImpl(f->Function());
        moded->Function().callMode = name == kCall ? TJCallMode::Call : TJCallMode::Apply;
        moded->SetOwner(f->Owner());
        if (f->ClosureTable()) {
          auto captured = std::make_unique<TJLocalSymbolTable>();
          captured->CopyFrom(*f->ClosureTable());
          moded->SetClosureTable(std::move(captured));
        }
        return TJValue::Function(moded);
      }
    }
    throw EJThrow(errors::kNameError, "member error " + name.Std());
  }
  if (o.IsString() && !wrapper) {
    // What the String wrapper's own length property reads, without lending the wrapper.
    if (name.SameBytesAs(kLength)) return TJValue::Integer(static_cast<std::int32_t>(stringtext::length(o.StrValue())));
    if (std::optional<TJValue> v = ReadTextProperty(o, name)) return std::move(*v);
  }
  if (o.IsStringLike() || o.IsRegExp() || o.IsNumeric() || o.IsBool()) {
    TJObject* w = WrapPrimitive(o);
    if (wrapper) *wrapper = w;
    TJValue v;
    w->GetMember(name, TJIndexMode::Member, v);
    return v;
  }
  throw EJThrow(errors::kNameError, "member error " + name.Std());
}

// A plain object's own member o.name, where the site found it last; `prototype` names the
// class's prototype rather than a member.
inline const TJValue* TJEngine::PlainMember(const TJValue& o, TJExpr* e) noexcept {
  if (!o.IsObject() || !o.ObjectValue()->ReadsOwnMembersFirst()) return nullptr;
  const TJString& name = e->Right->Symbol;
  return name == kPrototype ? nullptr : o.ObjectValue()->FindOwnMember(name, e->MemberHint);
}

TJValue TJEngine::EvalMember(TJExpr* e, int flags) {
  TJValue evaluated;
  const TJValue* o = PeekOperand(e->Left);
  if (!o) {
    evaluated = EvalExpr(e->Left);
    o = &evaluated;
  }
  if (!(flags & kDeleteFlag)) {
    if (const TJValue* v = PlainMember(*o, e)) return *v;
  }
  const TJValue object = *o;
  Pin pin(object);
  return ReadMember(object, e->Right->Symbol, flags, nullptr);
}

TJValueList* TJEngine::EvalArguments(TJExpr* list, TJValueList& out) {
  if (!list) return nullptr;
  const std::size_t n = list->Items.size();
  out.SetCount(n);
  for (std::size_t i = n; i-- > 0;) out.Set(i, EvalExpr(list->Items[i]));
  return &out;
}

// o[key] with one key needs no argument list: the key is the list's last item then.
TJExpr* TJEngine::SingleKey(TJExpr* list) noexcept {
  return list && list->Items.size() == 1 ? list->Items[0] : nullptr;
}

// A text key names a plain object's own member as it stands; the site remembers where.
inline const TJValue* TJEngine::OwnIndexed(TJObject* object, const TJValue& key, TJExpr* site) noexcept {
  return key.IsString() ? object->FindOwnMember(key.StrValue(), site->MemberHint) : nullptr;
}

TJValue TJEngine::IndexReadOne(TJObject* object, TJExpr* keyExpr, TJExpr* site) {
  TJValue scratch, out;
  const TJValue& key = EvalOperand(keyExpr, scratch);
  if (const TJValue* v = OwnIndexed(object, key, site)) return *v;
  if (!object->GetIndexedValue(key, out, nullptr)) throw EJThrow(errors::kKeyError, key.ToString().Std());
  return out;
}

TJValue TJEngine::IndexRead(TJObject* object, TJValueList* args) {
  const TJValue key = ArgCount(args) ? args->Get(args->Count() - 1) : TJValue::String(TJString());
  TJValue out;
  if (!object->GetIndexedValue(key, out, ArgCount(args) > 1 ? args : nullptr)) {
    throw EJThrow(errors::kKeyError, key.ToString().Std());
  }
  return out;
}

void TJEngine::IndexWrite(TJObject* object, TJValueList* args, const TJValue& value) {
  const TJValue key = ArgCount(args) ? args->Get(args->Count() - 1) : TJValue::String(TJString());
  object->PutIndexedValue(key, value, ArgCount(args) > 1 ? args : nullptr);
}

// o[key] of a plain object with a key read in place: nothing runs that could drop the
// object before its member is copied out. Null when that does not answer.
inline const TJValue* TJEngine::OwnMemberInPlace(const TJValue& callee, TJExpr* argsExpr) {
  TJExpr* key = SingleKey(argsExpr);
  if (!key || !callee.IsObject() || !callee.ObjectValue()->ReadsOwnMembersFirst()) return nullptr;
  const TJValue* k = PeekOperand(key);
  return k ? OwnIndexed(callee.ObjectValue(), *k, argsExpr) : nullptr;
}

// f(args) calls a function; o(keys) and o[keys] read an index of an object or string.
TJValue TJEngine::CallOrIndex(const TJValue& callee, TJExpr* argsExpr, TJObject* thisObject) {
  if (callee.IsFunction() && CallsDirectly(callee.FuncValue())) return CallDirect(callee.FuncValue(), argsExpr, thisObject);
  if (const TJValue* v = OwnMemberInPlace(callee, argsExpr)) return *v;
  if (callee.IsFunction()) {
    ArgLease lease(*this);
    TJValueList* args = EvalArguments(argsExpr, lease.List());
    return CallFunctionValue(callee, args, thisObject ? thisObject : current_->FindThis());
  }
  TJObject* object = callee.IsObject() ? callee.ObjectValue() : callee.IsStringLike() ? WrapPrimitive(callee) : nullptr;
  if (!object) throw EJThrow(errors::kCallError, "call function error,need function or object");
  return IndexObject(object, argsExpr);
}

inline TJValue TJEngine::IndexObject(TJObject* object, TJExpr* argsExpr) {
  Pin pin(object);
  if (TJExpr* key = SingleKey(argsExpr)) return IndexReadOne(object, key, argsExpr);
  ArgLease lease(*this);
  return IndexRead(object, EvalArguments(argsExpr, lease.List()));
}

inline TJValue TJEngine::CallOrIndexPinned(const TJValue& callee, TJExpr* argsExpr) {
  Pin pin(callee);
  return CallOrIndex(callee, argsExpr, nullptr);
}

// o[keys] of a variable found at its remembered place. A plain object's member read in
// place needs no copy of the object; an object indexed otherwise is held while the keys'
// code runs (it may change the variable), and anything else is copied from the place.
TJValue TJEngine::IndexFound(const TJValue& found, TJExpr* argsExpr) {
  if (!found.IsObject()) return CallOrIndexPinned(TJValue(found), argsExpr);
  if (const TJValue* v = OwnMemberInPlace(found, argsExpr)) return *v;
  return IndexObject(found.ObjectValue(), argsExpr);
}

TJValue TJEngine::EvalCall(TJExpr* e) {
  // A function found at its remembered place is called without copying its value; a
  // reference keeps it alive meanwhile.
  if (const TJValue* c = PeekOperand(e->Left)) {
    if (c->IsFunction() && CallsDirectly(c->FuncValue())) {
      struct Held {
        TJFunctionImpl* f;
        ~Held() { f->Release(); }
      } held{c->FuncValue()};
      held.f->AddRef();
      return CallDirect(held.f, e->Right, nullptr);
    }
    return IndexFound(*c, e->Right);
  }
  TJValue scratch;
  return CallOrIndexPinned(EvalOperand(e->Left, scratch), e->Right);
}

TJValue TJEngine::EvalMemberCall(TJExpr* e) {
  const TJValue o = EvalExpr(e->Left);
  if (o.IsString()) {
    if (std::optional<TJValue> result = CallTextMethod(o, e)) return std::move(*result);
  }
  Pin pinObject(o);
  TJObject* wrapper = nullptr;
  TJValue m;
  if (const TJValue* own = PlainMember(o, e)) {
    m = *own;
  } else {
    if (o.IsObject()) {
      if (TJNativeMethod method = o.ObjectValue()->UnstoredMethod(e->Right->Symbol, *e->Methods))
        return CallDeclaredMethod(o.ObjectValue(), method, e->Third);
    }
    m = ReadMember(o, e->Right->Symbol, 0, &wrapper);
  }
  Pin pinMember(m);
  if (m.IsFunction()) return CallOrIndex(m, e->Third, wrapper ? wrapper : ToObject(o));
  if (!m.IsObject()) throw EJThrow(errors::kCallError, "call function error,need function or object");
  return CallOrIndex(m, e->Third, nullptr);
}

// What calling the member that the method would become does (a native function's call).
TJValue TJEngine::CallDeclaredMethod(TJObject* object, TJNativeMethod method, TJExpr* argsExpr) {
  ArgLease lease(*this);
  TJValueList* args = EvalArguments(argsExpr, lease.List());
  TJValue result;
  (object->*method)(args, result);
  HoldTemp(result, TJTakeRef::Yes);
  return result;
}

TJValue TJEngine::EvalNew(TJExpr* e) {
  TJValueList list;
  TJValueList* args = EvalArguments(e->Right, list);
  return TJValue::Object(CreateObject(e->Left->Symbol, args));
}

// The objects of one literal start from the keys the first of them ended with; no value
// expression can reach the object before it is complete, so all the keys can be there
// from the start.
TJValue TJEngine::EvalObjectLiteral(TJExpr* e) {
  TJObject* o = NewPlainObject(this, e->Left ? e->Left->Items.size() : 0);
  current_->AddTemp(o, TJTakeRef::Yes);
  if (!e->Left) return TJValue::Object(o);
  const bool ready = e->Layout.Get() && o->AdoptMemberLayout(e->Layout.Get());
  const auto& items = e->Left->Items;
  for (std::size_t i = items.size(); i-- > 0;) {
    TJExpr* p = items[i];
    // A name key is used in place; only a literal key is made into text.
    TJString converted;
    if (p->Left->Code == opConstant) converted = p->Left->Value.ToString();
    const TJString& key = p->Left->Code == opConstant ? converted : p->Left->Symbol;
    const TJValue value = p->Right ? EvalExpr(p->Right) : TJValue();
    if (ready)
      o->DefineMember(key, value);
    else
      o->PutMember(key, value, nullptr, TJIndexMode::Index);
  }
  if (!ready) e->Layout.Reset(o->MemberLayout());
  return TJValue::Object(o);
}

TJValue TJEngine::EvalArrayLiteral(TJExpr* e) {
  TJValueList list;
  EvalArguments(e->Left, list);
  TJObject* array = NewArray(list);
  current_->AddTemp(array, TJTakeRef::Yes);
  return TJValue::Object(array);
}

namespace {

std::int32_t Stepped(std::int32_t i, TJExprKind code) noexcept {
  const bool up = code == opPreInc || code == opPostInc;
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(i) + (up ? 1u : -1u));
}

bool IsPrefix(TJExprKind code) noexcept { return code == opPreInc || code == opPreDec; }

}  // namespace

// An integer variable steps in place: an integer replaces an integer, so no reference
// changes hands. Kept apart from the general way, which needs a frame.
TJValue TJEngine::EvalIncrement(TJExpr* e) {
  if (e->Left->Code == opVariable) {
    if (TJVariable* slot = current_->FindSlot(e->Left->Symbol, e->Left->Cache); slot && slot->value.IsInteger()) {
      const std::int32_t old = slot->value.IntValue();
      slot->value.SetInteger(Stepped(old, e->Code));
      return TJValue::Integer(IsPrefix(e->Code) ? Stepped(old, e->Code) : old);
    }
  }
  return EvalIncrementFully(e);
}

TJValue TJEngine::EvalIncrementFully(TJExpr* e) {
  const TJValue old = EvalExpr(e->Left);
  const TJValue next = TJValue::Integer(Stepped(old.ToInteger(), e->Code));
  // The store may drop the last reference to an old object value that a postfix
  // operator still returns (x = Date++).
  if (old.IsObject()) current_->AddTemp(old.ObjectValue(), TJTakeRef::Yes);
  StoreInto(e->Left, next, 0);
  return IsPrefix(e->Code) ? next : old;
}

TJValue TJEngine::EvalAssign(TJExpr* e, int flags) {
  TJExpr* target = e->Left;
  // s = s + x and s += x on a string variable append in place.
  TJExpr* appended = nullptr;
  if (target->Code == opVariable && !(flags & kLocalFlag)) {
    if (e->Code == opAddAssign) {
      appended = e->Right;
    } else if (e->Code == opAssign && e->Right->Code == opAdd && e->Right->Left->Code == opVariable &&
               e->Right->Left->Symbol == target->Symbol) {
      appended = e->Right->Right;
    }
  }
  if (appended) {
    TJValue r = EvalExpr(appended);
    TJVariable* slot = current_->FindSlot(target->Symbol, target->Cache);
    const bool plain = !(r.IsUndefined() || r.IsFunction() || r.IsInfinity() || r.IsNaN());
    if (slot && slot->value.IsString() && plain) {
      slot->value.MutableStr().Append(r.ToString().View());
      return slot->value;
    }
    // n = n + 1 on a number: the sum replaces a number, so no reference changes hands.
    if (TJValue sum; slot && FastArithmetic(TJBinaryOp::Add, slot->value, r, sum)) {
      slot->value = sum;
      return sum;
    }
    const TJValue l = EvalVariable(target);
    const TJValue result = BinaryOperation(TJBinaryOp::Add, l, r);
    StoreInto(target, result, 0);
    return result;
  }
  if (IsCompoundAssign(e->Code)) {
    const TJValue r = EvalExpr(e->Right);
    const TJValue l = EvalExpr(target);
    TJValue result;
    const TJBinaryOp op = *ArithmeticOf(e->Code);
    if (!FastArithmetic(op, l, r, result)) result = BinaryOperation(op, l, r);
    StoreInto(target, result, 0);
    return result;
  }
  const TJValue value = EvalExpr(e->Right);
  StoreInto(target, value, flags);
  return value;
}

void TJEngine::StoreInto(TJExpr* target, const TJValue& value, int flags) {
  switch (target->Code) {
    case opVariable:
      if (flags & kLocalFlag)
        current_->DefineLocal(target->Symbol, value, target->Cache);
      else
        current_->AssignOrDefine(target->Symbol, value, target->Cache);
      return;
    case opMember: {
      const TJValue o = EvalExpr(target->Left);
      const TJString& name = target->Right->Symbol;
      const bool prototypeValue = name == kPrototype && (value.IsObject() || value.IsNull());
      if (o.IsObject()) {
        if (prototypeValue) {
          if (!Factory().SetPrototype(o.ObjectValue()->ClassName(), value.IsObject() ? value.ObjectValue() : nullptr)) {
            throw EJThrow(errors::kNameError, "prototype assign error " + value.ObjectValue()->ClassName().Std());
          }
          return;
        }
        o.ObjectValue()->PutMember(name, value);
        return;
      }
      if (o.IsFunction() && o.FuncValue()->Kind() == TJFunctionKind::Script && prototypeValue) {
        if (!Factory().SetPrototype(o.FuncValue()->Name(), value.IsObject() ? value.ObjectValue() : nullptr)) {
          throw EJThrow(errors::kNameError, "prototype assign error " + value.ObjectValue()->ClassName().Std());
        }
        return;
      }
      if (o.IsFunction() && o.FuncValue()->Kind() == TJFunctionKind::Unit && o.FuncValue()->Function().funcTable) {
        o.FuncValue()->Function().funcTable->AssignOrDefine(name, value);
        return;
      }
      throw EJThrow(errors::kNameError, "member assign error " + name.Std());
    }
    case opCall: {
      const TJValue t = EvalExpr(target->Left);
      if (!t.IsObject()) throw EJThrow(errors::kCallError, "call function error,need function or object");
      Pin pin(t);
      if (TJExpr* key = SingleKey(target->Right)) {
        TJValue scratch;
        t.ObjectValue()->PutIndexedValue(EvalOperand(key, scratch), value, nullptr);
        return;
      }
      TJValueList list;
      IndexWrite(t.ObjectValue(), EvalArguments(target->Right, list), value);
      return;
    }
    case opMemberCall: {
      const TJValue o = EvalExpr(target->Left);
      Pin pinObject(o);
      TJObject* wrapper = nullptr;
      const TJValue m = ReadMember(o, target->Right->Symbol, 0, &wrapper);
      Pin pinMember(m);
      TJValueList list;
      TJValueList* args = EvalArguments(target->Third, list);
      if (m.IsFunction()) {
        if (!args) args = &list;
        args->Add(value);
        if (TJForeignCall* foreign = m.FuncValue()->Function().extension.get()) return foreign->Assign(*this, args);
        CallFunctionValue(m, args, wrapper ? wrapper : ToObject(o));
        return;
      }
      if (!m.IsObject()) throw EJThrow(errors::kCallError, "call function error,need function or object");
      IndexWrite(m.ObjectValue(), args, value);
      return;
    }
    default:
      throw EJThrow(errors::kTypeError, "can not assign - " + target->Symbol.Std());
  }
}

}  // namespace scrivel
