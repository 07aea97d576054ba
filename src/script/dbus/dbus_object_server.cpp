/*
 * Presents one bus object to scripts. Create introspects the object and settles which members
 * count and in which order; FindMember turns a name into an id, and Invoke turns the id back into
 * a method call or a property access. Both rely on `members_` staying as the constructor received
 * it, because an id is a position in it plus one. Calls block until the reply or the timeout,
 * while signals arrive through a receiver that lives as long as the connection Connect returns.
 */
#include "script/dbus/dbus_object_server.h"

#include <QDBusVariant>

#include "script/automation/collection_server.h"
#include "script/automation/table_server.h"
#include "script/core/code_page.h"
#include "script/dbus/dbus_values.h"

namespace scrivel::dbus {

using automation::TInvokeKind;
using automation::TServerRef;
using automation::TVariant;
using automation::TVariantList;

namespace {

// For address parts, which are UTF-8 already; names and text from scripts go through the code page
// instead.
QString Utf8(const std::string& s) { return QString::fromStdString(s); }

// Subscribes on construction and unsubscribes on destruction. The destructor repeats the arguments
// of the constructor's connect calls, since a subscription is found again by them, and the
// receiver is still alive then because members are destroyed after the destructor's body.
class TSignalConnection : public automation::TEventConnection {
 public:
  TSignalConnection(QDBusConnection connection, QString service, QString path, std::vector<TDBusMember> signalList,
                    std::unique_ptr<TDBusSignalReceiver> receiver)
      : connection_(std::move(connection)),
        service_(std::move(service)),
        path_(std::move(path)),
        signals_(std::move(signalList)),
        receiver_(std::move(receiver)) {
    // A slot taking the whole QDBusMessage accepts any argument list, so one slot serves every
    // signal.
    for (const TDBusMember& s : signals_)
      connection_.connect(service_, path_, s.interface, s.name, receiver_.get(), SLOT(Deliver(QDBusMessage)));
  }
  ~TSignalConnection() override {
    for (const TDBusMember& s : signals_)
      connection_.disconnect(service_, path_, s.interface, s.name, receiver_.get(), SLOT(Deliver(QDBusMessage)));
  }

 private:
  QDBusConnection connection_;
  QString service_, path_;
  std::vector<TDBusMember> signals_;
  std::unique_ptr<TDBusSignalReceiver> receiver_;
};

}  // namespace

// The sink learns which signal came from the message's member name alone; the interface is not
// passed on.
void TDBusSignalReceiver::Deliver(const QDBusMessage& message) {
  TVariantList args;
  for (const QVariant& a : message.arguments()) args.push_back(FromDBus(a));
  sink_.OnEvent(codepage::fromUtf8(message.member().toStdString()), args);
}

TServerRef TDBusObjectServer::Create(const TDBusAddress& address) {
  QDBusConnection connection =
      address.bus == TDBusAddress::Bus::System ? QDBusConnection::systemBus() : QDBusConnection::sessionBus();
  if (!connection.isConnected()) return {};
  QDBusMessage call = QDBusMessage::createMethodCall(Utf8(address.service), Utf8(address.path),
                                                     "org.freedesktop.DBus.Introspectable", "Introspect");
  const QDBusMessage reply = connection.call(call, QDBus::Block, kTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
  std::vector<TDBusMember> members = ParseIntrospection(reply.arguments().first().toString());
  // Without an interface this is the service name, which then only decides the order: its members
  // move to the front, and both groups keep their document order. With an interface it is the
  // filter itself.
  const QString wanted = Utf8(address.interface.empty() ? address.service : address.interface);
  // Asked for no interface, the object's own ones: not those every object has
  // (org.freedesktop.DBus.Properties, .Introspectable, .Peer).
  std::erase_if(members, [&](const TDBusMember& m) {
    // The trailing dot matters: org.freedesktop.DBus.Peer is dropped, while the interface
    // org.freedesktop.DBus, the message bus's own, stays.
    return address.interface.empty() ? m.interface.startsWith(u"org.freedesktop.DBus.") : m.interface != wanted;
  });
  // Names are searched in the interface named like the service first.
  std::stable_partition(members.begin(), members.end(), [&](const TDBusMember& m) { return m.interface == wanted; });
  if (members.empty()) return {};
  return TServerRef(new TDBusObjectServer(connection, address, std::move(members)));
}

TDBusObjectServer::TDBusObjectServer(QDBusConnection connection, TDBusAddress address, std::vector<TDBusMember> members)
    : connection_(std::move(connection)),
      address_(std::move(address)),
      service_(Utf8(address_.service)),
      path_(Utf8(address_.path)),
      members_(std::move(members)) {}

// The id is the position plus one, counted over the signals too: a method after one signal has id
// 2. When several interfaces share a name, the first in the order set by Create wins.
bool TDBusObjectServer::FindMember(std::string_view name, std::int32_t& id) {
  const QString wanted = QString::fromStdString(codepage::toUtf8(name));
  // An exact name first; letter case matters on the bus, but scripts may not know it.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < members_.size(); ++i) {
      const TDBusMember& m = members_[i];
      if (m.kind == TDBusMember::Kind::Signal) continue;
      // A full exact pass comes first, so "state" finds a later "state" before an earlier "State".
      if (pass == 0 ? m.name == wanted : m.name.compare(wanted, Qt::CaseInsensitive) == 0) {
        id = static_cast<std::int32_t>(i + 1);
        return true;
      }
    }
  }
  return false;
}

