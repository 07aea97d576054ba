#pragma once
// Published properties: the declared, typed properties of a native class, bound to native
// accessors. Each class declares one TJPropertyTable (see object.h for the pattern); the
// conversions between script values and native values live in property.cpp, one function
// per kind, so every class converts alike.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "script/core/hash_table.h"
#include "script/core/value.h"

namespace scrivel {

class TJObject;

enum class TJPropertyKind : std::uint8_t {
  Integer,
  Char,
  Enumeration,
  Boolean,  // the enumeration False/True, read as vtBool
  Floating,
  String,
  Set,
  Object,
  Event,
  Variant,
  Dispatch,
  Int64,
};

struct TJPropertyInfo {
  TJString name;
  TJPropertyKind kind;
  std::vector<std::string> members;  // enumeration and set member names, by ordinal
  const void* eventType = nullptr;   // event properties
  // Empty `read`: the property is not found by reads; empty `write`: reports not written.
  std::function<bool(TJObject&, TJValue&)> read;
  std::function<bool(TJObject&, const TJValue&)> write;
};

// Conversions, one per kind.
namespace property {
using Members = std::vector<std::string>;
// The member name as a string.
TJValue FromEnumeration(const Members& members, int ordinal);
// An IsNumeric value is the ordinal, anything else a member name (letter case ignored);
// -1 when it names no member.
int ToEnumeration(const Members& members, const TJValue& value);
// Member names joined by ",".
TJValue FromSet(const Members& members, std::uint64_t bits);
// "a, b" or "[a,b]", or an object whose members named like set members are true;
// unknown names are skipped.
std::uint64_t ToSet(const Members& members, const TJValue& value);
}  // namespace property

// Helpers that declare one property of class T from its accessors; a null setter makes
// the property read-only.
namespace prop {

template <class T>
TJPropertyInfo Integer(std::string_view name, std::int32_t (T::*get)() const, void (T::*set)(std::int32_t) = nullptr,
                       TJPropertyKind kind = TJPropertyKind::Integer) {
  TJPropertyInfo p{TJString(name), kind, {}, nullptr, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out.SetInteger((static_cast<T&>(o).*get)()); return true; };
  if (set) {
    p.write = [set, kind](TJObject& o, const TJValue& v) {
      (static_cast<T&>(o).*set)(kind == TJPropertyKind::Char ? v.ToChar() : v.ToInteger());
      return true;
    };
  }
  return p;
}

template <class T>
TJPropertyInfo Char(std::string_view name, std::int32_t (T::*get)() const, void (T::*set)(std::int32_t) = nullptr) {
  return Integer<T>(name, get, set, TJPropertyKind::Char);
}

template <class T>
TJPropertyInfo Int64(std::string_view name, std::int64_t (T::*get)() const, void (T::*set)(std::int64_t) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Int64, {}, nullptr, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out.SetDouble(static_cast<double>((static_cast<T&>(o).*get)())); return true; };
  if (set) {
    p.write = [set](TJObject& o, const TJValue& v) {
      (static_cast<T&>(o).*set)(static_cast<std::int64_t>(v.ToNumber()));
      return true;
    };
  }
  return p;
}

template <class T>
TJPropertyInfo Floating(std::string_view name, double (T::*get)() const, void (T::*set)(double) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Floating, {}, nullptr, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out.SetDouble((static_cast<T&>(o).*get)()); return true; };
  if (set) p.write = [set](TJObject& o, const TJValue& v) { (static_cast<T&>(o).*set)(v.ToNumber()); return true; };
  return p;
}

template <class T>
TJPropertyInfo String(std::string_view name, std::string (T::*get)() const, void (T::*set)(const std::string&) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::String, {}, nullptr, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out.SetString(TJString((static_cast<T&>(o).*get)())); return true; };
  if (set) p.write = [set](TJObject& o, const TJValue& v) { (static_cast<T&>(o).*set)(v.ToString().Std()); return true; };
  return p;
}

template <class T>
TJPropertyInfo Enumeration(std::string_view name, std::vector<std::string> members, int (T::*get)() const,
                           void (T::*set)(int) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Enumeration, std::move(members), nullptr, {}, {}};
  p.read = [get, members = p.members](TJObject& o, TJValue& out) {
    out = property::FromEnumeration(members, (static_cast<T&>(o).*get)());
    return true;
  };
  if (set) {
    p.write = [set, members = p.members](TJObject& o, const TJValue& v) {
      const int ordinal = property::ToEnumeration(members, v);
      if (ordinal < 0) return false;
      (static_cast<T&>(o).*set)(ordinal);
      return true;
    };
  }
  return p;
}

