#pragma once
// Decoding a skin's picture files (BMP, JPEG, GIF, PNG, ICO, chosen by extension) into
// the opaque 32-bit images the controls draw.

#include <QImage>

#include <string>

#include "skin/png_transparency.h"

namespace tavolin {

enum class PictureFormat { Bitmap, Jpeg, Gif, Png, Icon };

struct TPicture {
  // Format_RGB32; pixels a PNG leaves transparent have its transparent colour (`png.colour`).
  QImage image;
  PictureFormat format = PictureFormat::Bitmap;
  PngTransparency png;
};

// `path` is a code-page path. Throws SkinValueError naming the file when it is missing,
// has an unknown extension or cannot be decoded.
TPicture LoadPictureFile(const std::string& path);

// Whether a file (not a folder) is at the code-page path.
bool FileExists(const std::string& path);

// A picture path as a skin names it: the value itself when a file is there (absolute, or
// relative to the current directory), otherwise relative to the skin file's folder.
std::string ResolvePicturePath(const std::string& skinFile, const std::string& value);

}  // namespace tavolin