// Fails on an id out of range, on a method used as a property, and on a signal, which can only be
// received.
bool TDBusObjectServer::Invoke(std::int32_t id, TInvokeKind kind, std::span<const TVariant> args, TVariant& result) {
  if (id < 1 || id > static_cast<std::int32_t>(members_.size())) return false;
  const TDBusMember& m = members_[static_cast<std::size_t>(id - 1)];
  if (m.kind == TDBusMember::Kind::Method) {
    if (kind == TInvokeKind::PropertyGet || kind == TInvokeKind::PropertyPut) return false;
    return CallMethod(m, args, result);
  }
  if (m.kind != TDBusMember::Kind::Property) return false;
  if (kind == TInvokeKind::PropertyPut) return WriteProperty(m, args);
  if (!ReadProperty(m, result)) return false;
  // An array property read with an index answers for its item.
  if (args.empty()) return true;
  // Taken out of `result` first, because the call below writes the item there. A property that is
  // no collection cannot be indexed, and the read fails.
  const TServerRef collection = result.kind == TVariant::Kind::Dispatch ? result.dispatch : TServerRef();
  return collection && collection->Invoke(kDefaultMember, TInvokeKind::MethodOrGet, args, result);
}

// `reply` is overwritten in either case; on failure it holds the error message rather than
// results.
bool TDBusObjectServer::Call(const QString& interface, const QString& method, const QVariantList& args,
                             QDBusMessage& reply) {
  QDBusMessage call = QDBusMessage::createMethodCall(service_, path_, interface, method);
  call.setArguments(args);
  reply = connection_.call(call, QDBus::Block, kTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

// Missing arguments are sent as the empty value of their type.
bool TDBusObjectServer::CallMethod(const TDBusMember& m, std::span<const TVariant> args, TVariant& result) {
  // Extra arguments are refused, not dropped.
  if (args.size() > static_cast<std::size_t>(m.in.size())) return false;
  QVariantList in;
  for (qsizetype i = 0; i < m.in.size(); ++i) {
    QVariant v;
    const std::size_t k = static_cast<std::size_t>(i);
    // With inputs "s" and "i" and one argument given, the second is converted from an empty
    // TVariant. One failed conversion ends the call before anything is sent.
    if (!ToDBus(k < args.size() ? args[k] : TVariant(), m.in[i], v)) return false;
    in << v;
  }
  QDBusMessage reply;
  if (!Call(m.interface, m.name, in, reply)) return false;
  const QVariantList out = reply.arguments();
  // No result gives an empty value, one gives the value itself, and several give a collection in
  // the order of the reply.
  if (out.isEmpty()) {
    result = TVariant();
  } else if (out.size() == 1) {
    result = FromDBus(out.first());
  } else {
    TVariantList items;
    for (const QVariant& v : out) items.push_back(FromDBus(v));
    result = TVariant::Dispatch(TServerRef(new automation::TCollectionServer(std::move(items))));
  }
  return true;
}

// The call goes to the standard Properties interface, and the property's own interface travels as
// an argument. A write-only property fails without a bus call.
bool TDBusObjectServer::ReadProperty(const TDBusMember& m, TVariant& result) {
  QDBusMessage reply;
  if (!m.readable || !Call("org.freedesktop.DBus.Properties", "Get", {m.interface, m.name}, reply)) return false;
  if (reply.arguments().isEmpty()) return false;
  // Get answers with a variant, which FromDBus unwraps.
  result = FromDBus(reply.arguments().first());
  return true;
}

bool TDBusObjectServer::WriteProperty(const TDBusMember& m, std::span<const TVariant> args) {
  QVariant v;
  // The value is converted to the property's declared type before it is wrapped, as Set takes a
  // variant and the service would otherwise see whatever type the script happened to use.
  if (!m.writable || args.size() != 1 || !ToDBus(args[0], m.type, v)) return false;
  QDBusMessage reply;
  return Call("org.freedesktop.DBus.Properties", "Set", {m.interface, m.name, QVariant::fromValue(QDBusVariant(v))},
              reply);
}

// The connection gets copies of the signal entries, but the receiver keeps a reference to `sink`,
// which must therefore outlive the returned connection. Null when the object declares no signals.
std::unique_ptr<automation::TEventConnection> TDBusObjectServer::Connect(automation::TEventSink& sink) {
  std::vector<TDBusMember> signalList;
  for (const TDBusMember& m : members_)
    if (m.kind == TDBusMember::Kind::Signal) signalList.push_back(m);
  if (signalList.empty()) return nullptr;
  return std::make_unique<TSignalConnection>(connection_, service_, path_, std::move(signalList),
                                             std::make_unique<TDBusSignalReceiver>(sink));
}

}  // namespace scrivel::dbus
