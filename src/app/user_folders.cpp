/*
 * Creates the configuration folder and seeds the skin folder from the bundled skins, returning the
 * first failure as text.
 */
#include "app/user_folders.h"

#include <filesystem>

namespace tavolin {

std::string PrepareUserFolders(const TBaseDirectory& base) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(fs::path(base.configFile).parent_path(), error);
  if (error) return fs::path(base.configFile).parent_path().string() + ": " + error.message();
  const fs::path skins = base.SkinFolder();
  // An existing skin folder, even an empty one, is left alone.
  if (base.bundledSkins.empty() || fs::exists(skins, error)) return "";
  fs::create_directories(skins.parent_path(), error);
  if (!error) fs::copy(base.bundledSkins, skins, fs::copy_options::recursive, error);
  if (error) return skins.string() + ": " + error.message();
  return "";
}

}  // namespace tavolin
