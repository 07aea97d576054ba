#pragma once
// The names of the script GUI classes, known without Qt: a host that loads the classes
// only when a script first makes one registers these names before.

#include <array>
#include <string_view>

namespace scrivel::gui {

inline constexpr std::array<std::string_view, 37> kVclClassNames{
    "VCLForm", "VCLEdit", "VCLButton", "VCLMemo", "VCLLabel", "VCLTimer", "VCLMenuItem", "VCLMainMenu",
    "VCLPopupMenu", "VCLCheckBox", "VCLRadioButton", "VCLListBox", "VCLComboBox", "VCLGroupBox",
    "VCLRadioGroup", "VCLPanel", "VCLSplitter", "VCLCheckListBox", "VCLImage", "VCLTabControl",
    "VCLTabSheet", "VCLPageControl", "VCLProgressBar", "VCLTreeView", "VCLListView", "VCLStatusBar",
    "VCLToolButton", "VCLToolBar", "VCLCoolBar", "VCLAction", "VCLOpenDialog", "VCLSaveDialog",
    "VCLFontDialog", "VCLFindDialog", "VCLReplaceDialog", "VCLSpinEdit", "VCLUpDown"
};

}  // namespace scrivel::gui
