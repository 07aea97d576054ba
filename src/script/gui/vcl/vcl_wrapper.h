#pragma once
// The script wrappers of the Qt side's objects: TJVCLPersistent holds one object and
// bridges its declared properties and events; the classes below add what components,
// controls, windowed controls and forms have. A wrapper that created its object owns it.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "script/core/code_page.h"
#include "script/core/object.h"
#include "script/gui/vcl/vcl_component.h"
#include "script/gui/vcl/vcl_error.h"

namespace scrivel::gui {

class TJVCLPersistent;

namespace vcl {
class TVclControl;
class TVclWinControl;
class TVclForm;
}  // namespace vcl

// Connects the object's event signals to its wrapper.
class TJVCLEventRelay : public QObject {
  Q_OBJECT
 public:
  explicit TJVCLEventRelay(TJVCLPersistent* wrapper) : wrapper_(wrapper) {}
 public slots:
  void fire(scrivel::gui::vcl::TVclEvent* event);

 private:
  TJVCLPersistent* wrapper_;
};

enum class TJOwnership { Owned, Borrowed };

class TJVCLPersistent : public TJObject, public vcl::TVclLink {
 public:
  TJVCLPersistent(TJBaseEngine* engine, TJValueList* args);
  ~TJVCLPersistent() override;
  static constexpr bool kHasGlobalInstance = false;

  // The Qt class it accepts.
  virtual const QMetaObject* Accepts() const { return &vcl::TVclPersistent::staticMetaObject; }
  // Binds an object of the accepted class; false for any other.
  bool Attach(vcl::TVclPersistent* object, TJOwnership ownership);
  // The object, or null once it is gone.
  vcl::TVclPersistent* Attached() const { return object_.data(); }
  // The object; "VCL is null" once it is gone.
  vcl::TVclPersistent* Object() const;
  template <class T>
  T* As() const { return static_cast<T*>(Object()); }

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  bool GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs = nullptr) override;
  bool SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs = nullptr) override;
  bool HasKey(const TJString& name) override;
  bool KeysFollowMembers() const override { return false; }
  void GetPropertyList(std::vector<TJString>& out) override;
  void AdapterGone() override;

  // Runs the handler of a raised event (the relay calls it).
  void Fire(const TJString& name, vcl::TVclEvent* event);
  // Runs a handler that is not one of the object's signals (drops).
  void Fire(const TJString& name, TJValueList& args);
  // Raises an error that an event handler left while Qt was running its loop.
  static void RethrowPending();

  std::string VCLClassName() const;

 protected:
  [[noreturn]] void Fail(const std::string& message) const;
  // Raises "arguments error" unless at least `count` arguments came.
  void NeedArguments(TJValueList* args, std::size_t count) const;
  // The first argument as an index into `count` items; "list index out of bounds (i)"
  // when it is outside.
  int IndexArgument(TJValueList* args, qsizetype count) const;
  [[noreturn]] void FailIndex(int index) const;
  // Runs a Qt operation, turning its failures into EVCLError.
  template <class F>
  void Guard(F&& operation) const {
    try {
      operation();
    } catch (const EJException&) {
      throw;
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }
  // Finds what a name means beyond the bridged properties (sub-components).
  virtual bool FindNamed(const TJString& name, TJValue& out) { return false; }
  virtual void ListNamed(std::vector<TJString>& out) {}
  // Makes a new object of the accepted class, unless there is no window system.
  void Create(const std::function<vcl::TVclPersistent*()>& make);
  // The wrapper of another object through the caster.
  TJValue Wrap(QObject* object) const;

 private:
  bool ReadBridged(int index, TJValue& out);
  void WriteBridged(int index, const TJValue& value);
  void DoAssign(TJValueList* args, TJValue& result);

  QPointer<vcl::TVclPersistent> object_;
  TJOwnership ownership_ = TJOwnership::Borrowed;
  std::unique_ptr<TJVCLEventRelay> relay_;
  // Handlers run in the code page of the script that made the wrapper (a skin may have
  // its own), also when Qt raises the event outside any script call.
  CodePage codePage_ = codepage::current();
};

// The wrapped object of a script value, when it is a wrapper of class T.
template <class T>
T* WrappedObject(const TJValue& value) {
  auto* w = value.IsObject() ? dynamic_cast<TJVCLPersistent*>(value.ObjectValue()) : nullptr;
  return w ? qobject_cast<T*>(w->Attached()) : nullptr;
}

class TJVCLComponent : public TJVCLPersistent {
 public:
  TJVCLComponent(TJBaseEngine* engine, TJValueList* args);
  const QMetaObject* Accepts() const override { return &vcl::TVclComponent::staticMetaObject; }
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;

