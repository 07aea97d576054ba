/*
 * Joins a script object to a Qt-side object. Script reads try the base object's members, then the
 * bridged Qt properties, then named sub-components. In the other direction, the relay turns
 * signals into Fire() calls, which convert the arguments and run the script's handler. Attach()
 * must succeed before the object can be used, since Object() fails without one. A handler's error
 * is stored in a slot shared by all wrappers and thrown again at the next RethrowPending(), which
 * Object() calls first.
 */
#include "script/gui/vcl/vcl_wrapper.h"

#include <QApplication>

#include <algorithm>
#include <exception>

#include "script/core/base_engine.h"
#include "script/gui/qt_text.h"
#include "script/gui/vcl/vcl_bridge.h"
#include "script/gui/vcl/vcl_caster.h"
#include "script/gui/vcl/vcl_control.h"

namespace scrivel::gui {
namespace {

// Holds the one handler error waiting to be thrown again; null means there is none.
std::exception_ptr& pendingError() {
  static std::exception_ptr pending;
  return pending;
}

// Puts a plain value into a script object, so that it can be read back after the handler has run.
// Whatever is neither Boolean nor string is boxed as a Number.
TJObject* box(TJBaseEngine* engine, const TJValue& value) {
  TJValueList args;
  args.Add(value);
  const char* kind = value.IsBool() ? "Boolean" : value.IsString() ? "String" : "Number";
  return engine->CreateObject(TJString(kind), &args);
}

// The type the argument had before the call decides the conversion, not what the script left in
// the box. Anything other than bool or QString is read as an integer.
QVariant unbox(TJObject* boxed, const QVariant& before) {
  TJValue v = boxed->ValueOf();
  switch (before.metaType().id()) {
    case QMetaType::Bool: return v.ToBoolean();
    case QMetaType::QString: return toQt(v.ToString().View());
    default: return v.ToInteger();
  }
}

}  // namespace

void TJVCLEventRelay::fire(vcl::TVclEvent* event) {
  // One slot serves all events, so the signal's index picks the name. sender() and
  // senderSignalIndex() are valid only while a signal is being delivered, so fire() must not be
  // called directly.
  const TJString* name = vcl::TBridgedNames::Of(sender()->metaObject()).EventName(senderSignalIndex());
  if (name) wrapper_->Fire(*name, event);
}

// ---- TJVCLPersistent

TJVCLPersistent::TJVCLPersistent(TJBaseEngine* engine, TJValueList*) : TJObject(engine) {
  SetClassName("VCL");
  SetTag(TJObjectTag::ComponentWrapper);
}

TJVCLPersistent::~TJVCLPersistent() {
  vcl::TVclPersistent* object = object_.data();
  if (!object) return;
  // The relay is disconnected and the link cleared before release(), so the object's teardown
  // finds no way back into this half-destroyed wrapper.
  if (relay_) QObject::disconnect(object, nullptr, relay_.get(), nullptr);
  object->setLink(nullptr);
  auto* component = qobject_cast<vcl::TVclComponent*>(object);
  // An object on a parent belongs to that parent, like the controls of a form.
  if (ownership_ == TJOwnership::Owned && component && !component->holder()) component->release();
}

const TJPropertyTable* TJVCLPersistent::Properties() const {
  static const TJPropertyTable table{prop::String<TJVCLPersistent>("VCLclassName", &TJVCLPersistent::VCLClassName)};
  return &table;
}

const TJMethodTable* TJVCLPersistent::Methods() const {
  static const TJMethodTable table{{{"assign", &TJVCLPersistent::DoAssign}}, TJObject::Methods()};
  return &table;
}

// Taken from the accepted class rather than the attached object, so it can be read with nothing
// attached.
std::string TJVCLPersistent::VCLClassName() const { return vcl::VclClassName(Accepts()).toStdString(); }

void TJVCLPersistent::Fail(const std::string& message) const { throwVclError(ClassName().Std(), message); }

void TJVCLPersistent::NeedArguments(TJValueList* args, std::size_t count) const {
  if (ArgCount(args) < count) Fail(kArgumentsError);
}

// Accepts 0 to count - 1; with a count of 0 each index fails.
int TJVCLPersistent::IndexArgument(TJValueList* args, qsizetype count) const {
  NeedArguments(args, 1);
  const int index = args->Get(0).ToInteger();
  if (index < 0 || index >= count) FailIndex(index);
  return index;
}

void TJVCLPersistent::FailIndex(int index) const { Fail("list index out of bounds (" + std::to_string(index) + ")"); }

void TJVCLPersistent::RethrowPending() {
  // The slot is emptied before the throw, so an error is raised just once.
  if (std::exception_ptr e = std::exchange(pendingError(), nullptr)) std::rethrow_exception(e);
}

// The gate for work on the object: an earlier handler's error surfaces here first, even if it came
// from another wrapper, and only then is a missing object reported.
vcl::TVclPersistent* TJVCLPersistent::Object() const {
  RethrowPending();
  if (!object_) Fail(kVCLIsNull);
  return object_.data();
}

bool TJVCLPersistent::Attach(vcl::TVclPersistent* object, TJOwnership ownership) {
  // A null or unsuitable object is refused before anything is changed, so ownership is not taken
  // on false.
  if (!object || !object->metaObject()->inherits(Accepts())) return false;
  object_ = object;
  ownership_ = ownership;
  object->setLink(this);
  relay_ = std::make_unique<TJVCLEventRelay>(this);
  // The text must match the slot's signature as Qt records it, namespace included. With a mismatch
  // the lookup gives an invalid method and no event would arrive.
  const QMetaMethod slot = relay_->metaObject()->method(relay_->metaObject()->indexOfSlot("fire(scrivel::gui::vcl::TVclEvent*)"));
  for (const auto& [signal, name] : vcl::TBridgedNames::Of(object->metaObject()).Events()) {
    RegisterEventName(name);
    QObject::connect(object, object->metaObject()->method(signal), relay_.get(), slot);
  }
  return true;
}

void TJVCLPersistent::Create(const std::function<vcl::TVclPersistent*()>& make) {
  // Checked before make() runs, because Qt aborts when a widget is built without a QApplication.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) Fail(kNoDisplay);
  Attach(make(), TJOwnership::Owned);
}

// After this, Object() fails with kVCLIsNull and the destructor has nothing to release.
void TJVCLPersistent::AdapterGone() {
  object_ = nullptr;
  relay_.reset();
}

TJValue TJVCLPersistent::Wrap(QObject* object) const {
  TJObject* w = vcl::CastObject(object, Engine());
  return w ? TJValue::Object(w) : TJValue::Null();
}

bool TJVCLPersistent::GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs) {
  // The base comes first, so a member it already has hides a bridged property of the same name.
  // Names it lacks go through Object(), which raises an error when nothing is attached instead of
  // returning false.
  if (TJObject::GetValue(name, out, indexArgs)) return true;
  vcl::TVclPersistent* object = Object();
  int index = vcl::TBridgedNames::Of(object->metaObject()).Find(name.View());
  if (index >= 0) return ReadBridged(index, out);
  return FindNamed(name, out);
}

