/*
 * Turns a script value into a pointer and a byte limit for native code, and converts between
 * script numbers and 64-bit integers. Structs and raw addresses are used in place; texts are
 * copied, so a caller that changes the memory of a String or StringBuffer must call WriteBack
 * afterwards.
 */
#include "script/automation/native_buffer.h"

#include <cmath>
#include <limits>

#include "script/automation/struct_object.h"
#include "script/ext/string_buffer_object.h"
#include "script/stdlib/string_object.h"

namespace scrivel {

std::int64_t RoundToInt64(double d) noexcept {
  // Infinities give 0 as well; only finite values are clamped.
  if (!std::isfinite(d)) return 0;
  const double r = std::nearbyint(d);
  // This is 2 to the 63rd, from where on the cast would be undefined.
  if (r >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

TJValue WholeNumber(std::int64_t n) noexcept {
  if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
    return TJValue::Integer(static_cast<std::int32_t>(n));
  return TJValue::Double(static_cast<double>(n));
}

bool TNativeBuffer::Bind(const TJValue& v, unsigned accept) {
  if (v.IsObject()) {
    TJObject* o = v.ObjectValue();
    if (auto* s = dynamic_cast<TJStructObject*>(o)) {
      s->RefreshNestedAddresses();
      data_ = s->Buffer();
      limit_ = s->Size();
      return data_ != nullptr && limit_ > 0;
    }
    if (o->Tag() == TJObjectTag::String) copy_ = static_cast<TJStringObject*>(o)->GetText();
    else if (o->Tag() == TJObjectTag::StringBuffer) copy_ = static_cast<TJStringBufferObject*>(o)->Text();
    else return false;
    // Stays null for a plain string, which WriteBack therefore leaves alone.
    object_ = o;
  } else if (v.IsString() && (accept & kTexts)) {
    copy_ = v.StrValue().Std();
  } else if ((accept & kAddresses) && (v.IsInteger() || v.IsDouble())) {
    const double address = std::nearbyint(v.ToNumber());
    if (address <= 0 || address >= static_cast<double>(std::numeric_limits<std::uintptr_t>::max())) return false;
    data_ = reinterpret_cast<char*>(static_cast<std::uintptr_t>(address));
    limit_ = std::numeric_limits<std::size_t>::max();
    return true;
  } else {
    return false;
  }
  // Points into copy_, so a bound buffer must not be copied or moved.
  data_ = copy_.data();
  limit_ = copy_.size();
  return true;
}

void TNativeBuffer::WriteBack() {
  if (!object_) return;
  if (object_->Tag() == TJObjectTag::String) static_cast<TJStringObject*>(object_)->SetText(copy_);
  else static_cast<TJStringBufferObject*>(object_)->SetText(copy_);
}

}  // namespace scrivel
