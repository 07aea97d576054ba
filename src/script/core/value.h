#pragma once
// TJValue: the tagged value every script datum is. 16 bytes: the kind, the regular-
// expression flags, and one 8-byte payload. Strings, functions, automation interfaces and
// event handlers are shared by reference count, so a copy never copies their contents;
// an object payload is a plain pointer whose lifetime the holding containers manage.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string_view>

#include "script/core/byte_string.h"

namespace scrivel {

// The order is visible to scripts: type error messages print these member names.
enum TJValueType : std::uint8_t {
  vtUndefined,
  vtNull,
  vtInteger,
  vtDouble,
  vtString,
  vtObject,
  vtBool,
  vtFunction,
  vtInfinity,
  vtNaN,
  vtDispatch,
  vtRegExp,
  vtEvent,
};

// "vtInteger" etc.
std::string_view ValueTypeName(TJValueType type) noexcept;

class TJObject;
class TJFunctionImpl;

// The `typeof` name of each kind, one kept text per name.
extern const TJString kTypeofTexts[vtEvent + 1];

// Intrusive reference count for the shared payloads (function objects, automation
// interfaces, event handlers). A fresh instance has count 0; the first holder takes it.
class TJRefCounted {
 public:
  TJRefCounted() = default;
  TJRefCounted(const TJRefCounted&) = delete;
  TJRefCounted& operator=(const TJRefCounted&) = delete;
  void AddRef() noexcept { ++sharedRefs_; }
  void Release() noexcept {
    if (--sharedRefs_ <= 0) delete this;
  }
  int SharedRefCount() const noexcept { return sharedRefs_; }

 protected:
  virtual ~TJRefCounted() = default;

 private:
  int sharedRefs_ = 0;
};

// A platform automation interface not yet wrapped in a script object.
class TJDispatch : public TJRefCounted {};

// The value of an event-typed published property: a handler bound to one event type.
class TJEvent : public TJRefCounted {
 public:
  virtual const void* EventType() const noexcept = 0;
};

enum class TJUnaryOp : std::uint8_t { Plus, Minus, BitNot };
enum class TJBinaryOp : std::uint8_t { Add, Sub, Mul, Div, Mod, Shl, Sar, Shr, BitAnd, BitXor, BitOr };
enum class TJCompareOp : std::uint8_t {
  Not,
  OrAll,
  AndAll,
  Less,
  Greater,
  LessEqual,
  GreaterEqual,
  Equal,
  NotEqual,
  StrictEqual,
  StrictNotEqual,
};

class TJValue {
 public:
  TJValue() noexcept { Store(vtUndefined, 0); }
  TJValue(const TJValue& other) noexcept {
    CopyHead(other);
    CopyPayload(other);
  }
  TJValue(TJValue&& other) noexcept {
    CopyHead(other);
    bits_ = other.bits_;
    other.Store(vtUndefined, 0);
  }
  TJValue& operator=(const TJValue& other) noexcept {
    if (this != &other) {
      // Take the new payload before letting go of the old one, which may own `other`.
      TJValue old(std::move(*this));
      CopyHead(other);
      CopyPayload(other);
    }
    return *this;
  }
  TJValue& operator=(TJValue&& other) noexcept {
    if (this != &other) {
      Clear();
      CopyHead(other);
      bits_ = other.bits_;
      other.Store(vtUndefined, 0);
    }
    return *this;
  }
  ~TJValue() {
    if (HoldsShared()) ReleasePayload();
  }

  static TJValue Null() noexcept { TJValue v; v.Store(vtNull, 0); return v; }
  static TJValue Integer(std::int32_t i) noexcept { TJValue v; v.SetInteger(i); return v; }
  static TJValue Double(double d) noexcept { TJValue v; v.SetDouble(d); return v; }
  static TJValue Bool(bool b) noexcept { TJValue v; v.SetBool(b); return v; }
  static TJValue String(TJString s) noexcept { TJValue v; v.SetString(std::move(s)); return v; }
  static TJValue Object(TJObject* o) noexcept { TJValue v; v.SetObject(o); return v; }
  static TJValue Function(TJFunctionImpl* f) noexcept { TJValue v; v.SetFunction(f); return v; }
  static TJValue Infinity(bool negative) noexcept { TJValue v; v.SetInfinity(negative); return v; }
  static TJValue NaN() noexcept { TJValue v; v.Store(vtNaN, 0); return v; }
  static TJValue RegExp(TJString source, std::string_view flags) noexcept {
    TJValue v; v.SetRegExp(std::move(source), flags); return v;
  }