bool TJVCLPersistent::SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs) {
  if (TJObject::SetValue(name, value, indexArgs)) return true;
  // Stands before Object(), so a handler can be set while no object is attached.
  if (name.View().starts_with("on")) return false;  // a new handler becomes a member
  vcl::TVclPersistent* object = Object();
  int index = vcl::TBridgedNames::Of(object->metaObject()).Find(name.View());
  if (index < 0) return false;
  WriteBridged(index, value);
  return true;
}

bool TJVCLPersistent::HasKey(const TJString& name) {
  if (TJObject::HasKey(name)) return true;
  // Tests object_ itself, so asking about a name on a detached wrapper answers false rather than
  // failing.
  if (!object_) return false;
  if (vcl::TBridgedNames::Of(object_->metaObject()).Find(name.View()) >= 0) return true;
  TJValue unused;
  return FindNamed(name, unused);
}

// The object's declared names, the wrapper's own, then the sub-components.
void TJVCLPersistent::GetPropertyList(std::vector<TJString>& out) {
  std::vector<TJString> own;
  // Collected apart because the object's names must come first in the result; whatever the caller
  // had in out is dropped.
  TJObject::GetPropertyList(own);
  out.clear();
  if (object_) {
    const auto& names = vcl::TBridgedNames::Of(object_->metaObject()).Names();
    out.insert(out.end(), names.begin(), names.end());
  }
  out.insert(out.end(), own.begin(), own.end());
  if (object_) ListNamed(out);
}

