/*
 * Connects script values with Qt's reflection data. TBridgedNames indexes a class's properties and
 * event signals once and is then shared through Of; a property found by its name is converted with
 * FromVariant when read and ToVariant when written. Both conversions try flags, enumerations and
 * object pointers before the plain types, and objects become script values through the caster.
 */
#include "script/gui/vcl/vcl_bridge.h"

#include <QHash>
#include <QMetaClassInfo>

#include <algorithm>
#include <memory>

#include "script/core/object.h"
#include "script/gui/qt_text.h"
#include "script/gui/vcl/vcl_caster.h"
#include "script/gui/vcl/vcl_component.h"
#include "script/gui/vcl/vcl_wrapper.h"

namespace scrivel::gui::vcl {
namespace {

// Goes through unsigned char because std::tolower is undefined for negative values; folding byte
// by byte is enough for ASCII property names.
std::string fold(std::string_view name) {
  std::string out(name);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Set members as the script writes them: "[a, b]", "a,b" or "a|b".
QByteArray setKeys(const std::string& text) {
  QByteArray keys;
  std::string item;
  // Skips empty items, so "[a,,b]" gives "a|b" and "[]" an empty array. The bar is the separator
  // QMetaEnum::keysToValue expects.
  auto flush = [&] {
    if (item.empty()) return;
    if (!keys.isEmpty()) keys += '|';
    keys += QByteArray::fromStdString(item);
    item.clear();
  };
  for (char c : text) {
    if (c == '[' || c == ']' || c == ' ') continue;
    if (c == ',' || c == '|') flush(); else item += c;
  }
  flush();
  return keys;
}

// The enumeration value of a member name, letter case ignored.
bool enumValue(const QMetaEnum& e, const std::string& name, int& out) {
  for (int i = 0; i < e.keyCount(); ++i) {
    if (qstricmp(e.key(i), name.c_str()) == 0) {
      out = e.value(i);
      return true;
    }
  }
  return false;
}

}  // namespace

TBridgedNames::TBridgedNames(const QMetaObject* meta) {
  // Starts after QObject's own properties, so objectName is not offered to scripts.
  for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    QMetaProperty p = meta->property(i);
    // The lookup begins at the most derived class. If a base declares Text at 5 and a subclass
    // again at 9, index 5 looks up 9 and is skipped, so each name enters once.
    if (meta->indexOfProperty(p.name()) != i) continue;  // declared again below
    names_.emplace_back(std::string_view(p.name()));
    indexes_.push_back(i);
    folded_.push_back(fold(p.name()));
  }
  for (int i = 0; i < meta->methodCount(); ++i) {
    QMetaMethod m = meta->method(i);
    QByteArray name = m.name();
    // Only one-parameter signals named On... count as events; "OnMoved" loses two letters and
    // becomes "onMoved".
    if (m.methodType() != QMetaMethod::Signal || !name.startsWith("On") || m.parameterCount() != 1) continue;
    events_.emplace_back(m.methodIndex(), TJString("on" + name.mid(2).toStdString()));
  }
}

// Entries are never removed and sit behind a pointer, so the returned reference stays valid while
// the hash grows. The map has no lock, so calls belong on one thread.
const TBridgedNames& TBridgedNames::Of(const QMetaObject* meta) {
  static QHash<const QMetaObject*, std::shared_ptr<TBridgedNames>> known;
  std::shared_ptr<TBridgedNames>& names = known[meta];
  if (!names) names.reset(new TBridgedNames(meta));
  return *names;
}

int TBridgedNames::Find(std::string_view name) const {
  for (std::size_t i = 0; i < folded_.size(); ++i) {
    const std::string& f = folded_[i];
    // The size test must come first: std::equal gets only the start of name and would read past a
    // shorter one.
    if (f.size() == name.size() &&
        std::equal(f.begin(), f.end(), name.begin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
      return indexes_[i];
    }
  }
  return -1;
}

const TJString* TBridgedNames::EventName(int signalIndex) const {
  for (const auto& [index, name] : events_) {
    if (index == signalIndex) return &name;
  }
  return nullptr;
}

TJValue FromVariant(const QVariant& value, const QMetaProperty* property, TJBaseEngine* engine) {
  // Flags are tested before enumerations because isEnumType is true for them as well. A value of
  // "a|b" reaches the script as "a,b".
  if (property && property->isFlagType()) {
    QByteArray keys = property->enumerator().valueToKeys(value.toInt());
    return TJValue::String(TJString(keys.replace('|', ',').toStdString()));
  }
  if (property && property->isEnumType()) {
    const char* key = property->enumerator().valueToKey(value.toInt());
    // A number that matches no declared member is passed on as a number instead of being lost.
    return key ? TJValue::String(TJString(key)) : TJValue::Integer(value.toInt());
  }
  const QMetaType type = value.metaType();
  if (type.flags() & QMetaType::PointerToQObject) {
    TJObject* wrapper = CastObject(value.value<QObject*>(), engine);
    return wrapper ? TJValue::Object(wrapper) : TJValue::Null();
  }
  switch (type.id()) {
    case QMetaType::Bool: return TJValue::Bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::Char: return TJValue::Integer(value.toInt());
    // Wide integers become doubles, which are exact up to 2 to the power 53.
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return TJValue::Double(value.toDouble());
    case QMetaType::QPoint: return TJValue::String(TJString(std::to_string(value.toPoint().x()) + "," + std::to_string(value.toPoint().y())));
    case QMetaType::UnknownType: return TJValue();
    default: return TJValue::String(TJString(fromQt(value.toString())));
  }
}

bool ToVariant(const TJValue& value, const QMetaProperty& property, QVariant& out) {
  if (property.isFlagType()) {
    bool ok = true;
    int bits = value.IsNumeric() ? value.ToInteger() : property.enumerator().keysToValue(setKeys(value.ToString().Std()), &ok);
    // keysToValue fails as a whole on one unknown or differently cased name, so the members are
    // then matched singly.
    if (!ok) {
      // Unknown members are left out, as sets of other kinds do.
      bits = 0;
      for (const QByteArray& key : setKeys(value.ToString().Std()).split('|')) {
        int v = 0;
        if (enumValue(property.enumerator(), key.toStdString(), v)) bits |= v;
      }
    }
    // The variant copies its value out of this int, so the flag type must be int-sized.
    out = QVariant(property.metaType(), &bits);
    return true;
  }
  if (property.isEnumType()) {
    int v = 0;
    if (value.IsNumeric()) {
      v = value.ToInteger();
      // Unlike flags, an enumeration refuses a number that is not a declared member.
      if (!property.enumerator().valueToKey(v)) return false;
    } else if (!enumValue(property.enumerator(), value.ToString().Std(), v)) {
      return false;
    }
    out = QVariant(property.metaType(), &v);
    return true;
  }
  const QMetaType type = property.metaType();
  if (type.flags() & QMetaType::PointerToQObject) {
    QObject* object = nullptr;
    // Null and undefined skip the checks and store a null pointer, which clears the property.
    if (!value.IsNull() && !value.IsUndefined()) {
      auto* wrapper = value.IsObject() ? dynamic_cast<TJVCLPersistent*>(value.ObjectValue()) : nullptr;
      if (!wrapper || !wrapper->Attached()) return false;
      object = wrapper->Attached();
      // Without this test the variant would hold a pointer typed as a class the object does not
      // belong to.
      if (!object->metaObject()->inherits(type.metaObject())) return false;
    }
    out = QVariant(type, &object);
    return true;
  }
  switch (type.id()) {
    case QMetaType::Bool: out = value.ToBoolean(); return true;
    case QMetaType::Int: out = value.ToInteger(); return true;
    case QMetaType::Double: out = value.ToNumber(); return true;
    case QMetaType::QString: out = toQt(value.ToString().View()); return true;
    default: return false;
  }
}

QString VclClassName(const QMetaObject* meta) {
  // The search climbs to base classes, so a class without its own entry answers with its nearest
  // ancestor's name.
  int index = meta->indexOfClassInfo("VclClass");
  return index < 0 ? QString() : QString::fromLatin1(meta->classInfo(index).value());
}

std::string ScriptClassName(const QMetaObject* meta) {
  QString name = VclClassName(meta);
  if (name == QLatin1String("TPersistent")) return "VCL";
  // Drops the leading T: "TButton" gives "VCLButton".
  return "VCL" + name.mid(1).toStdString();
}

}  // namespace scrivel::gui::vcl
