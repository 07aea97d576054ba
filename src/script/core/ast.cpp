/*
 * Translates node kinds of the syntax tree into their names and into comparison operators.
 */
#include "script/core/ast.h"

namespace scrivel {

// The name tables expand the same lists as the enums, so a kind's value is its index and a new
// kind needs no edit here.
#define SCRIVEL_NAME_ENTRY(name) #name,

std::string_view ExprKindName(TJExprKind kind) noexcept {
  static constexpr const char* names[] = {SCRIVEL_EXPR_KINDS(SCRIVEL_NAME_ENTRY)};
  return names[kind];
}

std::string_view StatementKindName(TJStatementKind kind) noexcept {
  static constexpr const char* names[] = {SCRIVEL_STATEMENT_KINDS(SCRIVEL_NAME_ENTRY)};
  return names[kind];
}

#undef SCRIVEL_NAME_ENTRY

std::optional<TJCompareOp> ComparisonOf(TJExprKind kind) {
  switch (kind) {
    case opOrAll: return TJCompareOp::OrAll;
    case opAndAll: return TJCompareOp::AndAll;
    case opLT: return TJCompareOp::Less;
    case opGT: return TJCompareOp::Greater;
    case opLE: return TJCompareOp::LessEqual;
    case opGE: return TJCompareOp::GreaterEqual;
    case opEQ: return TJCompareOp::Equal;
    case opNE: return TJCompareOp::NotEqual;
    case opStrictEQ: return TJCompareOp::StrictEqual;
    case opStrictNE: return TJCompareOp::StrictNotEqual;
    // Plain opOr and opAnd also end here, being no comparisons of two evaluated operands.
    default: return std::nullopt;
  }
}

}  // namespace scrivel
