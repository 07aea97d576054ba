/*
 * Builds the script wrappers in layers: a family class supplies a method table and its handlers,
 * TJVCLOf ties that family to one Qt adapter class, and TJVCLNew adds the creation of an adapter.
 * For TJVCLNew over TJVCLButtonMethods, construction runs from TJVCLWinControl outwards: the base
 * gets engine and args, then the class name is set, the adapter is made, and last it is placed.
 * The handlers share one signature, taking the script arguments as a list and answering through
 * the result reference. The family classes declare no fields, so what they work on comes from
 * their bases.
 */
#pragma once
// The wrapper of each VCL class: a base wrapper (TJVCLOf) that takes an existing object of
// the class, and a creatable one (TJVCLNew) whose construction makes a new object. The
// classes below add the methods of a family of controls.

#include <QApplication>

#include "script/gui/vcl/vcl_bridge.h"
#include "script/gui/vcl/vcl_wrapper.h"

namespace scrivel::gui {

namespace vcl {
class TVclForm;
}

// Base is constructed with (engine, args), so a family class must inherit or declare that
// constructor to be usable here. Adapter needs its own Q_OBJECT; without it staticMetaObject would
// be the parent's, and both the class name and Accepts() would describe the parent class.
template <class Base, class Adapter>
class TJVCLOf : public Base {
 public:
  TJVCLOf(TJBaseEngine* engine, TJValueList* args) : Base(engine, args) {
    // Runs after Base is constructed, so it replaces a name that Base may have set. The name comes
    // from Adapter, so wrappers that share a Base are still named after their own adapters.
    this->SetClassName(TJString(vcl::ScriptClassName(&Adapter::staticMetaObject)));
  }
  // A call made while Base is being constructed does not reach this override, because it takes
  // effect only once Base is complete. The constructor of TJVCLNew already sees it.
  const QMetaObject* Accepts() const override { return &Adapter::staticMetaObject; }
};

// The first argument, when it is a windowed control, becomes the parent.
template <class Base, class Adapter>
class TJVCLNew : public TJVCLOf<Base, Adapter> {
 public:
  TJVCLNew(TJBaseEngine* engine, TJValueList* args) : TJVCLOf<Base, Adapter>(engine, args) {
    // The adapter starts without a Qt parent. The explicit return type gives the lambda the same
    // signature for every Adapter. Adapter must be default constructible and not abstract here,
    // which TJVCLOf alone does not ask for.
    this->Create([]() -> vcl::TVclPersistent* { return new Adapter; });
    // Has to follow Create(), since before it there is no adapter to place. This is the same list
    // that Base was given.
    this->PlaceOnArgument(args);
  }
};

// A form belongs to the host's window (the skin's); `new VCLForm(true)` is the main form.
class TJVCLNewForm : public TJVCLBaseForm {
 public:
  // Derives from TJVCLBaseForm directly, so none of the steps of TJVCLNew run for it. Its first
  // argument is a flag, not a parent control, so the placing done there would not fit.
  TJVCLNewForm(TJBaseEngine* engine, TJValueList* args);
};

// Shows the pattern of the family classes: the inherited constructors let TJVCLOf pass engine and
// args through, and Methods() is the one function overridden. The handlers are private, so only
// this class can name them when its table is built.
class TJVCLEditMethods : public TJVCLWinControl {
 public:
  using TJVCLWinControl::TJVCLWinControl;
  const TJMethodTable* Methods() const override;

 private:
  void DoClear(TJValueList* args, TJValue& result);
  void DoClearSelection(TJValueList* args, TJValue& result);
  void DoCopy(TJValueList* args, TJValue& result);
  void DoCut(TJValueList* args, TJValue& result);
  void DoPaste(TJValueList* args, TJValue& result);
  void DoUndo(TJValueList* args, TJValue& result);
  void DoClearUndo(TJValueList* args, TJValue& result);
  void DoSelectAll(TJValueList* args, TJValue& result);
};

class TJVCLButtonMethods : public TJVCLWinControl {
 public:
  using TJVCLWinControl::TJVCLWinControl;
  const TJMethodTable* Methods() const override;

 private:
  void DoClick(TJValueList* args, TJValue& result);
};

class TJVCLMenuMethods : public TJVCLComponent {
 public:
  using TJVCLComponent::TJVCLComponent;
  const TJMethodTable* Methods() const override;

 protected:
  // Protected so that the main and popup menu classes can name these three, while the private
  // handlers below cannot be named there. C++ lets a derived class take a pointer to a protected
  // member only through its own name, as in &TJVCLPopupMenuMethods::DoPopup.
  void DoMerge(TJValueList* args, TJValue& result);
  void DoUnmerge(TJValueList* args, TJValue& result);
  void DoPopup(TJValueList* args, TJValue& result);