  // Every setter clears the whole record first.
  void Clear() noexcept { Replace(vtUndefined, 0); }
  void SetUndefined() noexcept { Clear(); }
  void SetNull() noexcept { Replace(vtNull, 0); }
  void SetInteger(std::int32_t i) noexcept { Replace(vtInteger, static_cast<std::uint32_t>(i)); }
  // NaN and the infinities become their own kinds: vtDouble never holds them.
  void SetDouble(double d) noexcept {
    if (std::isnan(d))
      Replace(vtNaN, 0);
    else if (std::isinf(d))
      Replace(vtInfinity, d < 0);
    else
      SetFiniteDouble(d);
  }
  // A number known to be neither NaN nor an infinity.
  void SetFiniteDouble(double d) noexcept { Replace(vtDouble, std::bit_cast<std::uint64_t>(d)); }
  void SetBool(bool b) noexcept { Replace(vtBool, b); }
  void SetString(TJString s) noexcept {
    Clear();
    SetHead(vtString);
    new (&str_) TJString(std::move(s));
  }
  // No object gives null.
  void SetObject(TJObject* o) noexcept { Replace(o ? vtObject : vtNull, reinterpret_cast<std::uintptr_t>(o)); }
  void SetFunction(TJFunctionImpl* f) noexcept;
  void SetInfinity(bool negative) noexcept { Replace(vtInfinity, negative); }
  void SetNaN() noexcept { Replace(vtNaN, 0); }
  void SetDispatch(TJDispatch* d) noexcept { SetShared(vtDispatch, d); }
  void SetEvent(TJEvent* e) noexcept { SetShared(vtEvent, e); }
  // At most 7 flag letters are kept.
  void SetRegExp(TJString source, std::string_view flags) noexcept;

  TJValueType Type() const noexcept { return type_; }
  bool IsUndefined() const noexcept { return type_ == vtUndefined; }
  bool IsNull() const noexcept { return type_ == vtNull; }
  bool IsInteger() const noexcept { return type_ == vtInteger; }
  bool IsDouble() const noexcept { return type_ == vtDouble; }
  bool IsString() const noexcept { return type_ == vtString; }
  bool IsObject() const noexcept { return type_ == vtObject; }
  bool IsBool() const noexcept { return type_ == vtBool; }
  bool IsFunction() const noexcept { return type_ == vtFunction; }
  bool IsInfinity() const noexcept { return type_ == vtInfinity; }
  bool IsNaN() const noexcept { return type_ == vtNaN; }
  bool IsDispatch() const noexcept { return type_ == vtDispatch; }
  bool IsRegExp() const noexcept { return type_ == vtRegExp; }
  bool IsEvent() const noexcept { return type_ == vtEvent; }
  // A string, or a String or StringBuffer object.
  bool IsStringLike() const noexcept { return type_ == vtString || (type_ == vtObject && ObjectIsStringLike()); }
  bool IsNumeric() const;

  // Payloads: valid only for the matching kind.
  std::int32_t IntValue() const noexcept { return int_; }
  double DoubleValue() const noexcept { return dbl_; }
  bool BoolValue() const noexcept { return bool_; }
  bool Negative() const noexcept { return bool_; }
  TJObject* ObjectValue() const noexcept { return obj_; }
  const TJString& StrValue() const noexcept { return str_; }  // vtString and vtRegExp
  // The string payload for in-place appends by its single owner.
  TJString& MutableStr() noexcept { return str_; }
  std::string_view RegExpFlags() const noexcept;
  TJFunctionImpl* FuncValue() const noexcept;
  TJDispatch* DispatchValue() const noexcept { return static_cast<TJDispatch*>(shared_); }
  TJEvent* EventValue() const noexcept { return static_cast<TJEvent*>(shared_); }

  TJString ToString() const;
  // The element an index stands for: an integer, or an integral double in the integer
  // range (whose text is that integer's). False for every other value.
  bool ToIndex(std::int32_t& out) const noexcept {
    if (type_ == vtInteger) {
      out = int_;
      return true;
    }
    if (type_ != vtDouble || !(dbl_ >= -2147483648.0 && dbl_ <= 2147483647.0) || dbl_ != std::trunc(dbl_)) return false;
    out = static_cast<std::int32_t>(dbl_);
    return true;
  }
  double ToNumber() const;
  std::int32_t ToInteger() const;
  bool ToBoolean() const { return type_ == vtBool ? bool_ : ToBooleanOther(); }
  std::int32_t ToChar() const;
  // The `typeof` name: one kept text per name.
  const TJString& TypeName() const noexcept { return kTypeofTexts[type_]; }

