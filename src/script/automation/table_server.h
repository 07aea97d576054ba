#pragma once
// TTableServer: the base of the built-in servers. A class lists its members once in a
// static table (name, method or property, handler); identifiers are table positions,
// names are matched without regard to letter case, as scripts written for the desktop
// script host expect.

#include <span>
#include <string_view>
#include <vector>

#include "script/automation/automation_server.h"

namespace scrivel::automation {

// What a member handler sees of one invocation.
struct TServerCall {
  TInvokeKind kind;
  std::span<const TVariant> args;
  TVariant& result;

  bool IsPut() const noexcept { return kind == TInvokeKind::PropertyPut; }
  std::size_t Count() const noexcept { return args.size(); }
  // Argument i, empty when missing.
  const TVariant& Arg(std::size_t i) const;
  bool Has(std::size_t i) const noexcept { return i < args.size() && !args[i].IsEmpty(); }
  std::string Text(std::size_t i) const { return Arg(i).AsText(); }
  std::int64_t Integer(std::size_t i, std::int64_t fallback = 0) const { return Has(i) ? Arg(i).AsInteger() : fallback; }
  bool Flag(std::size_t i, bool fallback) const { return Has(i) ? Arg(i).AsBool() : fallback; }
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) noexcept;

template <class T>
class TTableServer : public TServer {
 public:
  enum class Style : std::uint8_t {
    Method,    // called; a property read of it fails, so scripts get a function
    Property,  // read (with or without arguments), written when the handler accepts puts
  };
  using Handler = bool (T::*)(TServerCall& call);
  struct Member {
    std::string_view name;
    Style style;
    Handler handler;
  };
  // `defaultMember`: the position of the member that element access invokes, or -1.
  struct Table {
    std::vector<Member> members;
    int defaultMember = -1;
  };

  bool FindMember(std::string_view name, std::int32_t& id) override {
    const auto& members = T::MemberTable().members;
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (EqualsIgnoringCase(members[i].name, name)) {
        id = static_cast<std::int32_t>(i + 1);
        return true;
      }
    }
    return false;
  }

  bool Invoke(std::int32_t id, TInvokeKind kind, std::span<const TVariant> args, TVariant& result) override {
    const Table& table = T::MemberTable();
    const std::int32_t index = id == kDefaultMember ? table.defaultMember : id - 1;
    if (index < 0 || index >= static_cast<std::int32_t>(table.members.size())) return false;
    const Member& m = table.members[static_cast<std::size_t>(index)];
    if (m.style == Style::Method && (kind == TInvokeKind::PropertyGet || kind == TInvokeKind::PropertyPut)) return false;
    TServerCall call{kind, args, result};
    return (static_cast<T*>(this)->*m.handler)(call);
  }
};

}  // namespace scrivel::automation