template <class T>
TJPropertyInfo Boolean(std::string_view name, bool (T::*get)() const, void (T::*set)(bool) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Boolean, {"False", "True"}, nullptr, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out.SetBool((static_cast<T&>(o).*get)()); return true; };
  if (set) {
    p.write = [set, members = p.members](TJObject& o, const TJValue& v) {
      const int ordinal = property::ToEnumeration(members, v);
      if (ordinal < 0) return false;
      (static_cast<T&>(o).*set)(ordinal != 0);
      return true;
    };
  }
  return p;
}

// Bit n of the native set stands for member n.
template <class T>
TJPropertyInfo Set(std::string_view name, std::vector<std::string> members, std::uint64_t (T::*get)() const,
                   void (T::*set)(std::uint64_t) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Set, std::move(members), nullptr, {}, {}};
  p.read = [get, members = p.members](TJObject& o, TJValue& out) {
    out = property::FromSet(members, (static_cast<T&>(o).*get)());
    return true;
  };
  if (set) {
    p.write = [set, members = p.members](TJObject& o, const TJValue& v) {
      (static_cast<T&>(o).*set)(property::ToSet(members, v));
      return true;
    };
  }
  return p;
}

// The setter receives a script object or null and answers whether the object fits.
template <class T>
TJPropertyInfo Object(std::string_view name, TJObject* (T::*get)() const, bool (T::*set)(TJObject*) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Object, {}, nullptr, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out.SetObject((static_cast<T&>(o).*get)()); return true; };
  if (set) {
    p.write = [set](TJObject& o, const TJValue& v) {
      if (v.IsNull()) return (static_cast<T&>(o).*set)(nullptr);
      if (!v.IsObject()) return false;
      return (static_cast<T&>(o).*set)(v.ObjectValue());
    };
  }
  return p;
}

// Values pass unconverted: the class applies its own variant rules.
template <class T>
TJPropertyInfo Variant(std::string_view name, TJValue (T::*get)() const, void (T::*set)(const TJValue&) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Variant, {}, nullptr, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out = (static_cast<T&>(o).*get)(); return true; };
  if (set) p.write = [set](TJObject& o, const TJValue& v) { (static_cast<T&>(o).*set)(v); return true; };
  return p;
}

// An event property of the given event type; null clears the handler.
template <class T>
TJPropertyInfo Event(std::string_view name, const void* eventType, TJEvent* (T::*get)() const,
                     void (T::*set)(TJEvent*) = nullptr) {
  TJPropertyInfo p{TJString(name), TJPropertyKind::Event, {}, eventType, {}, {}};
  p.read = [get](TJObject& o, TJValue& out) { out.SetEvent((static_cast<T&>(o).*get)()); return true; };
  if (set) {
    p.write = [set, eventType](TJObject& o, const TJValue& v) {
      if (v.IsNull()) {
        (static_cast<T&>(o).*set)(nullptr);
        return true;
      }
      if (!v.IsEvent() || v.EventValue()->EventType() != eventType) return false;
      (static_cast<T&>(o).*set)(v.EventValue());
      return true;
    };
  }
  return p;
}

}  // namespace prop

class TJPropertyTable {
 public:
  // Inherited properties come first; a name declared again replaces the inherited one.
  TJPropertyTable(std::initializer_list<TJPropertyInfo> properties, const TJPropertyTable* inherited = nullptr);
  TJPropertyTable(const TJPropertyTable&) = delete;
  TJPropertyTable& operator=(const TJPropertyTable&) = delete;

  // Case-insensitive.
  const TJPropertyInfo* Find(const TJString& name) const noexcept;
  const TJPropertyInfo* Find(std::string_view name) const noexcept;
  // Non-event property names, sorted case-insensitively.
  const std::vector<TJString>& PublishedNames() const noexcept { return publishedNames_; }
  // Declaration order.
  const std::vector<TJPropertyInfo>& Properties() const noexcept { return properties_; }

 private:
  std::vector<TJPropertyInfo> properties_;
  TCustomHashTable<std::size_t> index_{31, TJKeyCase::Insensitive};
  std::vector<TJString> publishedNames_;
};

}  // namespace scrivel
