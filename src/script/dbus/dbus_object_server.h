#pragma once
// TDBusObjectServer: one object of a bus service as an automation server. Its methods and
// properties are those its introspection data declares; its signals are its events.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <vector>

#include "script/automation/automation_server.h"
#include "script/dbus/dbus_address.h"
#include "script/dbus/dbus_introspection.h"

namespace scrivel::dbus {

class TDBusObjectServer : public automation::TServer {
 public:
  // Empty when the bus cannot be reached or the object does not answer introspection.
  static automation::TServerRef Create(const TDBusAddress& address);

  bool FindMember(std::string_view name, std::int32_t& id) override;
  bool Invoke(std::int32_t id, automation::TInvokeKind kind, std::span<const automation::TVariant> args,
              automation::TVariant& result) override;
  std::unique_ptr<automation::TEventConnection> Connect(automation::TEventSink& sink) override;

  // Calls taking longer than this fail.
  static constexpr int kTimeoutMs = 25000;

 private:
  TDBusObjectServer(QDBusConnection connection, TDBusAddress address, std::vector<TDBusMember> members);
  bool CallMethod(const TDBusMember& m, std::span<const automation::TVariant> args, automation::TVariant& result);
  bool ReadProperty(const TDBusMember& m, automation::TVariant& result);
  bool WriteProperty(const TDBusMember& m, std::span<const automation::TVariant> args);
  // A call on this object; false on any error reply.
  bool Call(const QString& interface, const QString& method, const QVariantList& args, QDBusMessage& reply);

  QDBusConnection connection_;
  TDBusAddress address_;
  QString service_, path_;
  std::vector<TDBusMember> members_;  // methods, properties and signals
};

// Receives the signals of one object for one sink.
class TDBusSignalReceiver : public QObject {
  Q_OBJECT
 public:
  explicit TDBusSignalReceiver(automation::TEventSink& sink) : sink_(sink) {}

 public slots:
  void Deliver(const QDBusMessage& message);

 private:
  automation::TEventSink& sink_;
};

}  // namespace scrivel::dbus
