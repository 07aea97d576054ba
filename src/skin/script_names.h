#pragma once
// The names a script defines and the names it reads, found in its syntax tree without
// running it: for telling a skin author about names that nothing defines.

#include <map>
#include <set>
#include <string>

#include "script/core/ast.h"

namespace scrivel {
class TJParser;
}

namespace tavolin {

struct TScriptNames {
  // Names given a value anywhere: assigned, declared, functions, classes, parameters,
  // caught errors, loop variables. Scopes are not told apart, so a name defined anywhere
  // counts as defined everywhere: the warnings built on this never cry wolf over scopes.
  std::set<std::string> defined;
  // Every name read as a variable or named by `new`, with the line of its first use.
  std::map<std::string, int> used;
  // Named functions declared, with their lines.
  std::map<std::string, int> functions;

  // Adds what the statements from `first` on define and use.
  void Collect(const scrivel::TJStatement* first);
};

}  // namespace tavolin
