#pragma once
// The bridge between script values and the declared properties of the Qt side: which
// names a class declares (its bridged names), and the conversions both ways.

#include <QMetaProperty>
#include <QVariant>

#include <string>
#include <vector>

#include "script/core/value.h"

namespace scrivel {
class TJBaseEngine;
}

namespace scrivel::gui::vcl {

// The declared properties of one Qt class, looked up by name with letter case ignored
// (as VCL property names are). Made once per class.
class TBridgedNames {
 public:
  static const TBridgedNames& Of(const QMetaObject* meta);
  // The property index, -1 when the class declares no such name.
  int Find(std::string_view name) const;
  const std::vector<TJString>& Names() const { return names_; }
  // The events (signals On<Name>) by signal index, as script names ("onClick").
  const std::vector<std::pair<int, TJString>>& Events() const { return events_; }
  const TJString* EventName(int signalIndex) const;

 private:
  explicit TBridgedNames(const QMetaObject* meta);
  std::vector<TJString> names_;
  std::vector<int> indexes_;
  std::vector<std::string> folded_;
  std::vector<std::pair<int, TJString>> events_;
};

// A property value as a script value (objects through the caster).
TJValue FromVariant(const QVariant& value, const QMetaProperty* property, TJBaseEngine* engine);
// A script value for a property; false when it does not fit (an unknown member name).
bool ToVariant(const TJValue& value, const QMetaProperty& property, QVariant& out);
// The VCL class name of a Qt class ("TButton"), and the script class name ("VCLButton").
QString VclClassName(const QMetaObject* meta);
std::string ScriptClassName(const QMetaObject* meta);

}  // namespace scrivel::gui::vcl
