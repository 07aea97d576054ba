/*
 * Ties the class names that scripts use to the type information of their wrappers, and imports
 * them into an interpreter. One table, built on first use, serves both functions: FindVclClass
 * searches it, and RegisterVclClasses looks up each name of kVclClassNames through FindVclClass.
 * The name list and the table therefore have to agree.
 */
#include "script/gui/vcl/vcl_library.h"

#include <string>
#include <string_view>
#include <vector>

#include "script/core/object.h"
#include "script/core/scrivel.h"
#include "script/gui/vcl/vcl_bars.h"
#include "script/gui/vcl/vcl_class_names.h"
#include "script/gui/vcl/vcl_class_wrappers.h"
#include "script/gui/vcl/vcl_dialogs.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_item_views.h"
#include "script/gui/vcl/vcl_menus.h"
#include "script/gui/vcl/vcl_standard_controls.h"
#include "script/gui/vcl/vcl_tabs.h"
#include "script/gui/vcl/vcl_timer.h"

namespace scrivel::gui {
namespace {

// The name is only a view, which is sound because the table fills it from string literals that
// last as long as the program.
struct VclClass {
  std::string_view name;
  TJClassInfo info;
};

// A static inside the function is built at the first call, so it does not depend on the order in
// which globals are initialized. The vector is const and never grows, so pointers to its elements
// stay valid.
const std::vector<VclClass>& vclClasses() {
  // Most entries pair a wrapper of script methods with the component class to create. Wrappers can
  // be shared: VCLEdit and VCLMemo both use TJVCLEditMethods. The form has a type of its own,
  // TJVCLNewForm.
  static const std::vector<VclClass> classes{
      {"VCLForm", TJClassInfo::Of<TJVCLNewForm>()},
      {"VCLEdit", TJClassInfo::Of<TJVCLNew<TJVCLEditMethods, vcl::TVclEdit>>()},
      {"VCLButton", TJClassInfo::Of<TJVCLNew<TJVCLButtonMethods, vcl::TVclButton>>()},
      {"VCLMemo", TJClassInfo::Of<TJVCLNew<TJVCLEditMethods, vcl::TVclMemo>>()},
      {"VCLLabel", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclLabel>>()},
      {"VCLTimer", TJClassInfo::Of<TJVCLNew<TJVCLComponent, vcl::TVclTimer>>()},
      {"VCLMenuItem", TJClassInfo::Of<TJVCLNew<TJVCLMenuItemMethods, vcl::TVclMenuItem>>()},
      {"VCLMainMenu", TJClassInfo::Of<TJVCLNew<TJVCLMainMenuMethods, vcl::TVclMainMenu>>()},
      {"VCLPopupMenu", TJClassInfo::Of<TJVCLNew<TJVCLPopupMenuMethods, vcl::TVclPopupMenu>>()},
      {"VCLCheckBox", TJClassInfo::Of<TJVCLNew<TJVCLButtonMethods, vcl::TVclCheckBox>>()},
      {"VCLRadioButton", TJClassInfo::Of<TJVCLNew<TJVCLButtonMethods, vcl::TVclRadioButton>>()},
      {"VCLListBox", TJClassInfo::Of<TJVCLNew<TJVCLListBoxMethods, vcl::TVclListBox>>()},
      {"VCLComboBox", TJClassInfo::Of<TJVCLNew<TJVCLComboBoxMethods, vcl::TVclComboBox>>()},
      {"VCLGroupBox", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclGroupBox>>()},
      {"VCLRadioGroup", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclRadioGroup>>()},
      {"VCLPanel", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclPanel>>()},
      {"VCLSplitter", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclSplitter>>()},
      {"VCLCheckListBox", TJClassInfo::Of<TJVCLNew<TJVCLCheckListBoxMethods, vcl::TVclCheckListBox>>()},
      {"VCLImage", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclImage>>()},
      {"VCLTabControl", TJClassInfo::Of<TJVCLNew<TJVCLTabMethods, vcl::TVclTabControl>>()},
      {"VCLTabSheet", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclTabSheet>>()},
      {"VCLPageControl", TJClassInfo::Of<TJVCLNew<TJVCLPageMethods, vcl::TVclPageControl>>()},
      {"VCLProgressBar", TJClassInfo::Of<TJVCLNew<TJVCLProgressMethods, vcl::TVclProgressBar>>()},
      {"VCLTreeView", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclTreeView>>()},
      {"VCLListView", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclListView>>()},
      {"VCLStatusBar", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclStatusBar>>()},
      {"VCLToolButton", TJClassInfo::Of<TJVCLNew<TJVCLControl, vcl::TVclToolButton>>()},
      {"VCLToolBar", TJClassInfo::Of<TJVCLNew<TJVCLToolBarMethods, vcl::TVclToolBar>>()},
      {"VCLCoolBar", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclCoolBar>>()},
      {"VCLAction", TJClassInfo::Of<TJVCLNew<TJVCLActionMethods, vcl::TVclAction>>()},
      {"VCLOpenDialog", TJClassInfo::Of<TJVCLNew<TJVCLDialogMethods, vcl::TVclOpenDialog>>()},
      {"VCLSaveDialog", TJClassInfo::Of<TJVCLNew<TJVCLDialogMethods, vcl::TVclSaveDialog>>()},
      {"VCLFontDialog", TJClassInfo::Of<TJVCLNew<TJVCLDialogMethods, vcl::TVclFontDialog>>()},
      {"VCLFindDialog", TJClassInfo::Of<TJVCLNew<TJVCLFindDialogMethods, vcl::TVclFindDialog>>()},
      {"VCLReplaceDialog", TJClassInfo::Of<TJVCLNew<TJVCLFindDialogMethods, vcl::TVclReplaceDialog>>()},
      {"VCLSpinEdit", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclSpinEdit>>()},
      {"VCLUpDown", TJClassInfo::Of<TJVCLNew<TJVCLWinControl, vcl::TVclUpDown>>()},
  };
  return classes;
}

}  // namespace

void RegisterVclClasses(TScrivel& scrivel) {
  // The result is dereferenced without a test, so every name in kVclClassNames must have an entry
  // in the table; add a new class to both. The import order is that of the name list, and a table
  // entry missing from the list can be found but is not imported.
  for (std::string_view name : kVclClassNames) scrivel.ImportObject(std::string(name), *FindVclClass(name));
}

// Gives null for an unknown name. The match is exact, letter case included: VCLEdit is found,
// vcledit is not.
const TJClassInfo* FindVclClass(std::string_view name) {
  // Taken by reference because the address of its info is returned; a copy would be gone by then.
  for (const VclClass& c : vclClasses()) {
    if (c.name == name) return &c.info;
  }
  return nullptr;
}

}  // namespace scrivel::gui
