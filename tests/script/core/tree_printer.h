#pragma once
// A compact text form of syntax trees, for tests that check shapes and folding.
//   expressions: (Kind operands...), lists [a b], names bare, literals by kind:
//     5 (integer), 5d (double), "s", true, null, NaN, /p/f
//   statements:  Kind[@line] [expr] [{body}] [alt{...}] [fin{...}], lists joined by "; "

#include <string>

#include "script/core/ast.h"

namespace scrivel::testing {

enum class Lines { Hide, Show };

std::string PrintExpr(const TJExpr* e);
std::string PrintStatements(const TJStatement* first, Lines lines = Lines::Hide);

}  // namespace scrivel::testing
