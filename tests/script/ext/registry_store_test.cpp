/*
 * Tests the registry store, which keeps registry keys as folders on disk and typed values inside
 * them. The tests write through one store object and read back through it or through a second one
 * on the same folder, so that the second can know only what reached the disk. Lookups ignore case
 * and take either slash as separator. Paths that could lead out of the store's folder must be
 * refused before anything is created, and the last test checks where the per-user folder lies.
 */
#include "script/ext/registry_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace scrivel {
namespace {

using tavolin::testing::TempDir;

struct RegistryStoreTest : ::testing::Test {
  TempDir dir;
  // Initialised from dir, so dir has to stay declared first.
  TRegistryStore store{dir / "registry"};
};

TEST_F(RegistryStoreTest, ValuesRoundTripByTypeAndKeepTheirOrder) {
  const std::string key = "HKEY_CURRENT_USER\\Software\\Vendor";
  store.WriteValue(key, "b", TRegistryValue::Text("line\r\nwith\ttab\\ and \0nul"));
  store.WriteValue(key, "a", {TRegistryValue::Type::DWord, {}, 4294967295u});
  // The length is given because the data starts with a NUL, which would otherwise end the string
  // at once.
  store.WriteValue(key, "bin", {TRegistryValue::Type::Binary, std::string("\x00\xff\x10", 3), 0});
  store.WriteValue(key, "multi", {TRegistryValue::Type::MultiString, std::string("x\0y\0", 4), 0});
  // Names ignore case, so this replaces the value b: it takes the new data but keeps its first
  // place and its old spelling in the list below.
  store.WriteValue(key, "B", TRegistryValue::Text("replaced"));

  TRegistryStore reopened(dir / "registry");
  EXPECT_EQ(reopened.ValueNames(key), (std::vector<std::string>{"b", "a", "bin", "multi"}));
  EXPECT_EQ(reopened.ReadValue("hkey_current_user/SOFTWARE/vendor", "b")->data, "replaced");
  EXPECT_EQ(reopened.ReadValue(key, "a")->number, 4294967295u);
  EXPECT_EQ(reopened.ReadValue(key, "bin")->data, std::string("\x00\xff\x10", 3));
  const auto multi = reopened.ReadValue(key, "multi");
  EXPECT_EQ(multi->type, TRegistryValue::Type::MultiString);
  EXPECT_EQ(multi->data, std::string("x\0y\0", 4));
  EXPECT_FALSE(reopened.ReadValue(key, "missing"));
  EXPECT_FALSE(reopened.ReadValue("HKEY_CURRENT_USER\\Nothing", "a"));
}

TEST_F(RegistryStoreTest, TextWithControlBytesSurvives) {
  // The 12 bytes include a backslash followed by the digit 0 and, right after it, a real NUL. A
  // stored form that escapes control bytes has to keep the two apart.
  const std::string text("a\tb\nc\r\\0\0end", 12);
  store.WriteValue("K", "name\twith\ntabs", TRegistryValue::Text(text));
  EXPECT_EQ(store.ReadValue("K", "name\twith\ntabs")->data, text);
}

TEST_F(RegistryStoreTest, KeysAreFoldersListedWithoutCaseAndDeletedOnRequest) {
  store.CreateKey("Root\\beta");
  store.CreateKey("Root\\Alpha\\Deep");
  store.CreateKey("root\\ALPHA");  // the existing key, not a second one
  // A leading dot, a percent sign and a forward slash as separator: the first two must come back
  // unchanged in the list.
  store.CreateKey("Root\\.hidden%name/sub");
  EXPECT_EQ(store.SubKeys("Root"), (std::vector<std::string>{".hidden%name", "Alpha", "beta"}));
  EXPECT_TRUE(store.KeyExists("ROOT\\.HIDDEN%NAME\\sub"));
  // Refused because Deep lies below Alpha; the same key goes once subkeys are included, and
  // deleting it again reports false.
  EXPECT_FALSE(store.DeleteKey("Root\\Alpha", TKeyDeletion::EmptyOnly));
  EXPECT_TRUE(store.KeyExists("Root\\Alpha\\Deep"));
  EXPECT_TRUE(store.DeleteKey("Root\\Alpha", TKeyDeletion::WithSubkeys));
  EXPECT_FALSE(store.KeyExists("Root\\Alpha"));
  EXPECT_FALSE(store.DeleteKey("Root\\Alpha", TKeyDeletion::WithSubkeys));
  // The empty path names the root itself, which cannot be deleted, so the store's folder remains.
  EXPECT_FALSE(store.DeleteKey("", TKeyDeletion::WithSubkeys));
  EXPECT_TRUE(std::filesystem::is_directory(store.Folder()));
  store.WriteValue("Root\\beta", "v", TRegistryValue::Text("1"));
  EXPECT_TRUE(store.DeleteValue("Root\\beta", "V"));
  EXPECT_FALSE(store.DeleteValue("Root\\beta", "V"));
  // Removing the last value leaves the key in place with an empty list.
  EXPECT_TRUE(store.ValueNames("Root\\beta").empty());
}

// The pair holds the test's name and the path. The path is a std::string so that it can carry a
// NUL byte.
class EscapingKeyPath : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(EscapingKeyPath, IsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  TRegistryStore store(dir / "registry");
  const std::string path = GetParam().second;
  EXPECT_THROW(store.WriteValue(path, "v", TRegistryValue::Text("x")), TRegistryError);
  EXPECT_THROW(store.CreateKey(path), TRegistryError);
  EXPECT_THROW(store.KeyExists(path), TRegistryError);
  EXPECT_THROW(store.DeleteKey(path, TKeyDeletion::WithSubkeys), TRegistryError);
  // The constructor does not create the folder, so its absence shows that none of the refused
  // calls got as far as writing.
  EXPECT_FALSE(std::filesystem::exists(dir / "registry"));
  // This is where both parent cases would end up: registry/a/../../x and registry/../x each lead
  // to x beside the store.
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

INSTANTIATE_TEST_SUITE_P(Paths, EscapingKeyPath,
                         ::testing::Values(std::pair{"parent", std::string("a\\..\\..\\x")},
                                           std::pair{"parentSlash", std::string("../x")},
                                           std::pair{"dot", std::string("a\\.\\b")},
                                           std::pair{"absolute", std::string("/tmp/x")},
                                           std::pair{"nul", std::string("a\0b", 3)}),
                         [](const auto& info) { return std::string(info.param.first); });

TEST(RegistryStoreFolder, FollowsXdgConfigHome) {
  const char* old = std::getenv("XDG_CONFIG_HOME");
  // Copied before setenv, which may invalidate the text getenv returned. Afterwards old serves
  // only to tell an unset variable from an empty one, so that the variable is restored or removed
  // accordingly.
  const std::string saved = old ? old : "";
  setenv("XDG_CONFIG_HOME", "/some/config", 1);
  EXPECT_EQ(TRegistryStore::UserFolder(), "/some/config/tavolin/registry");
  if (old) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace scrivel
