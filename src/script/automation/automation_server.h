#pragma once
// The automation layer: late-bound objects created by a programmatic identifier and driven
// by name. A server object answers name lookups with member identifiers, invokes members
// as method, property read or property write, may hand out an enumeration of its items
// and may report events. Values cross as TVariant. Nothing here knows Qt or D-Bus: the
// backends register factories (server_registry.h).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "script/core/value.h"

namespace scrivel::automation {

class TServer;

// An owning reference to a server object (servers are shared by reference count).
class TServerRef {
 public:
  TServerRef() = default;
  TServerRef(TServer* server);  // takes a reference
  TServerRef(const TServerRef& other) : TServerRef(other.server_) {}
  TServerRef(TServerRef&& other) noexcept : server_(other.server_) { other.server_ = nullptr; }
  TServerRef& operator=(TServerRef other) noexcept {
    std::swap(server_, other.server_);
    return *this;
  }
  ~TServerRef();
  TServer* get() const noexcept { return server_; }
  TServer* operator->() const noexcept { return server_; }
  explicit operator bool() const noexcept { return server_ != nullptr; }

 private:
  TServer* server_ = nullptr;
};

// A value crossing the boundary. Strings are code-page bytes; dates are milliseconds
// since 1970-01-01 UTC.
struct TVariant {
  enum class Kind : std::uint8_t { Empty, Null, Integer, Double, String, Bool, Date, Dispatch, Other };
  Kind kind = Kind::Empty;
  std::int32_t integer = 0;
  double number = 0;  // Double and Date
  bool boolean = false;
  std::string text;
  TServerRef dispatch;

  static TVariant Null() { return Make(Kind::Null); }
  static TVariant Integer(std::int32_t i) { TVariant v = Make(Kind::Integer); v.integer = i; return v; }
  static TVariant Double(double d) { TVariant v = Make(Kind::Double); v.number = d; return v; }
  static TVariant Date(double ms) { TVariant v = Make(Kind::Date); v.number = ms; return v; }
  static TVariant Bool(bool b) { TVariant v = Make(Kind::Bool); v.boolean = b; return v; }
  static TVariant String(std::string s) { TVariant v = Make(Kind::String); v.text = std::move(s); return v; }
  static TVariant Dispatch(TServerRef d) { TVariant v = Make(Kind::Dispatch); v.dispatch = std::move(d); return v; }
  // A whole number: an integer when it fits 32 bits, otherwise a double.
  static TVariant Whole(std::int64_t n);

  bool IsEmpty() const noexcept { return kind == Kind::Empty; }
  // Loose readings for servers: numbers from numeric texts, texts of numbers.
  std::int64_t AsInteger() const;
  double AsNumber() const;
  bool AsBool() const;
  std::string AsText() const;

 private:
  static TVariant Make(Kind k) { TVariant v; v.kind = k; return v; }
};

using TVariantList = std::vector<TVariant>;

enum class TInvokeKind : std::uint8_t { Method, PropertyGet, MethodOrGet, PropertyPut };

// The items of a collection, one at a time.
class TEnumeration {
 public:
  virtual ~TEnumeration() = default;
  // The next item; false at the end.
  virtual bool Next(TVariant& item) = 0;
  virtual void Reset() = 0;
};

// Where a server delivers its events: the event name and its arguments in script order.
class TEventSink {
 public:
  virtual ~TEventSink() = default;
  virtual void OnEvent(std::string_view name, const TVariantList& args) = 0;
};

// An event subscription; destroying it unsubscribes.
class TEventConnection {
 public:
  virtual ~TEventConnection() = default;
};

class TServer : public TJDispatch {
 public:
  // The reserved identifier of the default member (element access on the object).
  static constexpr std::int32_t kDefaultMember = 0;

  // The identifier of a member name (letter case ignored by the built-in servers); false
  // when the server has none of that name.
  virtual bool FindMember(std::string_view name, std::int32_t& id) = 0;
  // Arguments in script order. False when the member does not take this kind of call or
  // the call failed.
  virtual bool Invoke(std::int32_t id, TInvokeKind kind, std::span<const TVariant> args, TVariant& result) = 0;
  // The enumeration of a collection; null for an object that is none.
  virtual std::unique_ptr<TEnumeration> Enumerate() { return nullptr; }
  // Subscribes `sink` to the server's events; null when the server has none. The sink
  // outlives the connection.
  virtual std::unique_ptr<TEventConnection> Connect(TEventSink& sink) { return nullptr; }
};

}  // namespace scrivel::automation
