#pragma once
// The Qt side of script-built dialogs: our own VCL-like classes on Qt widgets. Each class
// declares the VCL property names through Qt's meta-object system (Q_PROPERTY), its VCL
// class name as the class info "VclClass", and its events as signals named On<Event>
// taking one TVclEvent*. The script bridge finds all three by reflection, so no wrapper
// keeps a table of names of its own.

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QWidget>

namespace scrivel::gui::vcl {

// The arguments of one event after the sender. `writeBack` marks the argument the handler
// may change (a key code, a close action); the raiser reads it back after the signal.
struct TVclEvent {
  QVariantList args;
  int writeBack = -1;
};

// What an object tells the script wrapper that stands for it.
class TVclLink {
 public:
  virtual void AdapterGone() = 0;

 protected:
  ~TVclLink() = default;
};

class TVclPersistent : public QObject {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TPersistent")
 public:
  explicit TVclPersistent(QObject* parent = nullptr) : QObject(parent) {}
  ~TVclPersistent() override;

  // The VCL class name of the most derived class ("TButton").
  QString vclClassName() const;
  void setLink(TVclLink* link) { link_ = link; }
  TVclLink* link() const { return link_; }
  // Copies every writable property of `source`, an object of the same class.
  virtual bool assign(TVclPersistent* source);

 private:
  TVclLink* link_ = nullptr;
};

class TVclComponent : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TComponent")
  Q_PROPERTY(QString Name READ objectName WRITE setObjectName)
  Q_PROPERTY(int Tag READ tag WRITE setTag)
 public:
  using TVclPersistent::TVclPersistent;
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }

  // The object that holds it in the Qt tree: the parent's widget for a control, the
  // owning component or form for the others.
  virtual QObject* holder() const { return parent(); }
  // Places a new component on `owner`; controls override it to take a parent.
  virtual void placeOn(class TVclWinControl* owner);
  // The form (or other top component) that owns it; none for a top component.
  TVclComponent* owner() const;
  // The components it owns, depth first in creation order (a form owns everything on it).
  QList<TVclComponent*> components() const;
  // Frees what it stands for (for a control: its widget).
  virtual void release() { deleteLater(); }

 private:
  int tag_ = 0;
};

// Raises an event without arguments.
template <class C>
void raiseEvent(C* object, void (C::*signal)(TVclEvent*)) {
  TVclEvent e;
  emit(object->*signal)(&e);
}

// The component that stands for a Qt object: the object itself or its control's adapter.
TVclComponent* componentOf(QObject* object);

}  // namespace scrivel::gui::vcl
