/*
 * Gives the script wrapper classes their method tables and handlers. A method name is listed in
 * the table that Methods() returns; its handler checks the arguments, fetches the attached Qt-side
 * object with As or Object, works on the adapter or the widget beneath it and stores the answer in
 * result. Many handlers that act rather than answer return the wrapper itself, so calls can be
 * chained. Some base classes hold handlers that fit just one derived class, and the tables decide
 * which wrapper offers them. Apart from those static tables no state is kept here.
 */
#include "script/gui/vcl/vcl_class_wrappers.h"

#include "script/gui/qt_dialogs.h"
#include "script/gui/qt_host_services.h"
#include "script/gui/qt_text.h"
#include "script/gui/vcl/vcl_bars.h"
#include "script/gui/vcl/vcl_dialogs.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_item_views.h"
#include "script/gui/vcl/vcl_menus.h"
#include "script/gui/vcl/vcl_standard_controls.h"
#include "script/gui/vcl/vcl_tabs.h"

#include "script/core/base_engine.h"

namespace scrivel::gui {
namespace {

// QRect's right() and bottom() name the last pixel inside, so one is added to give the edge just
// outside. A rectangle at 10,20 that is 100 wide and 30 high has right() 109 and bottom() 49 and
// becomes "10,20,110,50".
std::string rectText(QRect r) {
  return std::to_string(r.left()) + "," + std::to_string(r.top()) + "," + std::to_string(r.right() + 1) + "," +
         std::to_string(r.bottom() + 1);
}

// An argument that was not passed is read as undefined and converted to text like any other value;
// handlers that need it call NeedArguments first.
QString textArgument(TJValueList* args, std::size_t index) { return toQt(ArgOrUndefined(args, index).ToString().View()); }

}  // namespace


// ---- forms

TJVCLNewForm::TJVCLNewForm(TJBaseEngine* engine, TJValueList* args) : TJVCLBaseForm(engine, args) {
  // Stays null when the host is not a Qt host, and the form is then made without an owner.
  QWidget* owner = nullptr;
  if (auto* qt = dynamic_cast<TQtHostServices*>(&engine->Host())) owner = qt->QtDialogs().ExplicitOwner();
  Create([owner]() -> vcl::TVclPersistent* { return new vcl::TVclForm(owner); });
  // Comes after Create, so the form already exists when it is made the main one.
  if (ArgOrUndefined(args, 0).ToBoolean()) SetMain(true);
}

// ---- edits

const TJMethodTable* TJVCLEditMethods::Methods() const {
  using T = TJVCLEditMethods;
  // Built on the first call and shared by all wrappers of this class. The second part is the
  // parent's table, which supplies the inherited methods. The parent's Methods() must be called by
  // its qualified name: a plain virtual call would enter this function again while the static is
  // still being built.
  static const TJMethodTable table{{
      {"clear", &T::DoClear}, {"clearSelection", &T::DoClearSelection}, {"copyToClipboard", &T::DoCopy},
      {"cutToClipboard", &T::DoCut}, {"pasteFromClipboard", &T::DoPaste}, {"undo", &T::DoUndo},
      {"clearUndo", &T::DoClearUndo}, {"selectAll", &T::DoSelectAll},
  }, TJVCLWinControl::Methods()};
  return &table;
}

namespace {

// Both edits (one line and many) answer the same editing operations.
template <class F>
void onEdit(vcl::TVclPersistent* object, F&& f) {
  // The callback is compiled for both editor types, so whatever it calls must exist in each or be
  // chosen with if constexpr. An object of neither kind is left alone without an error.
  if (auto* e = qobject_cast<vcl::TVclEdit*>(object)) f(e->edit());
  else if (auto* m = qobject_cast<vcl::TVclMemo*>(object)) f(m->memo());
}

}  // namespace

void TJVCLEditMethods::DoClear(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) { e->clear(); });
  // Returning the wrapper lets a script write edit.selectAll().copyToClipboard().
  result.SetObject(this);
}
void TJVCLEditMethods::DoClearSelection(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) {
    // if constexpr is needed because neither branch compiles for the other editor type.
    // textCursor() returns a copy, but removing text through it still changes the memo's document.
    if constexpr (std::is_same_v<decltype(e), QLineEdit*>) e->del(); else e->textCursor().removeSelectedText();
  });
  result.SetObject(this);
}
void TJVCLEditMethods::DoCopy(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) { e->copy(); });
  result.SetObject(this);
}
void TJVCLEditMethods::DoCut(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) { e->cut(); });
  result.SetObject(this);
}
void TJVCLEditMethods::DoPaste(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) { e->paste(); });
  result.SetObject(this);
}
void TJVCLEditMethods::DoUndo(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) { e->undo(); });
  result.SetObject(this);
}
void TJVCLEditMethods::DoClearUndo(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) {
    // QLineEdit has no call that only drops its undo history, but setText does so as a side
    // effect, hence the text is set to itself. This also moves the cursor to the end and clears
    // the selection. The memo's document can clear its stacks directly.
    if constexpr (std::is_same_v<decltype(e), QLineEdit*>) e->setText(e->text()); else e->document()->clearUndoRedoStacks();
  });
  result.SetObject(this);
}
void TJVCLEditMethods::DoSelectAll(TJValueList*, TJValue& result) {
  onEdit(Object(), [](auto* e) { e->selectAll(); });
  result.SetObject(this);
}

