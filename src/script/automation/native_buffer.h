#pragma once
// The memory a native call or a memory method works on when a script names it: a
// Struct's own buffer, the text of a String or StringBuffer object (a copy that is
// written back into the object afterwards), a plain string (a copy), or an address.

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/core/value.h"

namespace scrivel {

// A number rounded to the nearest whole (ties to even), clamped to 64 bits; 0 for NaN.
std::int64_t RoundToInt64(double d) noexcept;
// An integer when it fits 32 bits, else a double.
TJValue WholeNumber(std::int64_t n) noexcept;

class TNativeBuffer {
 public:
  // What may name memory, combined: Struct, String and StringBuffer objects always.
  enum Accept : unsigned {
    kObjects = 0,
    kTexts = 1,      // plain strings (a copy)
    kAddresses = 2,  // integer addresses
  };

  // False when `v` names no memory of the accepted kinds.
  bool Bind(const TJValue& v, unsigned accept);
  char* Data() const noexcept { return data_; }
  // The usable bytes at Data(); unbounded for a raw address.
  std::size_t Limit() const noexcept { return limit_; }
  // Copies a String or StringBuffer object's changed text back into it.
  void WriteBack();

 private:
  TJObject* object_ = nullptr;
  std::string copy_;
  char* data_ = nullptr;
  std::size_t limit_ = 0;
};

}  // namespace scrivel
