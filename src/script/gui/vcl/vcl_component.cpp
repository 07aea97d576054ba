/*
 * Copies properties between objects of one class and works out which component owns which.
 * Ownership is not stored but read from the Qt tree, where componentOf() maps a tree object to its
 * component. owner() walks up and components() walks down, and both treat a component without a
 * holder as a top one.
 */
#include "script/gui/vcl/vcl_component.h"

#include <QMetaClassInfo>
#include <QMetaProperty>

#include "script/gui/vcl/vcl_control.h"

namespace scrivel::gui::vcl {

TVclPersistent::~TVclPersistent() {
  // The derived parts are already destroyed here, so the link may use this object only as a
  // TVclPersistent.
  if (link_) link_->AdapterGone();
}

QString TVclPersistent::vclClassName() const {
  const QMetaObject* meta = metaObject();
  int index = meta->indexOfClassInfo("VclClass");
  return index < 0 ? QString() : QString::fromLatin1(meta->classInfo(index).value());
}

bool TVclPersistent::assign(TVclPersistent* source) {
  if (!source || source->metaObject() != metaObject()) return false;
  const QMetaObject* meta = metaObject();
  // Qt numbers inherited properties first, so this start skips QObject's objectName, which Name is
  // an alias of.
  for (int i = TVclPersistent::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    QMetaProperty p = meta->property(i);
    if (qstrcmp(p.name(), "Name") == 0) continue;
    if (p.isWritable() && p.isStored()) {
      p.write(this, p.read(source));
    } else if (p.metaType().flags() & QMetaType::PointerToQObject) {
      // A sub-object without a writable, stored property is copied by content, so each side keeps
      // its own.
      auto* mine = qobject_cast<TVclPersistent*>(p.read(this).value<QObject*>());
      auto* theirs = qobject_cast<TVclPersistent*>(p.read(source).value<QObject*>());
      if (mine && theirs) mine->assign(theirs);
    }
  }
  return true;
}

void TVclComponent::placeOn(TVclWinControl* owner) {
  if (owner) setParent(owner->clientWidget());
}

TVclComponent* TVclComponent::owner() const {
  for (QObject* o = holder(); o; o = o->parent()) {
    TVclComponent* c = componentOf(o);
    if (c && c != this && !c->holder()) return c;
  }
  return nullptr;
}

namespace {

void collect(QObject* object, const TVclComponent* self, QList<TVclComponent*>& out) {
  for (QObject* child : object->children()) {
    TVclComponent* c = componentOf(child);
    if (c == self) continue;
    if (c && !c->holder()) continue;  // a form of its own
    // A control is met twice: first as its widget, then as the adapter that is a child of that
    // widget. The check keeps one entry.
    if (c && !out.contains(c)) out.append(c);
    collect(child, self, out);
  }
}

}  // namespace

QList<TVclComponent*> TVclComponent::components() const {
  QList<TVclComponent*> out;
  if (holder()) return out;  // only top components (forms) own others
  auto* control = qobject_cast<const TVclControl*>(this);
  collect(control ? static_cast<QObject*>(control->widget()) : const_cast<TVclComponent*>(this), this, out);
  return out;
}

TVclComponent* componentOf(QObject* object) {
  if (auto* c = qobject_cast<TVclComponent*>(object)) return c;
  if (!object || !object->isWidgetType()) return nullptr;
  for (QObject* child : object->children()) {
    auto* control = qobject_cast<TVclControl*>(child);
    if (control && control->widget() == object) return control;
  }
  return nullptr;
}

}  // namespace scrivel::gui::vcl