// ---- buttons

const TJMethodTable* TJVCLButtonMethods::Methods() const {
  static const TJMethodTable table{{{"click", &TJVCLButtonMethods::DoClick}}, TJVCLWinControl::Methods()};
  return &table;
}

void TJVCLButtonMethods::DoClick(TJValueList*, TJValue& result) {
  As<vcl::TVclButtonControl>()->click();
  // A click can run script handlers. This comes straight after it, so that an error left pending
  // by a handler reaches the calling script before a normal result is set.
  RethrowPending();
  result.SetObject(this);
}

// ---- menus

const TJMethodTable* TJVCLMenuMethods::Methods() const {
  using T = TJVCLMenuMethods;
  // dispatchCommand and dispatchPopup share one handler, which answers false for both.
  static const TJMethodTable table{{
      {"dispatchCommand", &T::DoDispatchCommand}, {"dispatchPopup", &T::DoDispatchCommand},
      {"findItem", &T::DoFindItem}, {"getHelpContext", &T::DoGetHelpContext},
  }, TJVCLComponent::Methods()};
  return &table;
}

const TJMethodTable* TJVCLMainMenuMethods::Methods() const {
  using T = TJVCLMainMenuMethods;
  // The handlers for merge and unmerge are members of TJVCLMenuMethods but work on a TVclMainMenu.
  // They are listed only here, so a popup menu does not offer them.
  static const TJMethodTable table{{{"merge", &T::DoMerge}, {"unmerge", &T::DoUnmerge}}, TJVCLMenuMethods::Methods()};
  return &table;
}

const TJMethodTable* TJVCLPopupMenuMethods::Methods() const {
  // popup follows the same pattern: its handler sits in the shared menu class and needs a
  // TVclPopupMenu, so only this table names it.
  static const TJMethodTable table{{{"popup", &TJVCLPopupMenuMethods::DoPopup}}, TJVCLMenuMethods::Methods()};
  return &table;
}

// Menu commands are numbered by Windows; here no item has a command number.
void TJVCLMenuMethods::DoDispatchCommand(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  // The returned object is dropped; the call stays for whatever check Object() makes on the
  // wrapper, the same one the working handlers go through.
  Object();
  result.SetBool(false);
}

void TJVCLMenuMethods::DoFindItem(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result = Wrap(As<vcl::TVclMenu>()->findItem(textArgument(args, 0)));
}

void TJVCLMenuMethods::DoGetHelpContext(TJValueList*, TJValue& result) {
  Object();
  result.SetInteger(0);
}

void TJVCLMenuMethods::DoMerge(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  As<vcl::TVclMainMenu>()->merge(WrappedObject<vcl::TVclMainMenu>(args->Get(0)));
  result.SetObject(this);
}

void TJVCLMenuMethods::DoUnmerge(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  As<vcl::TVclMainMenu>()->unmerge(WrappedObject<vcl::TVclMainMenu>(args->Get(0)));
  result.SetObject(this);
}

void TJVCLMenuMethods::DoPopup(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  As<vcl::TVclPopupMenu>()->popup(QPoint(args->Get(0).ToInteger(), args->Get(1).ToInteger()));
  result.SetObject(this);
}

// ---- lists

const TJMethodTable* TJVCLListBoxMethods::Methods() const {
  using T = TJVCLListBoxMethods;
  static const TJMethodTable table{{
      {"clear", &T::DoClear}, {"clearSelection", &T::DoClearSelection}, {"deleteSelected", &T::DoDeleteSelected},
      {"itemAtPos", &T::DoItemAtPos}, {"itemRect", &T::DoItemRect}, {"selectAll", &T::DoSelectAll},
      {"selected", &T::DoSelected},
  }, TJVCLWinControl::Methods()};
  return &table;
}

const TJMethodTable* TJVCLCheckListBoxMethods::Methods() const {
  using T = TJVCLCheckListBoxMethods;
  // These three handlers are members of TJVCLListBoxMethods but need a TVclCheckListBox, so the
  // plain list box table must not list them.
  static const TJMethodTable table{{
      {"checked", &T::DoChecked}, {"itemEnabled", &T::DoItemEnabled}, {"state", &T::DoState},
  }, TJVCLListBoxMethods::Methods()};
  return &table;
}