  void Swap(TJValue& other) noexcept {
    TJValue tmp(std::move(other));
    other.CopyHead(*this);
    other.bits_ = bits_;
    CopyHead(tmp);
    bits_ = tmp.bits_;
    tmp.Store(vtUndefined, 0);
  }

 private:
  static constexpr unsigned kSharedKinds = (1u << vtString) | (1u << vtFunction) | (1u << vtDispatch) |
                                           (1u << vtRegExp) | (1u << vtEvent);
  bool HoldsShared() const noexcept { return (kSharedKinds >> type_) & 1u; }
  // The kind and the flag letters are written and copied as one word: a read of the head
  // right after narrower writes to it would wait for them to reach the cache.
  static_assert(std::endian::native == std::endian::little, "the kind is the head's first byte");
  void SetHead(TJValueType type) noexcept {
    const std::uint64_t head = type;
    std::memcpy(static_cast<void*>(this), &head, sizeof head);
  }
  // The same for a whole record: a value is mostly read as one piece right after it was
  // made, which must then have been written as one piece as well.
  void Store(TJValueType type, std::uint64_t payload) noexcept {
#if defined(__SSE2__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(this),
                     _mm_set_epi64x(static_cast<long long>(payload), static_cast<long long>(type)));
#else
    SetHead(type);
    bits_ = payload;
#endif
  }
  // Lets go of the old payload, then stores the new record.
  void Replace(TJValueType type, std::uint64_t payload) noexcept {
    if (HoldsShared()) ReleasePayload();
    Store(type, payload);
  }
  void CopyHead(const TJValue& other) noexcept {
    std::memcpy(static_cast<void*>(this), static_cast<const void*>(&other), sizeof(std::uint64_t));
  }
  void CopyPayload(const TJValue& other) noexcept {
    if (type_ == vtString || type_ == vtRegExp) {
      new (&str_) TJString(other.str_);
    } else {
      bits_ = other.bits_;
      if (HoldsShared()) shared_->AddRef();
    }
  }
  void ReleasePayload() noexcept {
    if (type_ == vtString || type_ == vtRegExp)
      str_.~TJString();
    else
      shared_->Release();
  }
  void SetShared(TJValueType type, TJRefCounted* shared) noexcept {
    Clear();
    if (!shared) return;
    SetHead(type);
    shared_ = shared;
    shared->AddRef();
  }
  bool ObjectIsStringLike() const noexcept;
  bool ToBooleanOther() const;

  TJValueType type_;
  char flags_[7];  // regular-expression flag letters, NUL-padded
  union {
    std::uint64_t bits_;
    std::int32_t int_;
    double dbl_;
    bool bool_;
    TJObject* obj_;
    TJRefCounted* shared_;
    TJString str_;
  };
};

static_assert(sizeof(TJValue) == 16, "values are meant to stay two words");

// Operators: each returns a fresh value or raises EJThrow.
TJValue UnaryOperation(TJUnaryOp op, const TJValue& v);
TJValue BinaryOperation(TJBinaryOp op, const TJValue& left, const TJValue& right);
TJValue CompareOperation(TJCompareOp op, const TJValue& left, const TJValue& right);
bool CompareBool(TJCompareOp op, const TJValue& left, const TJValue& right);
bool SameKindEqual(const TJValue& a, const TJValue& b);

// The literal parses of ToNumber: a floating literal with optional surrounding blanks, and
// an integer literal (decimal, or hexadecimal after "$", "x", "X", "0x", "0X").
bool ParseFloatLiteral(std::string_view text, double& out);
bool ParseIntegerLiteral(std::string_view text, std::int32_t& out);
// The text of a literal: one spelling a `typeof` name is that name's kept text, so that a
// comparison of a `typeof` result with it is decided by identity.
TJString LiteralText(std::string_view text);
// 15 significant digits, fixed notation for 0.0001 <= |x| < 1e15, else "1.5E-7".
std::string FormatDouble(double d);
// Round half to even, then the low 32 bits.
std::int32_t DoubleToInteger(double d) noexcept;

}  // namespace scrivel
