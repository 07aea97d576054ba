/*
 * Turns a VCL class name into a new component through a fixed table of names and maker functions,
 * searched from the top.
 */
#include "script/gui/vcl/vcl_class_registry.h"

#include <utility>

#include "script/gui/vcl/vcl_bars.h"
#include "script/gui/vcl/vcl_dialogs.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_item_views.h"
#include "script/gui/vcl/vcl_menus.h"
#include "script/gui/vcl/vcl_standard_controls.h"
#include "script/gui/vcl/vcl_tabs.h"
#include "script/gui/vcl/vcl_timer.h"

namespace scrivel::gui::vcl {
namespace {

// One plain function per class, so its address fits the table. T needs a default constructor and
// TVclComponent as a base; the object gets no parent here, so the caller must take charge of it.
template <class T>
TVclComponent* make() {
  return new T;
}

using Maker = TVclComponent* (*)();

// Holds the same 37 classes, in the same order, as kVclClassNames, which spells "TEdit" as
// "VCLEdit". A class added here needs its name there too, for hosts that register names early.
const std::pair<const char*, Maker> kClasses[] = {
    {"TForm", make<TVclForm>}, {"TEdit", make<TVclEdit>}, {"TButton", make<TVclButton>},
    {"TMemo", make<TVclMemo>}, {"TLabel", make<TVclLabel>}, {"TTimer", make<TVclTimer>},
    {"TMenuItem", make<TVclMenuItem>}, {"TMainMenu", make<TVclMainMenu>}, {"TPopupMenu", make<TVclPopupMenu>},
    {"TCheckBox", make<TVclCheckBox>}, {"TRadioButton", make<TVclRadioButton>}, {"TListBox", make<TVclListBox>},
    {"TComboBox", make<TVclComboBox>}, {"TGroupBox", make<TVclGroupBox>}, {"TRadioGroup", make<TVclRadioGroup>},
    {"TPanel", make<TVclPanel>}, {"TSplitter", make<TVclSplitter>}, {"TCheckListBox", make<TVclCheckListBox>},
    {"TImage", make<TVclImage>}, {"TTabControl", make<TVclTabControl>}, {"TTabSheet", make<TVclTabSheet>},
    {"TPageControl", make<TVclPageControl>}, {"TProgressBar", make<TVclProgressBar>},
    {"TTreeView", make<TVclTreeView>}, {"TListView", make<TVclListView>}, {"TStatusBar", make<TVclStatusBar>},
    {"TToolButton", make<TVclToolButton>}, {"TToolBar", make<TVclToolBar>}, {"TCoolBar", make<TVclCoolBar>},
    {"TAction", make<TVclAction>}, {"TOpenDialog", make<TVclOpenDialog>}, {"TSaveDialog", make<TVclSaveDialog>},
    {"TFontDialog", make<TVclFontDialog>}, {"TFindDialog", make<TVclFindDialog>},
    {"TReplaceDialog", make<TVclReplaceDialog>}, {"TSpinEdit", make<TVclSpinEdit>}, {"TUpDown", make<TVclUpDown>},
};

}  // namespace

TVclComponent* MakeComponent(const QString& vclClassName) {
  for (const auto& [name, maker] : kClasses) {
    // Compares the whole name, so "tbutton" finds TButton but "Button" gives null.
    if (vclClassName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return maker();
  }
  return nullptr;
}

}  // namespace scrivel::gui::vcl
