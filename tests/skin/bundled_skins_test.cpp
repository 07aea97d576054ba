// Every skin shipped in skin/ loads: its pictures decode and its properties parse.

#include <gtest/gtest.h>

#include <filesystem>

#include "skin/skin_form.h"
#include "skin/skin_settings.h"
#include "skin/setting_cipher.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

namespace tavolin {
namespace {

TEST(BundledSkins, EveryShippedSkinLoads) {
  testing::EnsureQtApp();
  testing::TempDir copy;  // the stores a skin writes stay out of the source tree
  std::filesystem::copy(TEST_DATA_DIR "/../skin", copy.str() + "skin", std::filesystem::copy_options::recursive);
  int skins = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(copy.str() + "skin")) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().string());
    TSkinForm form(entry.path().string());
    AttachSkinSettings(form, std::string(kDefaultSettingPassPhrase));
    form.SetStoreWriting(TStoreWriting::Never);
    EXPECT_NO_THROW(form.LoadSkin());
    EXPECT_FALSE(form.Script.Script().empty());
    ++skins;
  }
  EXPECT_GE(skins, 7);
}

}  // namespace
}  // namespace tavolin