// Uses object_ unchecked; GetValue() has already passed through Object().
bool TJVCLPersistent::ReadBridged(int index, TJValue& out) {
  QMetaProperty p = object_->metaObject()->property(index);
  Guard([&] { out = vcl::FromVariant(p.read(object_.data()), &p, Engine()); });
  return true;
}

void TJVCLPersistent::WriteBridged(int index, const TJValue& value) {
  QMetaProperty p = object_->metaObject()->property(index);
  const bool objectValued = p.metaType().flags() & QMetaType::PointerToQObject;
  if (objectValued && !p.isWritable()) {
    // A property holding a part of the object (Font, Items) copies what it is given.
    auto* part = qobject_cast<vcl::TVclPersistent*>(p.read(object_.data()).value<QObject*>());
    auto* source = WrappedObject<vcl::TVclPersistent>(value);
    if (part && source && part->assign(source)) return;
    // A plain value becomes the part's Text: giving "One\nTwo" to a tab control's Tabs makes two
    // tabs. setProperty() returns false when the part declares no such property, and the
    // assignment then fails below.
    if (part && !value.IsObject() && part->setProperty("Text", toQt(value.ToString().View()))) return;
    Fail(std::string("cannot assign to ") + p.name());
  }
  if (!p.isWritable()) Fail(std::string("property is read-only: ") + p.name());
  QVariant v;
  // Conversion comes before the write, so a value that does not fit leaves the property as it was.
  if (!vcl::ToVariant(value, p, v)) Fail(std::string("invalid property value: ") + p.name() + " = " + value.ToString().Std());
  Guard([&] { p.write(object_.data(), v); });
}

void TJVCLPersistent::Fire(const TJString& name, vcl::TVclEvent* event) {
  // Tested here as well as in the other Fire(), which saves converting arguments for an event
  // nobody handles.
  if (!CanCallEvent(name)) return;
  codepage::TCodePageScope scope(codePage_);
  TJValueList args;
  // The wrapper itself is the first argument, so event argument i reaches the handler at position
  // i + 1.
  args.AddObject(this);
  TJObject* boxed = nullptr;
  for (qsizetype i = 0; i < event->args.size(); ++i) {
    TJValue v = vcl::FromVariant(event->args[i], nullptr, Engine());
    // writeBack indexes the event's own arguments. With two arguments and writeBack 1, the handler
    // gets the wrapper, the first value and a boxed second one.
    if (i == event->writeBack) {
      boxed = box(Engine(), v);
      v = TJValue::Object(boxed);
    }
    args.Add(v);
  }
  Fire(name, args);
  // Reached even if the handler threw, since the inner Fire() catches everything; the sender then
  // gets the box's content as the handler left it.
  if (boxed) event->args[event->writeBack] = unbox(boxed, event->args[event->writeBack]);
}

// Only the first error is kept; one raised before that has been collected is dropped.
void TJVCLPersistent::Fire(const TJString& name, TJValueList& args) {
  if (!CanCallEvent(name)) return;
  codepage::TCodePageScope scope(codePage_);
  TJValue result;
  try {
    CallEvent("", name, result, &args);
  } catch (...) {
    // Errors cannot cross Qt's event loop: the script gets it back once the loop returns.
    if (!pendingError()) pendingError() = std::current_exception();
  }
}

