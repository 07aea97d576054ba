/*
 * Checks skin paths in both directions: an absolute path becomes one relative to a base folder,
 * and a stored value becomes a path that can be opened again.
 */
#include "app/relative_path.h"

#include <gtest/gtest.h>

namespace tavolin {
namespace {

TEST(RelativeSkinPath, CountsUpFromTheBase) {
  struct Case {
    const char* base;
    const char* path;
    const char* relative;
  };
  // From /home/u/t/ to /opt/s/x.xml the two share just the root, so three folders are climbed:
  // ../../../opt/s/x.xml. A path that is already relative comes back unchanged.
  for (const Case& c : {Case{"/t/", "/t/skin/a/a.xml", "skin/a/a.xml"}, Case{"/t/bin/", "/t/skin/a.xml", "../skin/a.xml"},
                        Case{"/home/u/t/", "/opt/s/x.xml", "../../../opt/s/x.xml"},
                        Case{"/t/", "/T/skin/a.xml", "../T/skin/a.xml"},  // letter case counts on Linux
                        Case{"/t/", "/t/a.xml", "a.xml"}, Case{"/t/", "rel/a.xml", "rel/a.xml"},
                        Case{"/t/", "/t/\x83\x5c/a.xml", "\x83\x5c/a.xml"}}) {
    EXPECT_EQ(RelativeSkinPath(c.base, c.path), c.relative) << c.path;
  }
}

TEST(RelativeSkinPath, StoredValueReopensFromTheBase) {
  auto exists = [](const std::string& path) { return path == "/t/skin/a/a.xml"; };
  EXPECT_EQ(StoredSkinPath("/t/", "skin/a/a.xml", exists), "/t/skin/a/a.xml");
  EXPECT_EQ(StoredSkinPath("/t/", "/elsewhere/b.xml", exists), "/elsewhere/b.xml");
}

}  // namespace
}  // namespace tavolin
