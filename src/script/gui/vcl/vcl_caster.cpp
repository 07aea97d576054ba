/*
 * Finds or makes the script wrapper for a Qt-side object. CastObject first returns the wrapper
 * already linked to the object for the same engine; failing that it asks the factories, newest
 * first, until one answers. The built-in factory walks an ordered table of classes, makes the
 * first match and attaches it to the object. The table and the factory list are process-wide
 * statics without a lock.
 */
#include "script/gui/vcl/vcl_caster.h"

#include <vector>

#include "script/core/object.h"
#include "script/gui/vcl/vcl_bars.h"
#include "script/gui/vcl/vcl_class_wrappers.h"
#include "script/gui/vcl/vcl_dialogs.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_item_views.h"
#include "script/gui/vcl/vcl_menus.h"
#include "script/gui/vcl/vcl_standard_controls.h"
#include "script/gui/vcl/vcl_tabs.h"
#include "script/gui/vcl/vcl_timer.h"

namespace scrivel::gui::vcl {
namespace {

// A Qt class and the function that makes its wrapper. The maker is a plain function pointer, so
// its lambda cannot capture anything.
struct Kind {
  const QMetaObject* meta;
  TJVCLPersistent* (*make)(TJBaseEngine* engine);
};

template <class Wrapper, class Adapter>
Kind kind() {
  // TJVCLOf joins the methods class with the adapter class, so one methods class can serve several
  // adapters, as TJVCLEditMethods does for the edit and the memo.
  return {&Adapter::staticMetaObject, [](TJBaseEngine* engine) -> TJVCLPersistent* {
            return NewObject<TJVCLOf<Wrapper, Adapter>>(engine);
          }};
}

// The most specific class first; each line is tried in turn.
const std::vector<Kind>& kinds() {
  // The order decides the result, because inherits() is true for base classes too. A tool button
  // derives from TVclControl and would get the bare control wrapper if that line stood above its
  // own. New classes therefore go above the four general entries at the end; the last of them,
  // TVclPersistent, catches whatever is left.
  static const std::vector<Kind> all = {
      kind<TJVCLMenuItemMethods, TVclMenuItem>(), kind<TJVCLActionMethods, TVclAction>(),
      kind<TJVCLControl, TVclLabel>(), kind<TJVCLEditMethods, TVclEdit>(), kind<TJVCLEditMethods, TVclMemo>(),
      kind<TJVCLControl, TVclToolButton>(), kind<TJVCLButtonMethods, TVclCheckBox>(),
      kind<TJVCLButtonMethods, TVclRadioButton>(), kind<TJVCLButtonMethods, TVclButton>(),
      kind<TJVCLComboBoxMethods, TVclComboBox>(), kind<TJVCLComponent, TVclTimer>(),
      kind<TJVCLWinControl, TVclSpinEdit>(), kind<TJVCLCheckListBoxMethods, TVclCheckListBox>(),
      kind<TJVCLListBoxMethods, TVclListBox>(), kind<TJVCLWinControl, TVclPanel>(),
      kind<TJVCLWinControl, TVclRadioGroup>(), kind<TJVCLWinControl, TVclGroupBox>(),
      kind<TJVCLWinControl, TVclCoolBar>(), kind<TJVCLToolBarMethods, TVclToolBar>(),
      kind<TJVCLPopupMenuMethods, TVclPopupMenu>(), kind<TJVCLMainMenuMethods, TVclMainMenu>(),
      {&TVclForm::staticMetaObject, [](TJBaseEngine* engine) -> TJVCLPersistent* { return NewObject<TJVCLBaseForm>(engine); }},
      kind<TJVCLControl, TVclSplitter>(), kind<TJVCLProgressMethods, TVclProgressBar>(),
      kind<TJVCLListItemMethods, TVclListItem>(), kind<TJVCLListItemsMethods, TVclListItems>(),
      kind<TJVCLListColumnsMethods, TVclListColumns>(), kind<TJVCLWinControl, TVclListView>(),
      kind<TJVCLTreeNodeMethods, TVclTreeNode>(), kind<TJVCLTreeNodesMethods, TVclTreeNodes>(),
      kind<TJVCLWinControl, TVclTreeView>(), kind<TJVCLWinControl, TVclStatusBar>(),
      kind<TJVCLControl, TVclImage>(), kind<TJVCLPageMethods, TVclPageControl>(),
      kind<TJVCLWinControl, TVclTabSheet>(), kind<TJVCLTabMethods, TVclTabControl>(),
      kind<TJVCLStatusPanelsMethods, TVclStatusPanels>(), kind<TJVCLWinControl, TVclUpDown>(),
      kind<TJVCLDialogMethods, TVclSaveDialog>(), kind<TJVCLDialogMethods, TVclOpenDialog>(),
      kind<TJVCLDialogMethods, TVclFontDialog>(), kind<TJVCLFindDialogMethods, TVclReplaceDialog>(),
      kind<TJVCLFindDialogMethods, TVclFindDialog>(),
      // Parts of controls that scripts reach through properties.
      kind<TJVCLStringsMethods, TVclStrings>(), kind<TJVCLPersistent, TVclFont>(),
      kind<TJVCLPersistent, TVclStatusPanel>(), kind<TJVCLPersistent, TVclListColumn>(),
      {&TVclWinControl::staticMetaObject, [](TJBaseEngine* e) -> TJVCLPersistent* { return NewObject<TJVCLWinControl>(e); }},
      {&TVclControl::staticMetaObject, [](TJBaseEngine* e) -> TJVCLPersistent* { return NewObject<TJVCLControl>(e); }},
      {&TVclComponent::staticMetaObject, [](TJBaseEngine* e) -> TJVCLPersistent* { return NewObject<TJVCLComponent>(e); }},
      {&TVclPersistent::staticMetaObject, [](TJBaseEngine* e) -> TJVCLPersistent* { return NewObject<TJVCLPersistent>(e); }},
  };
  return all;
}

TJObject* builtIn(QObject* object, TJBaseEngine* engine) {
  // Other QObjects give null here, which leaves them to factories added by the program.
  auto* persistent = qobject_cast<TVclPersistent*>(object);
  if (!persistent) return nullptr;
  for (const Kind& k : kinds()) {
    if (!persistent->metaObject()->inherits(k.meta)) continue;
    TJVCLPersistent* w = k.make(engine);
    // Attached as Borrowed because the object already exists on the Qt side and was not made for
    // this wrapper.
    w->Attach(persistent, TJOwnership::Borrowed);
    return w;
  }
  return nullptr;
}

std::vector<TVclWrapperFactory>& factories() {
  // A local static is built on first use, so a factory may be added even during static
  // initialisation. The built-in one stays first in the list and is thus asked last.
  static std::vector<TVclWrapperFactory> all{builtIn};
  return all;
}

}  // namespace

void AddWrapperFactory(TVclWrapperFactory factory) { factories().push_back(std::move(factory)); }

TJObject* CastObject(QObject* object, TJBaseEngine* engine) {
  if (!object) return nullptr;
  // One object has one wrapper.
  if (auto* persistent = qobject_cast<TVclPersistent*>(object)) {
    auto* linked = dynamic_cast<TJVCLPersistent*>(persistent->link());
    // A wrapper linked to another engine is not handed out, since its script object belongs to
    // that engine.
    if (linked && linked->Engine() == engine) return linked;
  }
  const auto& all = factories();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    // A factory declines an object by returning null, and the next older one is asked.
    if (TJObject* w = (*it)(object, engine)) return w;
  }
  return nullptr;
}

}  // namespace scrivel::gui::vcl