void TJVCLListBoxMethods::DoClear(TJValueList*, TJValue& result) {
  // Clears through the items' lines, the same route deleteSelected takes to write the box.
  As<vcl::TVclCustomListBox>()->items()->setLines({});
  result.SetObject(this);
}

void TJVCLListBoxMethods::DoClearSelection(TJValueList*, TJValue& result) {
  As<vcl::TVclCustomListBox>()->list()->clearSelection();
  result.SetObject(this);
}

void TJVCLListBoxMethods::DoDeleteSelected(TJValueList*, TJValue& result) {
  auto* box = As<vcl::TVclCustomListBox>();
  // Collects the texts that stay and writes them back in one go, because removing rows inside the
  // loop would shift the indexes still to be tested. With rows a, b, c and b selected, the box is
  // refilled with a and c. Only the texts are handed on, not any other data of the rows.
  QStringList kept;
  for (int i = 0; i < box->count(); ++i) {
    if (!box->isSelected(i)) kept << box->list()->item(i)->text();
  }
  box->items()->setLines(kept);
  result.SetObject(this);
}

void TJVCLListBoxMethods::DoItemAtPos(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  result.SetInteger(As<vcl::TVclCustomListBox>()->itemAtPos(QPoint(args->Get(0).ToInteger(), args->Get(1).ToInteger())));
}

void TJVCLListBoxMethods::DoItemRect(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result.SetString(TJString(rectText(As<vcl::TVclCustomListBox>()->itemRect(args->Get(0).ToInteger()))));
}

void TJVCLListBoxMethods::DoSelectAll(TJValueList*, TJValue& result) {
  As<vcl::TVclCustomListBox>()->list()->selectAll();
  result.SetObject(this);
}

// selected(i) reads, selected(i, on) writes.
void TJVCLListBoxMethods::DoSelected(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* box = As<vcl::TVclCustomListBox>();
  const int index = args->Get(0).ToInteger();
  if (ArgCount(args) >= 2) box->setSelected(index, args->Get(1).ToBoolean());
  // Read back after the write, so the script learns the state the box really took and not merely
  // the one it asked for.
  result.SetBool(box->isSelected(index));
}

void TJVCLListBoxMethods::DoChecked(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* box = As<vcl::TVclCheckListBox>();
  const int index = args->Get(0).ToInteger();
  // The write and the read share one Guard: if setChecked throws, the read is skipped and no
  // result is set.
  Guard([&] {
    if (ArgCount(args) >= 2) box->setChecked(index, args->Get(1).ToBoolean());
    result.SetBool(box->checked(index));
  });
}

void TJVCLListBoxMethods::DoItemEnabled(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* box = As<vcl::TVclCheckListBox>();
  const int index = args->Get(0).ToInteger();
  Guard([&] {
    if (ArgCount(args) >= 2) box->setItemEnabled(index, args->Get(1).ToBoolean());
    result.SetBool(box->itemEnabled(index));
  });
}

void TJVCLListBoxMethods::DoState(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* box = As<vcl::TVclCheckListBox>();
  Guard([&] {
    // checked() answers with a boolean only; this keeps the partly checked state apart as
    // "cbGrayed".
    Qt::CheckState s = box->item(args->Get(0).ToInteger())->checkState();
    result.SetString(s == Qt::Checked ? "cbChecked" : s == Qt::PartiallyChecked ? "cbGrayed" : "cbUnchecked");
  });
}

const TJMethodTable* TJVCLComboBoxMethods::Methods() const {
  using T = TJVCLComboBoxMethods;
  static const TJMethodTable table{{{"clear", &T::DoClear}, {"selectAll", &T::DoSelectAll}}, TJVCLWinControl::Methods()};
  return &table;
}

void TJVCLComboBoxMethods::DoClear(TJValueList*, TJValue& result) {
  auto* combo = As<vcl::TVclComboBox>();
  combo->items()->setLines({});
  // The text is cleared in a step of its own, so typed text that matches no line goes as well.
  combo->setText(QString());
  result.SetObject(this);
}

void TJVCLComboBoxMethods::DoSelectAll(TJValueList*, TJValue& result) {
  // QComboBox has a line edit only while it is editable; for a fixed list this does nothing and
  // still returns the wrapper.
  if (QLineEdit* e = As<vcl::TVclComboBox>()->combo()->lineEdit()) e->selectAll();
  result.SetObject(this);
}

// ---- tabs

const TJMethodTable* TJVCLTabMethods::Methods() const {
  using T = TJVCLTabMethods;
  // getHitTestInfoAt is the same handler as indexOfTabAt: both give a tab index, or -1 where the
  // point meets no tab.
  static const TJMethodTable table{{
      {"indexOfTabAt", &T::DoIndexOfTabAt}, {"getHitTestInfoAt", &T::DoIndexOfTabAt}, {"tabRect", &T::DoTabRect},
      {"scrollTabs", &T::DoScrollTabs},
  }, TJVCLWinControl::Methods()};
  return &table;
}

