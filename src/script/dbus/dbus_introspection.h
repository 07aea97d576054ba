#pragma once
// What an object's introspection data declares: its interfaces with their methods
// (argument signatures), properties (type and access) and signals.

#include <QString>
#include <QStringList>
#include <vector>

namespace scrivel::dbus {

struct TDBusMember {
  enum class Kind { Method, Property, Signal };
  Kind kind;
  QString interface;
  QString name;
  QStringList in;     // method argument signatures, in order
  QStringList out;    // method result signatures
  QString type;       // property type
  bool readable = false;
  bool writable = false;
};

// Every member of every interface in `xml`, in document order.
std::vector<TDBusMember> ParseIntrospection(const QString& xml);

}  // namespace scrivel::dbus