void TJVCLPersistent::DoAssign(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* source = WrappedObject<vcl::TVclPersistent>(args->Get(0));
  if (!source || !Object()->assign(source)) Fail("cannot assign " + args->Get(0).ToString().Std());
  // Returning the wrapper lets a script chain further calls.
  result.SetObject(this);
}

// ---- TJVCLComponent

TJVCLComponent::TJVCLComponent(TJBaseEngine* engine, TJValueList* args) : TJVCLPersistent(engine, args) {
  SetClassName("VCLComponent");
}

const TJPropertyTable* TJVCLComponent::Properties() const {
  using T = TJVCLComponent;
  static const TJPropertyTable table{{
      prop::Integer<T>("ComponentCount", &T::ComponentCount),
      prop::Integer<T>("ComponentIndex", &T::ComponentIndex),
      prop::Object<T>("Owner", &T::Owner),
  }, TJVCLPersistent::Properties()};
  return &table;
}

const TJMethodTable* TJVCLComponent::Methods() const {
  // Names not found in this table fall back to the parent class's table.
  static const TJMethodTable table{{{"components", &TJVCLComponent::DoComponents}}, TJVCLPersistent::Methods()};
  return &table;
}

void TJVCLComponent::ReleaseHeldValues() {
  held_.clear();
  TJVCLPersistent::ReleaseHeldValues();
}

std::int32_t TJVCLComponent::ComponentCount() const {
  return static_cast<std::int32_t>(As<vcl::TVclComponent>()->components().size());
}

std::int32_t TJVCLComponent::ComponentIndex() const {
  auto* self = As<vcl::TVclComponent>();
  vcl::TVclComponent* owner = self->owner();
  // -1 stands for a component without an owner.
  return owner ? static_cast<std::int32_t>(owner->components().indexOf(self)) : -1;
}

TJObject* TJVCLComponent::Owner() const {
  TJValue v = Wrap(As<vcl::TVclComponent>()->owner());
  return v.IsObject() ? v.ObjectValue() : nullptr;
}

void TJVCLComponent::DoComponents(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  // The bounds check and the lookup use the same copy of the list, so they cannot disagree.
  const QList<vcl::TVclComponent*> all = As<vcl::TVclComponent>()->components();
  const int index = IndexArgument(args, all.size());
  result = Wrap(all[index]);
}

bool TJVCLComponent::FindNamed(const TJString& name, TJValue& out) {
  const QString wanted = toQt(name.View());
  for (vcl::TVclComponent* c : As<vcl::TVclComponent>()->components()) {
    // Names match without regard to case, and the first match wins.
    if (c->objectName().compare(wanted, Qt::CaseInsensitive) != 0) continue;
    out = Wrap(c);
    // Each wrapper is held once, so repeated reads of a name do not grow the list;
    // ReleaseHeldValues() lets them go.
    if (std::none_of(held_.begin(), held_.end(), [&](const TJValue& v) { return v.ObjectValue() == out.ObjectValue(); })) {
      held_.push_back(out);
    }
    return true;
  }
  return false;
}

void TJVCLComponent::ListNamed(std::vector<TJString>& out) {
  for (vcl::TVclComponent* c : As<vcl::TVclComponent>()->components()) {
    // Unnamed components are left out, as a script could not reach them by name.
    if (!c->objectName().isEmpty()) out.emplace_back(fromQt(c->objectName()));
  }
}

void TJVCLComponent::PlaceOnArgument(TJValueList* args) {
  // If the argument is missing or is not a windowed control, the component simply stays unplaced
  // and no error is raised.
  auto* parent = WrappedObject<vcl::TVclWinControl>(ArgOrUndefined(args, 0));
  if (parent) As<vcl::TVclComponent>()->placeOn(parent);
}

}  // namespace scrivel::gui
