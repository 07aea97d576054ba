#pragma once
// Per lookup site (a variable node of the syntax tree): objects known not to have the
// name, so that a lookup passing the global object (or another `this`) again skips its
// member search while that object's members have not changed (TJObject::ShapeKey).

#include <cstdint>

namespace scrivel {

// Objects are named by TJObject::Serial, never by address: a dead object's address may
// come back for another object.
// Also the position where the name was last found as a variable; a later lookup checks
// that position first in each table it reaches.
struct TJLookupCache {
  std::uint64_t object[2] = {0, 0};
  std::uint64_t shape[2] = {0, 0};
  std::uint8_t next = 0;
  std::uint32_t index = 0;
};

}  // namespace scrivel