  std::int32_t ComponentCount() const;
  std::int32_t ComponentIndex() const;
  TJObject* Owner() const;

 protected:
  bool FindNamed(const TJString& name, TJValue& out) override;
  void ListNamed(std::vector<TJString>& out) override;
  // Places a new component on the windowed control of the constructor's first argument.
  void PlaceOnArgument(TJValueList* args);

 private:
  void DoComponents(TJValueList* args, TJValue& result);
  // Sub-component wrappers already handed out, so that a name always gives the same one.
  std::vector<TJValue> held_;
};

class TJVCLControl : public TJVCLComponent {
 public:
  TJVCLControl(TJBaseEngine* engine, TJValueList* args);
  const QMetaObject* Accepts() const override;
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  vcl::TVclControl* Control() const;
  TJObject* Parent() const;
  bool SetParent(TJObject* parent);

 private:
  void DoBringToFront(TJValueList* args, TJValue& result);
  void DoClientToScreen(TJValueList* args, TJValue& result);
  void DoHasParent(TJValueList* args, TJValue& result);
  void DoHide(TJValueList* args, TJValue& result);
  void DoInvalidate(TJValueList* args, TJValue& result);
  void DoPerform(TJValueList* args, TJValue& result);
  void DoScreenToClient(TJValueList* args, TJValue& result);
  void DoSendToBack(TJValueList* args, TJValue& result);
  void DoShow(TJValueList* args, TJValue& result);
  void DoUpdate(TJValueList* args, TJValue& result);
  void DoSetBounds(TJValueList* args, TJValue& result);
};

class TVclDropTarget;

class TJVCLWinControl : public TJVCLControl {
 public:
  TJVCLWinControl(TJBaseEngine* engine, TJValueList* args);
  ~TJVCLWinControl() override;
  const QMetaObject* Accepts() const override;
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  vcl::TVclWinControl* WinControl() const;

  std::int32_t ControlCount() const;
  std::int32_t VisibleDockClientCount() const { return 0; }
  std::int64_t Handle() const;
  std::int64_t ParentWindow() const;
  bool Showing() const;
  bool AcceptDrop() const { return dropTarget_ != nullptr; }
  void SetAcceptDrop(bool on);

 private:
  void DoCanFocus(TJValueList* args, TJValue& result);
  void DoContainsControl(TJValueList* args, TJValue& result);
  void DoControlAtPos(TJValueList* args, TJValue& result);
  void DoDisableAlign(TJValueList* args, TJValue& result);
  void DoEnableAlign(TJValueList* args, TJValue& result);
  void DoFindChildControl(TJValueList* args, TJValue& result);
  void DoFlipChildren(TJValueList* args, TJValue& result);
  void DoFocused(TJValueList* args, TJValue& result);
  void DoHandleAllocated(TJValueList* args, TJValue& result);
  void DoRealign(TJValueList* args, TJValue& result);
  void DoScaleBy(TJValueList* args, TJValue& result);
  void DoScrollBy(TJValueList* args, TJValue& result);
  void DoSetFocus(TJValueList* args, TJValue& result);
  void DoControls(TJValueList* args, TJValue& result);

  std::unique_ptr<TVclDropTarget> dropTarget_;
};

class TJVCLBaseForm : public TJVCLWinControl {
 public:
  TJVCLBaseForm(TJBaseEngine* engine, TJValueList* args);
  const QMetaObject* Accepts() const override;
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  vcl::TVclForm* Form() const;
  bool Main() const;
  void SetMain(bool on);
  bool Active() const;

 private:
  void DoShowModal(TJValueList* args, TJValue& result);
  void DoClose(TJValueList* args, TJValue& result);
  void DoCloseQuery(TJValueList* args, TJValue& result);
  void DoFocusControl(TJValueList* args, TJValue& result);
  void DoHide(TJValueList* args, TJValue& result);
  void DoRelease(TJValueList* args, TJValue& result);
  void DoShow(TJValueList* args, TJValue& result);
  void DoNothing(TJValueList* args, TJValue& result);
  void DoPrint(TJValueList* args, TJValue& result);
  void DoLoadFromFile(TJValueList* args, TJValue& result);
  void DoSaveToFile(TJValueList* args, TJValue& result);
  void DoLoadFromText(TJValueList* args, TJValue& result);
  void DoSaveToText(TJValueList* args, TJValue& result);
  void DoDragDropFiles(TJValueList* args, TJValue& result);
  void DoDragDropText(TJValueList* args, TJValue& result);
  void ConnectMain();
};

}  // namespace scrivel::gui
