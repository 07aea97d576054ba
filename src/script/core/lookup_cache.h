#pragma once
// Per lookup site (a variable node of the syntax tree): the evaluator's memory of where a
// name was found, checked before it is trusted.

#include <cstdint>

#include "script/core/function.h"

namespace scrivel {

class TJObject;
class TJLocalSymbolTable;
class TJMethodTable;
class TJPropertyTable;

// Per method-call site (`o.name(...)`): what the method and property tables of the class
// last called there answered for the name. Both tables are fixed per class, so while an
// object shows the same two, the answer holds without searching them again.
struct TJMethodMemory {
  bool known = false;
  const TJMethodTable* methods = nullptr;
  const TJPropertyTable* properties = nullptr;
  // The declared method that no published property of the name hides, or null.
  TJNativeMethod method = nullptr;
};

// - Objects known not to have the name, so that a lookup passing the global object (or
//   another `this`) again skips its member search while that object's members have not
//   changed (TJObject::ShapeKey). Objects are named by address, trusted while the absence
//   epoch is the one noted with them (TJObject::RememberAbsence): a dead object's address
//   may come back for another object.
// - The position where the name was last found as a variable; a later lookup checks that
//   position first in each table it reaches.
// - Where the name was found beyond the running activation, valid while the
//   scope epoch (TJLocalSymbolTable::Epoch) is `epoch` and the walk starts at the same table
//   in the same way: a variable of `table` at `index`, or a member of `owner` whose
//   ShapeKey is still `ownerShape`.
struct TJLookupCache {
  const TJObject* object[2] = {nullptr, nullptr};
  std::uint64_t shape[2] = {0, 0};
  std::uint64_t absenceEpoch[2] = {0, 0};
  std::uint8_t next = 0;
  std::uint32_t index = 0;

  std::uint64_t epoch = 0;
  const TJLocalSymbolTable* start = nullptr;
  bool fromOwnChild = false;
  TJLocalSymbolTable* table = nullptr;
  std::uint32_t slot = 0;
  TJObject* owner = nullptr;
  std::uint64_t ownerShape = 0;
};

}  // namespace scrivel