 private:
  void DoDispatchCommand(TJValueList* args, TJValue& result);
  void DoFindItem(TJValueList* args, TJValue& result);
  void DoGetHelpContext(TJValueList* args, TJValue& result);
};

class TJVCLMainMenuMethods : public TJVCLMenuMethods {
 public:
  using TJVCLMenuMethods::TJVCLMenuMethods;
  // Being virtual, this replaces the base's version, so the entries of TJVCLMenuMethods have to be
  // joined in where the table is built or read.
  const TJMethodTable* Methods() const override;
};

// A sibling of TJVCLMainMenuMethods, not a subclass, so a handler that both kinds of menu need
// belongs in TJVCLMenuMethods.
class TJVCLPopupMenuMethods : public TJVCLMenuMethods {
 public:
  using TJVCLMenuMethods::TJVCLMenuMethods;
  const TJMethodTable* Methods() const override;
};

class TJVCLListBoxMethods : public TJVCLWinControl {
 public:
  using TJVCLWinControl::TJVCLWinControl;
  const TJMethodTable* Methods() const override;

 protected:
  // Open to TJVCLCheckListBoxMethods, which declares no handlers of its own. A change to one of
  // these can therefore affect both kinds of list.
  void DoChecked(TJValueList* args, TJValue& result);
  void DoItemEnabled(TJValueList* args, TJValue& result);
  void DoState(TJValueList* args, TJValue& result);

 private:
  void DoClear(TJValueList* args, TJValue& result);
  void DoClearSelection(TJValueList* args, TJValue& result);
  void DoDeleteSelected(TJValueList* args, TJValue& result);
  void DoItemAtPos(TJValueList* args, TJValue& result);
  void DoItemRect(TJValueList* args, TJValue& result);
  void DoSelectAll(TJValueList* args, TJValue& result);
  void DoSelected(TJValueList* args, TJValue& result);
};

class TJVCLCheckListBoxMethods : public TJVCLListBoxMethods {
 public:
  using TJVCLListBoxMethods::TJVCLListBoxMethods;
  const TJMethodTable* Methods() const override;
};

class TJVCLComboBoxMethods : public TJVCLWinControl {
 public:
  using TJVCLWinControl::TJVCLWinControl;
  const TJMethodTable* Methods() const override;

 private:
  void DoClear(TJValueList* args, TJValue& result);
  void DoSelectAll(TJValueList* args, TJValue& result);
};

class TJVCLTabMethods : public TJVCLWinControl {
 public:
  using TJVCLWinControl::TJVCLWinControl;
  const TJMethodTable* Methods() const override;

 protected:
  // Protected for TJVCLPageMethods, which adds only a table; the tab handlers under private cannot
  // be named from there.
  void DoFindNextPage(TJValueList* args, TJValue& result);
  void DoSelectNextPage(TJValueList* args, TJValue& result);
  void DoPages(TJValueList* args, TJValue& result);

 private:
  void DoIndexOfTabAt(TJValueList* args, TJValue& result);
  void DoTabRect(TJValueList* args, TJValue& result);
  void DoScrollTabs(TJValueList* args, TJValue& result);
};

class TJVCLPageMethods : public TJVCLTabMethods {
 public:
  using TJVCLTabMethods::TJVCLTabMethods;
  const TJMethodTable* Methods() const override;
};

class TJVCLProgressMethods : public TJVCLWinControl {
 public:
  using TJVCLWinControl::TJVCLWinControl;
  const TJMethodTable* Methods() const override;

 private:
  void DoStepIt(TJValueList* args, TJValue& result);
  void DoStepBy(TJValueList* args, TJValue& result);
};

class TJVCLToolBarMethods : public TJVCLWinControl {
 public:
  using TJVCLWinControl::TJVCLWinControl;
  const TJMethodTable* Methods() const override;

 private:
  void DoTrackMenu(TJValueList* args, TJValue& result);
  void DoButtons(TJValueList* args, TJValue& result);
};

// Based on TJVCLComponent, not on TJVCLMenuMethods, so items and menus share no handler from this
// header.
class TJVCLMenuItemMethods : public TJVCLComponent {
 public:
  using TJVCLComponent::TJVCLComponent;
  const TJMethodTable* Methods() const override;

