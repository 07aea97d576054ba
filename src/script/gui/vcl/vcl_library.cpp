#include "script/gui/vcl/vcl_library.h"

#include "script/core/object.h"
#include "script/core/scrivel.h"
#include "script/gui/vcl/vcl_bars.h"
#include "script/gui/vcl/vcl_class_wrappers.h"
#include "script/gui/vcl/vcl_dialogs.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_item_views.h"
#include "script/gui/vcl/vcl_menus.h"
#include "script/gui/vcl/vcl_standard_controls.h"
#include "script/gui/vcl/vcl_tabs.h"
#include "script/gui/vcl/vcl_timer.h"

namespace scrivel::gui {

void RegisterVclClasses(TScrivel& scrivel) {
  auto add = [&scrivel](const char* name, const TJClassInfo& info) { scrivel.ImportObject(name, info); };
  add("VCLForm", TJClassInfo::Of<TJVCLNewForm>());
  add("VCLEdit", TJClassInfo::Of<TJVCLNew<TJVCLEditMethods, vcl::TVclEdit>>());
  add("VCLButton", TJClassInfo::Of<TJVCLNew<TJVCLButtonMethods, vcl::TVclButton>>());
  add("VCLMemo", TJClassInfo::Of<TJVCLNew<TJVCLEditMethods, vcl::TVclMemo>>());
  add("VCLLabel", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclLabel>>());
  add("VCLTimer", TJClassInfo::Of<TJVCLNew<TJVCLComponent, vcl::TVclTimer>>());
  add("VCLMenuItem", TJClassInfo::Of<TJVCLNew<TJVCLMenuItemMethods, vcl::TVclMenuItem>>());
  add("VCLMainMenu", TJClassInfo::Of<TJVCLNew<TJVCLMainMenuMethods, vcl::TVclMainMenu>>());
  add("VCLPopupMenu", TJClassInfo::Of<TJVCLNew<TJVCLPopupMenuMethods, vcl::TVclPopupMenu>>());
  add("VCLCheckBox", TJClassInfo::Of<TJVCLNew<TJVCLButtonMethods, vcl::TVclCheckBox>>());
  add("VCLRadioButton", TJClassInfo::Of<TJVCLNew<TJVCLButtonMethods, vcl::TVclRadioButton>>());
  add("VCLListBox", TJClassInfo::Of<TJVCLNew<TJVCLListBoxMethods, vcl::TVclListBox>>());
  add("VCLComboBox", TJClassInfo::Of<TJVCLNew<TJVCLComboBoxMethods, vcl::TVclComboBox>>());
  add("VCLGroupBox", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclGroupBox>>());
  add("VCLRadioGroup", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclRadioGroup>>());
  add("VCLPanel", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclPanel>>());
  add("VCLSplitter", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclSplitter>>());
  add("VCLCheckListBox", TJClassInfo::Of<TJVCLNew<TJVCLCheckListBoxMethods, vcl::TVclCheckListBox>>());
  add("VCLImage", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclImage>>());
  add("VCLTabControl", TJClassInfo::Of<TJVCLNew<TJVCLTabMethods, vcl::TVclTabControl>>());
  add("VCLTabSheet", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclTabSheet>>());
  add("VCLPageControl", TJClassInfo::Of<TJVCLNew<TJVCLPageMethods, vcl::TVclPageControl>>());
  add("VCLProgressBar", TJClassInfo::Of<TJVCLNew<TJVCLProgressMethods, vcl::TVclProgressBar>>());
  add("VCLTreeView", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclTreeView>>());
  add("VCLListView", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclListView>>());
  add("VCLStatusBar", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclStatusBar>>());
  add("VCLToolButton", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclToolButton>>());
  add("VCLToolBar", TJClassInfo::Of<TJVCLNew<TJVCLToolBarMethods, vcl::TVclToolBar>>());
  add("VCLCoolBar", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclCoolBar>>());
  add("VCLAction", TJClassInfo::Of<TJVCLNew<TJVCLActionMethods, vcl::TVclAction>>());
  add("VCLOpenDialog", TJClassInfo::Of<TJVCLNew<TJVCLDialogMethods, vcl::TVclOpenDialog>>());
  add("VCLSaveDialog", TJClassInfo::Of<TJVCLNew<TJVCLDialogMethods, vcl::TVclSaveDialog>>());
  add("VCLFontDialog", TJClassInfo::Of<TJVCLNew<TJVCLDialogMethods, vcl::TVclFontDialog>>());
  add("VCLFindDialog", TJClassInfo::Of<TJVCLNew<TJVCLFindDialogMethods, vcl::TVclFindDialog>>());
  add("VCLReplaceDialog", TJClassInfo::Of<TJVCLNew<TJVCLFindDialogMethods, vcl::TVclReplaceDialog>>());
  add("VCLSpinEdit", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclSpinEdit>>());
  add("VCLUpDown", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclUpDown>>());
}

}  // namespace scrivel::gui
