/*
 * Implements the reference counting of servers and the loose conversions of TVariant, where
 * AsInteger and AsBool build on AsNumber.
 */
#include "script/automation/automation_server.h"

#include <cmath>
#include <limits>

namespace scrivel::automation {

TServerRef::TServerRef(TServer* server) : server_(server) {
  if (server_) server_->AddRef();
}

TServerRef::~TServerRef() {
  if (server_) server_->Release();
}

// 2147483647 stays an Integer, while 2147483648 becomes a Double.
TVariant TVariant::Whole(std::int64_t n) {
  if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
    return Integer(static_cast<std::int32_t>(n));
  return Double(static_cast<double>(n));
}

std::int64_t TVariant::AsInteger() const {
  const double d = AsNumber();
  // The fraction is cut off, so 2.9 gives 2 and -2.9 gives -2; NaN and infinities give 0.
  return std::isfinite(d) ? static_cast<std::int64_t>(d) : 0;
}

double TVariant::AsNumber() const {
  switch (kind) {
    case Kind::Integer: return integer;
    case Kind::Double:
    case Kind::Date: return number;
    case Kind::Bool: return boolean ? 1 : 0;
    case Kind::String: {
      TJValue v = TJValue::String(TJString(text));
      return v.ToNumber();
    }
    default: return 0;
  }
}

bool TVariant::AsBool() const {
  // Text counts by being non-empty, not by its number, so "0" is true.
  if (kind == Kind::String) return !text.empty();
  if (kind == Kind::Dispatch) return static_cast<bool>(dispatch);
  return AsNumber() != 0;
}

std::string TVariant::AsText() const {
  switch (kind) {
    case Kind::String: return text;
    case Kind::Integer: return std::to_string(integer);
    case Kind::Double: return FormatDouble(number);
    case Kind::Bool: return boolean ? "true" : "false";
    // Dates, objects, Empty and Null have no text here and give an empty string.
    default: return {};
  }
}

}  // namespace scrivel::automation