const TJMethodTable* TJVCLPageMethods::Methods() const {
  using T = TJVCLPageMethods;
  // The page handlers are members of TJVCLTabMethods but need a TVclPageControl, so they are named
  // in this table and not in the tab one.
  static const TJMethodTable table{{
      {"findNextPage", &T::DoFindNextPage}, {"selectNextPage", &T::DoSelectNextPage}, {"pages", &T::DoPages},
  }, TJVCLTabMethods::Methods()};
  return &table;
}

namespace {

// The last cast is unchecked. It holds because the caster pairs the tab methods with
// TVclTabControl and TVclPageControl alone; pairing them with a third class means adding a case
// here.
QTabBar* tabBarOf(vcl::TVclPersistent* object) {
  if (auto* t = qobject_cast<vcl::TVclTabControl*>(object)) return t->bar();
  return static_cast<vcl::TVclPageControl*>(object)->tabs()->tabBar();
}

}  // namespace

void TJVCLTabMethods::DoIndexOfTabAt(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  // QTabBar reads the point in its own coordinates, not in those of the control around it.
  result.SetInteger(tabBarOf(Object())->tabAt(QPoint(args->Get(0).ToInteger(), args->Get(1).ToInteger())));
}

void TJVCLTabMethods::DoTabRect(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result.SetString(TJString(rectText(tabBarOf(Object())->tabRect(args->Get(0).ToInteger()))));
}

void TJVCLTabMethods::DoScrollTabs(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  QTabBar* bar = tabBarOf(Object());
  // Moves the current tab, not just the visible range, and stops at either end. With five tabs and
  // the fourth current (index 3), scrolling by 4 gives 7 and is held at 4, while scrolling by -9
  // ends at 0.
  bar->setCurrentIndex(qBound(0, bar->currentIndex() + args->Get(0).ToInteger(), bar->count() - 1));
  result.SetObject(this);
}

void TJVCLTabMethods::DoFindNextPage(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* pages = As<vcl::TVclPageControl>();
  // The direction is optional, and leaving it out means forward.
  bool forward = ArgCount(args) < 2 || args->Get(1).ToBoolean();
  result = Wrap(pages->findNextPage(WrappedObject<vcl::TVclTabSheet>(args->Get(0)), forward));
}

void TJVCLTabMethods::DoSelectNextPage(TJValueList* args, TJValue& result) {
  // Here the direction is the first argument, and again a missing one means forward.
  As<vcl::TVclPageControl>()->selectNextPage(ArgCount(args) < 1 || args->Get(0).ToBoolean());
  result.SetObject(this);
}

void TJVCLTabMethods::DoPages(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* pages = As<vcl::TVclPageControl>();
  // The page count is passed along so that a bad index is refused before page() is called.
  const int index = IndexArgument(args, pages->pageCount());
  result = Wrap(pages->page(index));
}

// ---- bars

const TJMethodTable* TJVCLProgressMethods::Methods() const {
  using T = TJVCLProgressMethods;
  static const TJMethodTable table{{{"stepIt", &T::DoStepIt}, {"stepBy", &T::DoStepBy}}, TJVCLWinControl::Methods()};
  return &table;
}

void TJVCLProgressMethods::DoStepIt(TJValueList*, TJValue& result) {
  auto* bar = As<vcl::TVclProgressBar>();
  // Advances by the bar's own step: with a step of 10, stepIt() does the same as stepBy(10).
  bar->stepBy(bar->step());
  result.SetObject(this);
}

void TJVCLProgressMethods::DoStepBy(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  As<vcl::TVclProgressBar>()->stepBy(args->Get(0).ToInteger());
  result.SetObject(this);
}

const TJMethodTable* TJVCLToolBarMethods::Methods() const {
  using T = TJVCLToolBarMethods;
  static const TJMethodTable table{{{"trackMenu", &T::DoTrackMenu}, {"buttons", &T::DoButtons}}, TJVCLWinControl::Methods()};
  return &table;
}

void TJVCLToolBarMethods::DoTrackMenu(TJValueList*, TJValue&) {
  Object();
  // The method stays in the table and fails here, so a script gets this message instead of one
  // about an unknown name.
  Fail("trackMenu is not supported");
}

void TJVCLToolBarMethods::DoButtons(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  // Taken once, so the index is tested against the very list that is then read; each call of
  // buttons() returns a list anew.
  const QList<vcl::TVclToolButton*> all = As<vcl::TVclToolBar>()->buttons();
  const int index = IndexArgument(args, all.size());
  result = Wrap(all[index]);
}

