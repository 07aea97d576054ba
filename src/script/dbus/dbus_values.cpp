/*
 * Converts values between scripts and QtDBus. FromDBus goes by the type a value arrives with and
 * calls itself for whatever is nested; arrays, structures and maps all become collections. ToDBus
 * goes by the signature the receiver declares, and falls back on Natural where the signature is a
 * variant and so leaves the type open. Text changes between the script code page and UTF-8 on the
 * way, while byte arrays pass unchanged.
 */
#include "script/dbus/dbus_values.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusSignature>
#include <QDBusVariant>
#include <QStringList>

#include "script/automation/collection_server.h"
#include "script/core/code_page.h"

namespace scrivel::dbus {

using automation::TCollectionServer;
using automation::TServerRef;
using automation::TVariant;
using automation::TVariantList;

namespace {

// Text and FromText are inverse steps: code page text on the script side, UTF-8 on the Qt side.
TVariant Text(const QString& s) { return TVariant::String(codepage::fromUtf8(s.toStdString())); }
QString FromText(const std::string& s) { return QString::fromStdString(codepage::toUtf8(s)); }

// Without keys the items are known by position only; with them, key i names item i.
TVariant Collection(TVariantList items, std::vector<std::string> keys = {}) {
  return TVariant::Dispatch(TServerRef(new TCollectionServer(std::move(items), std::move(keys))));
}

// Reading moves a cursor through the argument, so every begin needs its matching end, and elements
// must be read in wire order. A nested container comes out of asVariant as another QDBusArgument,
// which FromDBus sends back here.
TVariant FromArgument(const QDBusArgument& arg) {
  TVariantList items;
  std::vector<std::string> keys;
  switch (arg.currentType()) {
    case QDBusArgument::ArrayType:
      arg.beginArray();
      while (!arg.atEnd()) items.push_back(FromDBus(arg.asVariant()));
      arg.endArray();
      return Collection(std::move(items));
    case QDBusArgument::StructureType:
      arg.beginStructure();
      while (!arg.atEnd()) items.push_back(FromDBus(arg.asVariant()));
      arg.endStructure();
      return Collection(std::move(items));
    case QDBusArgument::MapType:
      arg.beginMap();
      while (!arg.atEnd()) {
        arg.beginMapEntry();
        // The key precedes its value on the wire. Keys of other types become text, so the integer
        // key 5 is "5".
        keys.push_back(FromDBus(arg.asVariant()).AsText());
        items.push_back(FromDBus(arg.asVariant()));
        arg.endMapEntry();
      }
      arg.endMap();
      return Collection(std::move(items), std::move(keys));
    default: return FromDBus(arg.asVariant());
  }
}

// Null for plain values and also for server objects of another class, whose items cannot be listed
// here.
const TCollectionServer* CollectionOf(const TVariant& v) {
  return v.kind == TVariant::Kind::Dispatch ? dynamic_cast<const TCollectionServer*>(v.dispatch.get()) : nullptr;
}

// The value as D-Bus would carry it without a declared type (inside a variant).
QVariant Natural(const TVariant& v) {
  using Kind = TVariant::Kind;
  // The C++ type put into the QVariant decides the wire type. A date goes as its bare number.
  switch (v.kind) {
    case Kind::Integer: return v.integer;
    case Kind::Double:
    case Kind::Date: return v.number;
    case Kind::Bool: return v.boolean;
    case Kind::String: return FromText(v.text);
    case Kind::Dispatch:
      if (const TCollectionServer* c = CollectionOf(v)) {
        QVariantList list;
        // Items convert one by one, so a list may mix types and nest; keys are not carried over.
        for (const TVariant& item : c->Items()) list << Natural(item);
        return list;
      }
      return QString();
    // D-Bus has no null, so an empty value is sent as an empty string.
    default: return QString();
  }
}

// A value that is no collection gives an empty list, not a list of one.
template <class T, class F>
QList<T> ListOf(const TVariant& v, F convert) {
  QList<T> out;
  if (const TCollectionServer* c = CollectionOf(v))
    for (const TVariant& item : c->Items()) out << convert(item);
  return out;
}

}  // namespace

// The QtDBus types are compared with ifs because their ids are assigned at run time and cannot be
// case labels.
TVariant FromDBus(const QVariant& value) {
  const int type = value.userType();
  if (type == qMetaTypeId<QDBusArgument>()) return FromArgument(value.value<QDBusArgument>());
  // Calls itself, so a variant inside a variant is unwrapped to the innermost value.
  if (type == qMetaTypeId<QDBusVariant>()) return FromDBus(value.value<QDBusVariant>().variant());
  if (type == qMetaTypeId<QDBusObjectPath>()) return Text(value.value<QDBusObjectPath>().path());
  if (type == qMetaTypeId<QDBusSignature>()) return Text(value.value<QDBusSignature>().signature());
  switch (type) {
    case QMetaType::Bool: return TVariant::Bool(value.toBool());
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int: return TVariant::Integer(value.toInt());
    case QMetaType::UInt:
    // An unsigned value can reach 4294967295, more than a signed 32-bit integer holds, so it is
    // read as 64 bits.
    case QMetaType::LongLong: return TVariant::Whole(value.toLongLong());
    // A double holds whole numbers exactly up to 2^53; larger ones may be rounded.
    case QMetaType::ULongLong: return TVariant::Double(static_cast<double>(value.toULongLong()));
    case QMetaType::Double: return TVariant::Double(value.toDouble());
    case QMetaType::QString: return Text(value.toString());
    case QMetaType::QByteArray: return TVariant::String(value.toByteArray().toStdString());
    case QMetaType::QStringList: {
      TVariantList items;
      for (const QString& s : value.toStringList()) items.push_back(Text(s));
      return Collection(std::move(items));
    }
    case QMetaType::QVariantList: {
      TVariantList items;
      for (const QVariant& item : value.toList()) items.push_back(FromDBus(item));
      return Collection(std::move(items));
    }
    case QMetaType::QVariantMap: {
      TVariantList items;
      std::vector<std::string> keys;
      const QVariantMap map = value.toMap();
      // QVariantMap iterates by key, so the items come out sorted by key.
      for (auto it = map.begin(); it != map.end(); ++it) {
        keys.push_back(codepage::fromUtf8(it.key().toStdString()));
        items.push_back(FromDBus(it.value()));
      }
      return Collection(std::move(items), std::move(keys));
    }
    default: return {};
  }
}

// False means the signature is not supported, and `out` is then left as it was. Each case builds
// the exact Qt type for its letter, because QtDBus derives the wire signature from that type: an
// int sent for 'u' would not match the method.
bool ToDBus(const TVariant& value, const QString& signature, QVariant& out) {
  if (signature.size() == 1) {
    switch (signature[0].toLatin1()) {
      case 'b': out = QVariant::fromValue(value.AsBool()); return true;
      case 'y': out = QVariant::fromValue(static_cast<uchar>(value.AsInteger())); return true;
      case 'n': out = QVariant::fromValue(static_cast<short>(value.AsInteger())); return true;
      case 'q': out = QVariant::fromValue(static_cast<ushort>(value.AsInteger())); return true;
      case 'i': out = QVariant::fromValue(static_cast<int>(value.AsInteger())); return true;
      case 'u': out = QVariant::fromValue(static_cast<uint>(value.AsInteger())); return true;
      case 'x': out = QVariant::fromValue(static_cast<qlonglong>(value.AsInteger())); return true;
      case 't': out = QVariant::fromValue(static_cast<qulonglong>(value.AsInteger())); return true;
      case 'd': out = QVariant::fromValue(value.AsNumber()); return true;
      case 's': out = FromText(value.AsText()); return true;
      case 'o': out = QVariant::fromValue(QDBusObjectPath(FromText(value.AsText()))); return true;
      case 'g': out = QVariant::fromValue(QDBusSignature(FromText(value.AsText()))); return true;
      case 'v': out = QVariant::fromValue(QDBusVariant(Natural(value))); return true;
      default: return false;
    }
  }
  if (signature == u"as") {
    out = QStringList(ListOf<QString>(value, [](const TVariant& v) { return FromText(v.AsText()); }));
    return true;
  }
  if (signature == u"ay") {
    // The bytes go out as they stand, without code page conversion, mirroring the QByteArray case
    // of FromDBus.
    out = QByteArray::fromStdString(value.AsText());
    return true;
  }
  if (signature == u"ai") {
    // QtDBus knows QList<int> and QList<double> as "ai" and "ad" without registration.
    out = QVariant::fromValue(ListOf<int>(value, [](const TVariant& v) { return static_cast<int>(v.AsInteger()); }));
    return true;
  }
  if (signature == u"ad") {
    out = QVariant::fromValue(ListOf<double>(value, [](const TVariant& v) { return v.AsNumber(); }));
    return true;
  }
  if (signature == u"a{sv}") {
    QVariantMap map;
    if (const TCollectionServer* c = CollectionOf(value)) {
      // Stops at the shorter list, so three items with two keys send two entries. When a key
      // repeats, the later item replaces the earlier.
      for (std::size_t i = 0; i < c->Items().size() && i < c->Keys().size(); ++i)
        map.insert(FromText(c->Keys()[i]), Natural(c->Items()[i]));
    }
    out = map;
    return true;
  }
  return false;
}

}  // namespace scrivel::dbus