 private:
  void DoInitiateAction(TJValueList* args, TJValue& result);
  void DoInsert(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoClick(TJValueList* args, TJValue& result);
  void DoFind(TJValueList* args, TJValue& result);
  void DoIndexOf(TJValueList* args, TJValue& result);
  void DoIsLine(TJValueList* args, TJValue& result);
  void DoGetParentMenu(TJValueList* args, TJValue& result);
  void DoNewLine(TJValueList* args, TJValue& result);
  void DoAdd(TJValueList* args, TJValue& result);
  void DoRemove(TJValueList* args, TJValue& result);
  void DoRethink(TJValueList* args, TJValue& result);
  void DoItems(TJValueList* args, TJValue& result);
};

class TJVCLActionMethods : public TJVCLComponent {
 public:
  using TJVCLComponent::TJVCLComponent;
  const TJMethodTable* Methods() const override;

 private:
  void DoExecute(TJValueList* args, TJValue& result);
  void DoUpdate(TJValueList* args, TJValue& result);
};

class TJVCLDialogMethods : public TJVCLComponent {
 public:
  using TJVCLComponent::TJVCLComponent;
  const TJMethodTable* Methods() const override;

 protected:
  // TJVCLFindDialogMethods can name this handler but not DoExecute, which is private and reachable
  // there only through what this class exposes.
  void DoCloseDialog(TJValueList* args, TJValue& result);

 private:
  void DoExecute(TJValueList* args, TJValue& result);
};

class TJVCLFindDialogMethods : public TJVCLDialogMethods {
 public:
  using TJVCLDialogMethods::TJVCLDialogMethods;
  const TJMethodTable* Methods() const override;
};

// Lines of a list or memo.
class TJVCLStringsMethods : public TJVCLPersistent {
 public:
  using TJVCLPersistent::TJVCLPersistent;
  // This class and those after it build on TJVCLPersistent instead of TJVCLComponent. On the Qt
  // side, TVclPersistent likewise has no Name, Tag, holder() or placeOn(); these begin with
  // TVclComponent.
  const TJMethodTable* Methods() const override;

 private:
  void DoAdd(TJValueList* args, TJValue& result);
  void DoInsert(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoIndexOf(TJValueList* args, TJValue& result);
  void DoStrings(TJValueList* args, TJValue& result);
};

class TJVCLStatusPanelsMethods : public TJVCLPersistent {
 public:
  using TJVCLPersistent::TJVCLPersistent;
  const TJMethodTable* Methods() const override;

 private:
  void DoAdd(TJValueList* args, TJValue& result);
  void DoItems(TJValueList* args, TJValue& result);
};

class TJVCLListItemsMethods : public TJVCLPersistent {
 public:
  using TJVCLPersistent::TJVCLPersistent;
  const TJMethodTable* Methods() const override;

 private:
  void DoAdd(TJValueList* args, TJValue& result);
  void DoNothing(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  void DoIndexOf(TJValueList* args, TJValue& result);
  void DoInsert(TJValueList* args, TJValue& result);
  void DoItem(TJValueList* args, TJValue& result);
};

// Not related by inheritance to TJVCLListItemsMethods, so DoDelete here and DoDelete there are
// separate functions with separate argument handling.
class TJVCLListItemMethods : public TJVCLPersistent {
 public:
  using TJVCLPersistent::TJVCLPersistent;
  const TJMethodTable* Methods() const override;

 private:
  void DoCancelEdit(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  void DoDisplayRect(TJValueList* args, TJValue& result);
  void DoEditCaption(TJValueList* args, TJValue& result);
  void DoMakeVisible(TJValueList* args, TJValue& result);
  void DoUpdate(TJValueList* args, TJValue& result);
  void DoSubItemImages(TJValueList* args, TJValue& result);
};

class TJVCLListColumnsMethods : public TJVCLPersistent {
 public:
  using TJVCLPersistent::TJVCLPersistent;
  const TJMethodTable* Methods() const override;

 private:
  void DoItems(TJValueList* args, TJValue& result);
  void DoAdd(TJValueList* args, TJValue& result);
};

class TJVCLTreeNodesMethods : public TJVCLPersistent {
 public:
  using TJVCLPersistent::TJVCLPersistent;
  const TJMethodTable* Methods() const override;

 private:
  void DoAdd(TJValueList* args, TJValue& result);
  void DoAddChild(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoItem(TJValueList* args, TJValue& result);
};

// Like TJVCLTreeNodesMethods it has a DoItem, but neither class inherits the other, so a change to
// one leaves the other as it is.
class TJVCLTreeNodeMethods : public TJVCLPersistent {
 public:
  using TJVCLPersistent::TJVCLPersistent;
  const TJMethodTable* Methods() const override;

 private:
  void DoDelete(TJValueList* args, TJValue& result);
  void DoItem(TJValueList* args, TJValue& result);
};

}  // namespace scrivel::gui
