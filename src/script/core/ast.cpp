#include "script/core/ast.h"

namespace scrivel {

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

}  // namespace scrivel
