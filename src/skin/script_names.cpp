/*
 * Walks a script's syntax tree once, without running it, and sorts its names into the sets of
 * TScriptNames. Statements follows the chain of siblings and hands each one to Statement, which
 * goes down into bodies and expressions; Expr comes back to Statement for function expressions.
 * Names in a defining place go through Define, names in a reading place go to `used`. The current
 * line travels in line_, since expressions are recorded under the line of their statement.
 */
#include "skin/script_names.h"

namespace tavolin {
namespace {

using namespace scrivel;

class NameWalker {
 public:
  explicit NameWalker(TScriptNames& names) : names_(names) {}

  void Statements(const TJStatement* statement) {
    for (; statement; statement = statement->Next) Statement(*statement);
  }

 private:
  void Statement(const TJStatement& s) {
    // A statement without a line of its own keeps the last known one.
    line_ = s.Line > 0 ? s.Line : line_;
    switch (s.Kind) {
      case stFunction:
        if (s.Expr) {
          Define(s.Expr);
          // emplace leaves an existing entry alone, so a name declared twice keeps its first line.
          names_.functions.emplace(std::string(s.Expr->Symbol.View()), s.Line);
        }
        Statements(s.Body);
        Statements(s.Alt);
        return;
      case stClass:
        if (s.Expr) Define(s.Expr);
        Statements(s.Body);
        return;
      case stParameter:
      case stCatch:
        if (s.Expr) Define(s.Expr);
        Statements(s.Body);
        return;
      case stVariable:
        Define(s.Expr);
        // The declared name itself is not passed to Expr, which would count it as read.
        if (s.Expr) Expr(s.Expr->Left);
        return;
      case stForIn:
      case stForInValues:
        Define(s.Expr && s.Expr->Code == opLocal ? s.Expr->Left : s.Expr);
        Statements(s.Body);
        Statements(s.Alt);
        return;
      case stUnit:
        Statements(s.Body);
        return;
      case stTry:
        Statements(s.Body);
        Statements(s.Alt);
        Statements(s.Outer);  // the finally part
        return;
      default:
        Expr(s.Expr);
        Statements(s.Body);
        Statements(s.Alt);
    }
  }

  void Expr(const TJExpr* e) {
    if (!e) return;
    switch (e->Code) {
      case opVariable:
        names_.used.emplace(std::string(e->Symbol.View()), line_);
        return;
      case opMember:
        Expr(e->Left);  // the right side is a member name
        return;
      case opMemberCall:
        Expr(e->Left);
        Expr(e->Third);
        return;
      case opProperty:
        Expr(e->Right);  // the left side is a key
        return;
      case opSuperMember:
        return;
      case opLocal:
        Define(e->Left);
        return;
      case opAssign:
        // The break still walks both sides, so in `a = b` the name a is defined and both a and b
        // are used. A target such as `x.y` defines nothing, but x counts as used.
        if (e->Left && e->Left->Code == opVariable) Define(e->Left);
        break;
      case opFunction:
        if (e->Statement) Statement(*e->Statement);
        return;
      case opList:
        for (const TJExpr* item : e->Items) Expr(item);
        return;
      default:
        break;
    }
    Expr(e->Left);
    Expr(e->Right);
    Expr(e->Third);
  }

  void Define(const TJExpr* variable) {
    // Takes null and other kinds of node and ignores them, so callers can pass a target unchecked.
    if (variable && variable->Code == opVariable) names_.defined.emplace(variable->Symbol.View());
  }

  TScriptNames& names_;
  int line_ = 0;
};

}  // namespace

void TScriptNames::Collect(const scrivel::TJStatement* first) { NameWalker(*this).Statements(first); }

}  // namespace tavolin
