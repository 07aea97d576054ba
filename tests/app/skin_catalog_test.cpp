/*
 * Builds a small skin tree, lists its XML files and matches the list against the paths of open
 * skins.
 */
#include "app/skin_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tavolin {
namespace {

using testing::TempDir;
using testing::writeFile;

TEST(SkinCatalog, ListsXmlFilesInNameOrderSkippingDotEntries) {
  TempDir dir;
  for (const char* file : {"skin/b/b.xml", "skin/a/a.XML", "skin/a/pic.png", "skin/a/z/deep.xml", "skin/a/m.xml",
                           "skin/.hidden/h.xml", "skin/.h.xml", "skin/c/a.xml", "skin/top.xml"}) {
    writeFile(dir / file, "<skin/>");
  }
  // The link leads back to the skin folder itself, so following it would list the same files again
  // under longer paths.
  std::filesystem::create_directory_symlink(dir / "skin", dir / "skin/b/loop");
  std::string root = dir / "skin";
  std::vector<TSkinFileEntry> files = FindSkinFiles(root);
  std::vector<std::string> paths;
  for (const TSkinFileEntry& file : files) paths.push_back(file.path);
  // The extension matches in either letter case: a.XML is listed, pic.png is not.
  EXPECT_EQ(paths, (std::vector<std::string>{root + "/a/a.XML", root + "/a/m.xml", root + "/a/z/deep.xml",
                                             root + "/b/b.xml", root + "/c/a.xml", root + "/top.xml"}));
  EXPECT_EQ(files[0].caption, "a");
  EXPECT_EQ(files[4].caption, "a");  // same name in another folder: same caption, own path
  EXPECT_TRUE(FindSkinFiles(dir / "missing").empty());

  std::vector<TSkinMenuEntry> entries = SkinMenuEntries(files, {root + "/c/a.xml", root + "/a/a.xml"});
  // openIndex is the position in the list of open paths: /c/a.xml comes first there, so its entry
  // gets 0.
  EXPECT_EQ(entries[4].openIndex, 0);
  EXPECT_EQ(entries[0].openIndex, -1);  // exact comparison: ".XML" is another file name
}

}  // namespace
}  // namespace tavolin
