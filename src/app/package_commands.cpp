/*
 * Runs the pack and install commands and turns exceptions into a message on the error stream plus
 * a failure result. Packing first settles on a preview, either the picture in the folder or one
 * rendered from the main skin, then hands both to PackSkin. Installing reads the package before
 * the dialog opens and unpacks that same object only after the user accepts.
 */
#include "app/package_commands.h"

#include <QTemporaryDir>

#include <filesystem>
#include <ostream>

#include "app/install_dialog.h"
#include "app/render_skin.h"
#include "app/skin_package.h"

namespace fs = std::filesystem;

namespace tavolin {
namespace {

constexpr int kPreviewRenderMs = 300;

// The skin named after its folder, otherwise the first skin file by name.
std::optional<fs::path> mainSkinOf(const fs::path& dir) {
  // A folder "clock" is expected to hold "clock/clock.xml".
  const fs::path named = dir / (dir.filename().string() + ".xml");
  if (fs::is_regular_file(named)) return named;
  std::optional<fs::path> first;
  for (const auto& item : fs::directory_iterator(dir)) {
    // Directory iteration has no defined order, so the smallest path is kept to make the choice
    // repeatable.
    if (item.is_regular_file() && item.path().extension() == ".xml" && (!first || item.path() < *first)) {
      first = item.path();
    }
  }
  return first;
}

}  // namespace

int PackSkinCommand(const std::string& dir, const std::string& outFile, std::ostream& out, std::ostream& err) {
  try {
    // mainSkinOf needs a real last component: "skins/clock/" has an empty file name and "." has
    // only a dot.
    const fs::path folder = fs::weakly_canonical(fs::path(dir));
    std::string preview;
    // Declared out here so that the rendered picture still exists when PackSkin runs; the
    // destructor deletes the directory.
    QTemporaryDir scratch;
    if (fs::is_regular_file(folder / kPreviewEntry)) {
      preview = (folder / kPreviewEntry).string();
    } else if (auto skin = mainSkinOf(folder); skin && scratch.isValid()) {
      const std::string rendered = scratch.filePath(kPreviewEntry).toStdString();
      // A skin that cannot be rendered is still packed, only without a preview.
      if (RenderSkin(skin->string(), rendered, kPreviewRenderMs, TStoredSettings::Ignored, err) == 0) preview = rendered;
    }
    out << PackSkin(dir, outFile, preview) << "\n";
    return 0;
  } catch (const std::exception& error) {
    err << "tavolin: " << error.what() << "\n";
    return 1;
  }
}

std::optional<std::string> InstallSkinCommand(const std::string& file, const std::string& skinFolder,
                                              std::ostream& err) {
  try {
    TSkinPackage package = ReadSkinPackage(file);
    TInstallDialog dialog(package);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return InstallSkinPackage(package, skinFolder);
  } catch (const std::exception& error) {
    err << "tavolin: " << error.what() << "\n";
    return std::nullopt;
  }
}

}  // namespace tavolin
