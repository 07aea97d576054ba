#pragma once
// Skin packages: one `.tvskin` file (a zip archive) that carries a skin folder with a
// manifest and a preview picture, for sharing skins. The archive is outside input: every
// entry is checked before anything is written, and unpacking never leaves the user's skin
// folder.
//
// Layout of a package:
//   manifest.json   {"name", "author", "version", "description"}
//   preview.png     optional
//   <folder>/...    the skin folder with its XML files and pictures

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavolin {

class SkinPackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TSkinManifest {
  std::string name, author, version, description;  // UTF-8
};

// Bounds against archives built to exhaust the disk or the memory (zip bombs). The sizes
// are counted while unpacking, not taken from the archive's own headers.
struct TPackageLimits {
  std::size_t maxEntries = 10000;
  std::uint64_t maxEntryBytes = 256ull << 20;
  std::uint64_t maxTotalBytes = 512ull << 20;
  std::uint64_t maxManifestBytes = 64ull << 10;
};

inline constexpr const char* kSkinPackageExtension = ".tvskin";
inline constexpr const char* kManifestEntry = "manifest.json";
inline constexpr const char* kPreviewEntry = "preview.png";

struct TSkinPackage {
  std::string file;                    // the archive (UTF-8 path)
  TSkinManifest manifest;
  std::string folder;                  // the one top folder holding the skin
  std::vector<std::string> skinFiles;  // "*.xml" entries below `folder`, relative to it
  std::string preview;                 // the preview picture's bytes, empty when none
};

// Opens the archive and checks every entry name, kind and size; throws SkinPackageError
// naming the archive and the reason.
TSkinPackage ReadSkinPackage(const std::string& file, const TPackageLimits& limits = {});

// Unpacks the skin folder below `skinFolder` (UTF-8) and returns the path of its first
// skin file. An installed skin of the same folder is replaced, keeping the user's stored
// settings (its "*.config" files); until the new folder is complete the old one stays.
std::string InstallSkinPackage(const TSkinPackage& package, const std::string& skinFolder,
                               const TPackageLimits& limits = {});

// Packs the skin folder `dir` into `out` (default: "<folder>.tvskin" in the current
// directory) and returns the archive's path. The manifest comes from `dir/manifest.json`
// when there is one, otherwise it is made from the folder's name; `preview` (a PNG file,
// may be empty) becomes the package's preview. Stored settings ("*.config"), hidden files
// and links are left out.
std::string PackSkin(const std::string& dir, const std::string& out, const std::string& preview);

}  // namespace tavolin
