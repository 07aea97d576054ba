#pragma once
// The syntax tree the evaluator walks. Nodes are plain records owned by a TJSyntaxTree
// (the parser's node factory) and linked by raw pointers; they live until the next parse.
//
// Shape rules the evaluator relies on:
// - Every list (call and `new` arguments, array elements, object-literal properties) is
//   one opList node whose Items hold the entries in source order. An absent list (f(),
//   new A, [], {}) is a null pointer, never an empty opList.
// - Parentheses leave no node. Constant sub-expressions are already folded to
//   opConstant (see the parser).
// - Statement lists are doubly linked through Prev/Next; a list is referenced by its
//   first statement. Every function's body block is followed by an implicit
//   stReturn (Expr opNone, Line -1).
// - Tree height is bounded by the parser, so recursive walks cannot exhaust the stack.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "script/core/byte_string.h"
#include "script/core/lookup_cache.h"
#include "script/core/shape.h"
#include "script/core/value.h"

namespace scrivel {

// X(name)
#define SCRIVEL_EXPR_KINDS(X)                                                          \
  X(opNone) X(opComma) X(opAdd) X(opSub) X(opMul) X(opDiv) X(opMod) X(opAssign)        \
  X(opMulAssign) X(opDivAssign) X(opAddAssign) X(opSubAssign) X(opModAssign)           \
  X(opShlAssign) X(opShrAssign) X(opUShrAssign) X(opAndAssign) X(opXorAssign)          \
  X(opOrAssign) X(opConstant) X(opVariable) X(opPlus) X(opMinus) X(opBitNot) X(opNot)  \
  X(opThis) X(opMember) X(opProperty) X(opSuperMember) X(opNew) X(opObject) X(opArray) \
  X(opCall) X(opList) X(opPreInc) X(opPreDec) X(opPostInc) X(opPostDec) X(opDelete)    \
  X(opVoid) X(opTypeof) X(opOr) X(opAnd) X(opOrAll) X(opAndAll) X(opShl) X(opShr)      \
  X(opUShr) X(opLT) X(opGT) X(opLE) X(opGE) X(opEQ) X(opNE) X(opStrictEQ)              \
  X(opStrictNE) X(opBitAnd) X(opBitXor) X(opBitOr) X(opConditional) X(opFunction)      \
  X(opMemberCall) X(opLocal)

#define SCRIVEL_STATEMENT_KINDS(X)                                                     \
  X(stEmpty) X(stUnit) X(stBlock) X(stExpression) X(stIf) X(stWhile) X(stDoWhile)      \
  X(stFor) X(stForIn) X(stForInValues) X(stFunction) X(stParameter) X(stClass)         \
  X(stVariable) X(stVar) X(stStatic) X(stGlobal) X(stBreak) X(stContinue) X(stReturn)  \
  X(stTry) X(stCatch) X(stFinally) X(stThrow) X(stWith) X(stCase) X(stSwitch)

#define SCRIVEL_ENUM_ENTRY(name) name,
enum TJExprKind : std::uint8_t { SCRIVEL_EXPR_KINDS(SCRIVEL_ENUM_ENTRY) };
enum TJStatementKind : std::uint8_t { SCRIVEL_STATEMENT_KINDS(SCRIVEL_ENUM_ENTRY) };
#undef SCRIVEL_ENUM_ENTRY

std::string_view ExprKindName(TJExprKind kind) noexcept;
std::string_view StatementKindName(TJStatementKind kind) noexcept;

struct TJStatement;

// Operands by kind:
//   binary operators, opComma, assignments: Left, Right
//   opPlus opMinus opBitNot opNot, increments, opDelete opVoid opTypeof, opLocal: Left
//   opConstant: Value            opVariable: Symbol
//   opMember: Left object, Right opVariable (member name)
//   opMemberCall: Left object, Right opVariable (member name), Third opList or null
//   opCall: Left callee or object, Right opList or null (f(args) and a[args] alike)
//   opNew: Left opVariable (class name), Right opList or null
//   opObject: Left opList of opProperty or null; opProperty: Left key, Right value or null
//   opArray: Left opList or null   opSuperMember: Right opVariable
//   opConditional: Left, Right, Third   opFunction: Statement (an stFunction)
//   opList: Items
struct TJExpr {
  TJExprKind Code = opNone;
  std::uint16_t Height = 1;  // longest path to a leaf, counted in nodes
  std::uint32_t MemberHint = 0;  // opMember, index lists: where the member was last found
  TJExpr* Left = nullptr;
  TJExpr* Right = nullptr;
  TJExpr* Third = nullptr;
  TJValue Value;
  TJString Symbol;
  TJStatement* Statement = nullptr;
  std::vector<TJExpr*> Items;
  TJLookupCache* Cache = nullptr;  // opVariable: the evaluator's memory of its lookups
  TJMethodMemory* Methods = nullptr;  // opMemberCall: the memory of the declared method called
  TJShapeRef Layout;               // opObject: the member keys its objects were built with
};

// Fields by kind:
//   stUnit: Expr unit-name opVariable (null for the main program), Body
//   stBlock: Body   stExpression: Expr   stIf: Expr, Body, Alt (else, or null)
//   stWhile stDoWhile stWith: Expr, Body
//   stFor: Expr init, Body, Alt an stExpression holding the condition, whose Next is an
//          stExpression holding the increment (each Expr may be null)
//   stForIn stForInValues: Expr variable (opVariable or opLocal), Body, Alt an
//          stExpression holding the object expression
//   stFunction: Expr name opVariable (null when anonymous), Body first stParameter
//          (one with a null Expr when there are none), Alt the body block, Outer
//   stClass: Expr name opVariable whose Left is the base-class opVariable or null, Body
//          first element, Outer
//   stVariable: Expr opVariable whose Left is the initializer or null
//   stVar stStatic stGlobal: Body first stVariable
//   stReturn stThrow: Expr or null
//   stTry: Body, Alt stCatch (Expr opVariable or null, Body) or null, Outer stFinally
//          (Body) or null
//   stCase: Expr (null for default), Body   stSwitch: Expr, Body first stCase
// Outer is the enclosing function, class or unit statement of a function or class.
struct TJStatement {
  TJStatementKind Kind = stEmpty;
  TJExpr* Expr = nullptr;
  TJStatement* Prev = nullptr;
  TJStatement* Next = nullptr;
  TJStatement* Body = nullptr;
  TJStatement* Alt = nullptr;
  TJStatement* Outer = nullptr;
  int Line = 0;
  // The evaluator's findings for a function (-1: not yet known): whether it mentions
  // `arguments` or `eval`, and whether its parameters are distinct and it needs no
  // `arguments`, so that a plain call builds the activation straight from the arguments.
  std::int8_t UsesArguments = -1;
  std::int8_t SimpleParameters = -1;
};

// Owns every node built since the last Clear; node addresses stay stable.
class TJSyntaxTree {
 public:
  TJExpr* NewExpr(TJExprKind code) {
    TJExpr& e = exprs_.emplace_back();
    e.Code = code;
    // Only variable nodes look names up: the others do without the memory's room.
    if (code == opVariable) e.Cache = &caches_.emplace_back();
    if (code == opMemberCall) e.Methods = &methods_.emplace_back();
    return &e;
  }
  TJStatement* NewStatement(TJStatementKind kind, int line) {
    TJStatement& s = statements_.emplace_back();
    s.Kind = kind;
    s.Line = line;
    return &s;
  }
  void Clear() {
    exprs_.clear();
    statements_.clear();
    caches_.clear();
    methods_.clear();
  }

 private:
  std::deque<TJExpr> exprs_;
  std::deque<TJLookupCache> caches_;
  std::deque<TJMethodMemory> methods_;
  std::deque<TJStatement> statements_;
};

// The value comparison an expression kind stands for: the ordering and equality kinds and
// the forms of || and && that evaluate both operands.
std::optional<TJCompareOp> ComparisonOf(TJExprKind kind);

}  // namespace scrivel