// ---- menu items

const TJMethodTable* TJVCLMenuItemMethods::Methods() const {
  using T = TJVCLMenuItemMethods;
  // Several names share a handler: the four line methods all go to DoNewLine, and both rethink
  // methods to DoRethink.
  static const TJMethodTable table{{
      {"initiateAction", &T::DoInitiateAction}, {"insert", &T::DoInsert}, {"delete", &T::DoDelete},
      {"clear", &T::DoClear}, {"click", &T::DoClick}, {"find", &T::DoFind}, {"indexOf", &T::DoIndexOf},
      {"isLine", &T::DoIsLine}, {"getParentMenu", &T::DoGetParentMenu}, {"newTopLine", &T::DoNewLine},
      {"newBottomLine", &T::DoNewLine}, {"insertNewLineBefore", &T::DoNewLine},
      {"insertNewLineAfter", &T::DoNewLine}, {"add", &T::DoAdd}, {"remove", &T::DoRemove},
      {"rethinkHotkeys", &T::DoRethink}, {"rethinkLines", &T::DoRethink}, {"items", &T::DoItems},
  }, TJVCLComponent::Methods()};
  return &table;
}

void TJVCLMenuItemMethods::DoInitiateAction(TJValueList*, TJValue& result) {
  // An item need not have an action; without one the call does nothing.
  if (vcl::TVclAction* a = As<vcl::TVclMenuItem>()->action()) a->update();
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoInsert(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  auto* item = WrappedObject<vcl::TVclMenuItem>(args->Get(1));
  // Fail is relied on not to return, since the item is used in the next step. The same holds in
  // DoAdd.
  if (!item) Fail("a menu item expected");
  As<vcl::TVclMenuItem>()->insert(args->Get(0).ToInteger(), item);
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoDelete(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* self = As<vcl::TVclMenuItem>();
  const int index = IndexArgument(args, self->count());
  // The pointer is fetched before the item leaves the list, as the index no longer leads to it
  // afterwards. It is detached first and released second, so the menu never lists an item already
  // let go. DoRemove only detaches, which leaves the item to the script.
  vcl::TVclMenuItem* item = self->items()[index];
  self->remove(item);
  item->release();
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoClear(TJValueList*, TJValue& result) {
  As<vcl::TVclMenuItem>()->clear();
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoClick(TJValueList*, TJValue& result) {
  As<vcl::TVclMenuItem>()->click();
  RethrowPending();
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoFind(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result = Wrap(As<vcl::TVclMenuItem>()->find(textArgument(args, 0)));
}

void TJVCLMenuItemMethods::DoIndexOf(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result.SetInteger(As<vcl::TVclMenuItem>()->indexOf(WrappedObject<vcl::TVclMenuItem>(args->Get(0))));
}

void TJVCLMenuItemMethods::DoIsLine(TJValueList*, TJValue& result) { result.SetBool(As<vcl::TVclMenuItem>()->isLine()); }

void TJVCLMenuItemMethods::DoGetParentMenu(TJValueList*, TJValue& result) {
  result = Wrap(As<vcl::TVclMenuItem>()->parentMenu());
}

// newTopLine and its kin: a separator line among the items.
void TJVCLMenuItemMethods::DoNewLine(TJValueList*, TJValue& result) {
  auto* self = As<vcl::TVclMenuItem>();
  auto* line = new vcl::TVclMenuItem;
  // The caption "-" is what makes the item a separator. The result is the new line and not the
  // parent item, so the script can go on working with it.
  line->setCaption(QStringLiteral("-"));
  self->add(line);
  result = Wrap(line);
}

void TJVCLMenuItemMethods::DoAdd(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* item = WrappedObject<vcl::TVclMenuItem>(args->Get(0));
  if (!item) Fail("a menu item expected");
  As<vcl::TVclMenuItem>()->add(item);
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoRemove(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  As<vcl::TVclMenuItem>()->remove(WrappedObject<vcl::TVclMenuItem>(args->Get(0)));
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoRethink(TJValueList*, TJValue& result) {
  // Both rethink methods come down to one full rebuild of the item.
  As<vcl::TVclMenuItem>()->rebuild();
  result.SetObject(this);
}

void TJVCLMenuItemMethods::DoItems(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* self = As<vcl::TVclMenuItem>();
  const int index = IndexArgument(args, self->count());
  result = Wrap(self->items()[index]);
}

// ---- actions and dialogs

const TJMethodTable* TJVCLActionMethods::Methods() const {
  using T = TJVCLActionMethods;
  static const TJMethodTable table{{{"execute", &T::DoExecute}, {"update", &T::DoUpdate}}, TJVCLComponent::Methods()};
  return &table;
}

void TJVCLActionMethods::DoExecute(TJValueList*, TJValue& result) {
  // Kept aside until RethrowPending has passed, so a handler's error is not covered by a boolean
  // result. DoUpdate and the dialogs' DoExecute follow the same order.
  const bool done = As<vcl::TVclAction>()->execute();
  RethrowPending();
  result.SetBool(done);
}

void TJVCLActionMethods::DoUpdate(TJValueList*, TJValue& result) {
  const bool done = As<vcl::TVclAction>()->update();
  RethrowPending();
  result.SetBool(done);
}

const TJMethodTable* TJVCLDialogMethods::Methods() const {
  static const TJMethodTable table{{{"execute", &TJVCLDialogMethods::DoExecute}}, TJVCLComponent::Methods()};
  return &table;
}

const TJMethodTable* TJVCLFindDialogMethods::Methods() const {
  // DoCloseDialog is a member of TJVCLDialogMethods but needs a TVclFindDialog, so the open, save
  // and font dialogs do not offer it.
  static const TJMethodTable table{{{"closeDialog", &TJVCLFindDialogMethods::DoCloseDialog}}, TJVCLDialogMethods::Methods()};
  return &table;
}

void TJVCLDialogMethods::DoExecute(TJValueList*, TJValue& result) {
  const bool chosen = As<vcl::TVclCommonDialog>()->execute();
  RethrowPending();
  result.SetBool(chosen);
}

void TJVCLDialogMethods::DoCloseDialog(TJValueList*, TJValue& result) {
  As<vcl::TVclFindDialog>()->closeDialog();
  result.SetObject(this);
}

// ---- parts: lines, panels, rows, columns

const TJMethodTable* TJVCLStringsMethods::Methods() const {
  using T = TJVCLStringsMethods;
  static const TJMethodTable table{{
      {"add", &T::DoAdd}, {"insert", &T::DoInsert}, {"delete", &T::DoDelete}, {"clear", &T::DoClear},
      {"indexOf", &T::DoIndexOf}, {"strings", &T::DoStrings},
  }, TJVCLPersistent::Methods()};
  return &table;
}

void TJVCLStringsMethods::DoAdd(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  // Passes back the number from add() instead of the wrapper, so unlike insert this call cannot be
  // chained.
  result.SetInteger(As<vcl::TVclStrings>()->add(textArgument(args, 0)));
}

void TJVCLStringsMethods::DoInsert(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  As<vcl::TVclStrings>()->insert(args->Get(0).ToInteger(), textArgument(args, 1));
  result.SetObject(this);
}

void TJVCLStringsMethods::DoDelete(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* lines = As<vcl::TVclStrings>();
  // The index is tested against the current count before anything is removed.
  const int index = IndexArgument(args, lines->count());
  lines->remove(index);
  result.SetObject(this);
}

void TJVCLStringsMethods::DoClear(TJValueList*, TJValue& result) {
  As<vcl::TVclStrings>()->setLines({});
  result.SetObject(this);
}

void TJVCLStringsMethods::DoIndexOf(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result.SetInteger(As<vcl::TVclStrings>()->indexOf(textArgument(args, 0)));
}

// strings(i) reads line i, strings(i, text) replaces it.
void TJVCLStringsMethods::DoStrings(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* lines = As<vcl::TVclStrings>();
  // This is a copy, so changing it does nothing until setLines writes the whole list back. With
  // lines a and b, strings(1, "x") stores a and x and returns "x"; strings(1) alone writes
  // nothing. The result comes from the copy in both cases.
  QStringList l = lines->lines();
  const int index = IndexArgument(args, l.size());
  if (ArgCount(args) >= 2) {
    l[index] = textArgument(args, 1);
    lines->setLines(l);
  }
  result.SetString(TJString(fromQt(l[index])));
}

const TJMethodTable* TJVCLStatusPanelsMethods::Methods() const {
  using T = TJVCLStatusPanelsMethods;
  static const TJMethodTable table{{{"add", &T::DoAdd}, {"items", &T::DoItems}}, TJVCLPersistent::Methods()};
  return &table;
}

// Returns the new panel, not the collection, so a script can set its text and width straight away.
void TJVCLStatusPanelsMethods::DoAdd(TJValueList*, TJValue& result) { result = Wrap(As<vcl::TVclStatusPanels>()->add()); }

void TJVCLStatusPanelsMethods::DoItems(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* panels = As<vcl::TVclStatusPanels>();
  const int index = IndexArgument(args, panels->count());
  result = Wrap(panels->panel(index));
}

const TJMethodTable* TJVCLListItemsMethods::Methods() const {
  using T = TJVCLListItemsMethods;
  // beginUpdate and endUpdate are accepted but do nothing, so scripts that bracket their changes
  // run unaltered and each change takes effect at once.
  static const TJMethodTable table{{
      {"add", &T::DoAdd}, {"beginUpdate", &T::DoNothing}, {"clear", &T::DoClear}, {"delete", &T::DoDelete},
      {"endUpdate", &T::DoNothing}, {"indexOf", &T::DoIndexOf}, {"insert", &T::DoInsert}, {"item", &T::DoItem},
  }, TJVCLPersistent::Methods()};
  return &table;
}

namespace {

// Neither cast is checked. They hold because the caster gives these methods to TVclListItems only;
// any other collection would be read as the wrong type.
vcl::TVclListView* listViewOf(vcl::TVclPersistent* items) {
  return static_cast<vcl::TVclListView*>(static_cast<vcl::TVclViewItems*>(items)->view());
}

}  // namespace

void TJVCLListItemsMethods::DoAdd(TJValueList*, TJValue& result) {
  vcl::TVclListView* view = listViewOf(Object());
  // Inserting at the current row count appends: with three rows the new one gets index 3.
  result = Wrap(view->insert(view->tree()->topLevelItemCount()));
}

void TJVCLListItemsMethods::DoNothing(TJValueList*, TJValue& result) {
  Object();
  result.SetObject(this);
}

void TJVCLListItemsMethods::DoClear(TJValueList*, TJValue& result) {
  // Rows are taken from the top, one at a time, through their item objects, so each item's own
  // remove() runs. The loop ends only because remove() takes the row out of the tree.
  vcl::TVclListView* view = listViewOf(Object());
  while (view->tree()->topLevelItemCount()) view->itemFor(view->tree()->topLevelItem(0))->remove();
  result.SetObject(this);
}

void TJVCLListItemsMethods::DoDelete(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  vcl::TVclListView* view = listViewOf(Object());
  QTreeWidgetItem* row = view->tree()->topLevelItem(args->Get(0).ToInteger());
  // Qt returns null for a negative or too large index. FailIndex must not return, since the row is
  // used right after it; DoItem relies on the same.
  if (!row) FailIndex(args->Get(0).ToInteger());
  view->itemFor(row)->remove();
  result.SetObject(this);
}

void TJVCLListItemsMethods::DoIndexOf(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  Object();
  auto* item = WrappedObject<vcl::TVclListItem>(args->Get(0));
  // An argument that yields no list item gives -1 and not an error.
  result.SetInteger(item ? item->index() : -1);
}

void TJVCLListItemsMethods::DoInsert(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  result = Wrap(listViewOf(Object())->insert(args->Get(0).ToInteger()));
}

void TJVCLListItemsMethods::DoItem(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  vcl::TVclListView* view = listViewOf(Object());
  QTreeWidgetItem* row = view->tree()->topLevelItem(args->Get(0).ToInteger());
  if (!row) FailIndex(args->Get(0).ToInteger());
  result = Wrap(view->itemFor(row));
}

const TJMethodTable* TJVCLListItemMethods::Methods() const {
  using T = TJVCLListItemMethods;
  static const TJMethodTable table{{
      {"cancelEdit", &T::DoCancelEdit}, {"delete", &T::DoDelete}, {"displayRect", &T::DoDisplayRect},
      {"editCaption", &T::DoEditCaption}, {"makeVisible", &T::DoMakeVisible}, {"update", &T::DoUpdate},
      {"workArea", &T::DoCancelEdit}, {"subItemImages", &T::DoSubItemImages},
  }, TJVCLPersistent::Methods()};
  return &table;
}

void TJVCLListItemMethods::DoCancelEdit(TJValueList*, TJValue& result) {
  auto* item = As<vcl::TVclListItem>();
  item->view()->tree()->closePersistentEditor(item->item(), 0);
  result.SetObject(this);
}

void TJVCLListItemMethods::DoDelete(TJValueList*, TJValue& result) {
  As<vcl::TVclListItem>()->remove();
  // The row is gone, so the result is undefined and not this wrapper, which would invite further
  // calls on it.
  result.SetUndefined();
}

void TJVCLListItemMethods::DoDisplayRect(TJValueList*, TJValue& result) {
  auto* item = As<vcl::TVclListItem>();
  // The rectangle is relative to the tree's viewport, so it changes as the list is scrolled.
  result.SetString(TJString(rectText(item->view()->tree()->visualItemRect(item->item()))));
}

void TJVCLListItemMethods::DoEditCaption(TJValueList*, TJValue& result) {
  auto* item = As<vcl::TVclListItem>();
  item->view()->tree()->editItem(item->item(), 0);
  // editItem returns before the user has typed anything, so true means only that editing was
  // requested, not that the caption changed.
  result.SetBool(true);
}

void TJVCLListItemMethods::DoMakeVisible(TJValueList*, TJValue& result) {
  auto* item = As<vcl::TVclListItem>();
  item->view()->tree()->scrollToItem(item->item());
  result.SetObject(this);
}

void TJVCLListItemMethods::DoUpdate(TJValueList*, TJValue& result) {
  // A scroll area paints its rows on the viewport, so that widget has to be updated. This redraws
  // the whole visible part, not just this row.
  As<vcl::TVclListItem>()->view()->tree()->viewport()->update();
  result.SetObject(this);
}

// Rows have no pictures here.
void TJVCLListItemMethods::DoSubItemImages(TJValueList*, TJValue& result) {
  Object();
  result.SetInteger(-1);
}

const TJMethodTable* TJVCLListColumnsMethods::Methods() const {
  using T = TJVCLListColumnsMethods;
  static const TJMethodTable table{{{"items", &T::DoItems}, {"add", &T::DoAdd}}, TJVCLPersistent::Methods()};
  return &table;
}

void TJVCLListColumnsMethods::DoItems(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* columns = As<vcl::TVclListColumns>();
  const int index = IndexArgument(args, columns->count());
  result = Wrap(columns->column(index));
}

// Returns the new column, ready for its properties to be set.
void TJVCLListColumnsMethods::DoAdd(TJValueList*, TJValue& result) { result = Wrap(As<vcl::TVclListColumns>()->add()); }

const TJMethodTable* TJVCLTreeNodesMethods::Methods() const {
  using T = TJVCLTreeNodesMethods;
  static const TJMethodTable table{{
      {"add", &T::DoAdd}, {"addChild", &T::DoAddChild}, {"clear", &T::DoClear}, {"item", &T::DoItem},
  }, TJVCLPersistent::Methods()};
  return &table;
}

namespace {

// Unchecked like listViewOf, and it holds for the same reason: the caster gives these methods to
// TVclTreeNodes only.
vcl::TVclTreeView* treeViewOf(vcl::TVclPersistent* nodes) {
  return static_cast<vcl::TVclTreeView*>(static_cast<vcl::TVclViewItems*>(nodes)->view());
}

}  // namespace

void TJVCLTreeNodesMethods::DoAdd(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  // The node wrapped as the result can serve as the first argument of a later add or addChild.
  result = Wrap(treeViewOf(Object())->add(WrappedObject<vcl::TVclTreeNode>(args->Get(0)), textArgument(args, 1)));
}

void TJVCLTreeNodesMethods::DoAddChild(TJValueList* args, TJValue& result) {
  NeedArguments(args, 2);
  result = Wrap(treeViewOf(Object())->addChild(WrappedObject<vcl::TVclTreeNode>(args->Get(0)), textArgument(args, 1)));
}

void TJVCLTreeNodesMethods::DoClear(TJValueList*, TJValue& result) {
  // Removes the first top-level node until none is left, so remove() must take the node out of the
  // tree or the loop would not end.
  vcl::TVclTreeView* view = treeViewOf(Object());
  while (view->tree()->topLevelItemCount()) view->itemFor(view->tree()->topLevelItem(0))->remove();
  result.SetObject(this);
}

// item(i): the i-th node counted through the whole tree, top to bottom.
void TJVCLTreeNodesMethods::DoItem(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  vcl::TVclTreeView* view = treeViewOf(Object());
  int index = args->Get(0).ToInteger();
  // The iterator visits a node before its children, whether or not it is expanded. With top nodes
  // A, holding A1, and B, item(0) is A, item(1) is A1 and item(2) is B. A negative index never
  // counts down to zero and falls through to the failure.
  for (QTreeWidgetItemIterator it(view->tree()); *it; ++it) {
    if (index-- == 0) {
      result = Wrap(view->itemFor(*it));
      return;
    }
  }
  // The argument is read again because index has been counted down and no longer holds what the
  // script passed.
  FailIndex(args->Get(0).ToInteger());
}

const TJMethodTable* TJVCLTreeNodeMethods::Methods() const {
  using T = TJVCLTreeNodeMethods;
  static const TJMethodTable table{{{"delete", &T::DoDelete}, {"item", &T::DoItem}}, TJVCLPersistent::Methods()};
  return &table;
}

void TJVCLTreeNodeMethods::DoDelete(TJValueList*, TJValue& result) {
  As<vcl::TVclTreeNode>()->remove();
  // Undefined for the same reason as with a deleted list row: the node no longer exists for the
  // script to use.
  result.SetUndefined();
}

void TJVCLTreeNodeMethods::DoItem(TJValueList* args, TJValue& result) {
  NeedArguments(args, 1);
  auto* node = As<vcl::TVclTreeNode>();
  // Counts direct children only, unlike item on the node collection, which counts through the
  // whole tree. Qt gives null for an index out of range.
  QTreeWidgetItem* child = node->item()->child(args->Get(0).ToInteger());
  if (!child) FailIndex(args->Get(0).ToInteger());
  result = Wrap(node->view()->itemFor(child));
}

}  // namespace scrivel::gui
