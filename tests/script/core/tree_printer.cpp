/*
 * Turns syntax trees into one-line text by walking them recursively. Expressions and statements
 * call each other: a function expression prints its body as statements, and statements print their
 * expressions.
 */
#include "tree_printer.h"

namespace scrivel::testing {
namespace {

std::string PrintConstant(const TJValue& v) {
  switch (v.Type()) {
    case vtInteger: return v.ToString().Std();
    case vtDouble: return v.ToString().Std() + "d";
    case vtString: return "\"" + v.StrValue().Std() + "\"";
    case vtRegExp: return "/" + v.StrValue().Std() + "/" + std::string(v.RegExpFlags());
    default: return v.ToString().Std();
  }
}

// Drops the two-letter prefix of a kind name; substr throws if the name is shorter than that.
std::string Name(std::string_view kindName) { return std::string(kindName.substr(2)); }

}  // namespace

std::string PrintExpr(const TJExpr* e) {
  if (!e) return "_";
  switch (e->Code) {
    case opConstant: return PrintConstant(e->Value);
    case opVariable:
      if (!e->Left) return e->Symbol.Std();
      return "(Variable " + e->Symbol.Std() + " " + PrintExpr(e->Left) + ")";
    case opList: {
      std::string out = "[";
      for (const TJExpr* item : e->Items) out += (out.size() > 1 ? " " : "") + PrintExpr(item);
      return out + "]";
    }
    // The body is printed with the default, so line numbers are left out here even when the
    // surrounding statements show them.
    case opFunction: return "(Function " + PrintStatements(e->Statement) + ")";
    default: break;
  }
  std::string out = "(" + Name(ExprKindName(e->Code));
  const TJExpr* operands[] = {e->Left, e->Right, e->Third};
  // Counts up to the last operand present, so a gap before it prints as "_" and the positions stay
  // readable.
  int count = e->Third ? 3 : e->Right ? 2 : e->Left ? 1 : 0;
  for (int i = 0; i < count; ++i) out += " " + PrintExpr(operands[i]);
  return out + ")";
}

std::string PrintStatements(const TJStatement* first, Lines lines) {
  std::string out;
  for (const TJStatement* s = first; s; s = s->Next) {
    if (!out.empty()) out += "; ";
    out += Name(StatementKindName(s->Kind));
    if (lines == Lines::Show) out += "@" + std::to_string(s->Line);
    if (s->Expr) out += " " + PrintExpr(s->Expr);
    if (s->Body) out += " {" + PrintStatements(s->Body, lines) + "}";
    if (s->Alt) out += " alt{" + PrintStatements(s->Alt, lines) + "}";
    // Only a try statement prints Outer; for other kinds the link is not followed.
    if (s->Kind == stTry && s->Outer) out += " fin{" + PrintStatements(s->Outer, lines) + "}";
  }
  return out;
}

}  // namespace scrivel::testing
