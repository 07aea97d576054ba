/*
 * Turns a picture file into an opaque RGB32 image and resolves the paths a skin gives.
 * LoadPictureFile() takes the format from the extension, checks the file, and decodes it from
 * memory. For a PNG it also reads the transparency from the same bytes, and
 * paintTransparentPixels() gives the clear pixels their key colour.
 */
#include "skin/picture_file.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <array>
#include <optional>
#include <utility>

#include "skin/qt_text.h"
#include "skin/skin_values.h"

namespace tavolin {

namespace {

constexpr qint64 kMaxPictureFileBytes = qint64(256) << 20;

// The lookup compares exactly, so names here must be lower case to match what LowerAscii()
// delivers.
constexpr std::array<std::pair<const char*, PictureFormat>, 7> kExtensions{{
    {"bmp", PictureFormat::Bitmap},
    {"jpg", PictureFormat::Jpeg},
    {"jpeg", PictureFormat::Jpeg},
    {"gif", PictureFormat::Gif},
    {"png", PictureFormat::Png},
    {"ico", PictureFormat::Icon},
    {"dib", PictureFormat::Bitmap},
}};

std::optional<PictureFormat> formatForExtension(const std::string& extension) {
  for (const auto& [name, format] : kExtensions) {
    if (extension == name) return format;
  }
  return std::nullopt;
}

// The decoder turns a PNG's transparent colour into transparent pixels, which the opaque
// picture would show black; they take that colour again so that the colour key cuts them out.
void paintTransparentPixels(QImage& opaque, const QImage& decoded, TColor colour) {
  // Black needs no repainting, since premultiplying has already turned clear pixels black.
  if (colour == 0 || !decoded.hasAlphaChannel()) return;
  const QImage alpha = decoded.convertToFormat(QImage::Format_ARGB32);
  // The low byte of a TColor is red: 0x0000FF gives the opaque pixel 0xFFFF0000.
  const QRgb key = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  for (int y = 0; y < opaque.height(); ++y) {
    const auto* source = reinterpret_cast<const QRgb*>(alpha.constScanLine(y));
    auto* target = reinterpret_cast<QRgb*>(opaque.scanLine(y));
    for (int x = 0; x < opaque.width(); ++x)
      if (qAlpha(source[x]) == 0) target[x] = key;
  }
}

}  // namespace

bool FileExists(const std::string& path) { return !path.empty() && QFileInfo(ToQt(path)).isFile(); }

TPicture LoadPictureFile(const std::string& path) {
  QString file = ToQt(path);
  std::string extension = LowerAscii(QFileInfo(file).suffix().toStdString());
  std::optional<PictureFormat> format = formatForExtension(extension);
  if (!format) throw SkinValueError(path + ": not a known picture format");
  // A FIFO or a device would block or never end.
  const QFileInfo info(file);
  // A missing file passes this check and the size check, and is refused when open() fails.
  if (info.exists() && !info.isFile()) throw SkinValueError(path + ": picture is not a regular file");
  if (info.size() > kMaxPictureFileBytes) throw SkinValueError(path + ": picture file is larger than 256 MB");
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) throw SkinValueError(path + ": picture file cannot be read");
  QByteArray bytes = in.readAll();
  QImage decoded;
  if (!decoded.loadFromData(bytes) || decoded.isNull()) throw SkinValueError(path + ": picture cannot be decoded");
  TPicture picture;
  picture.format = *format;
  // The extension decides here, while the decoder goes by content: PNG data named .bmp decodes,
  // but its transparency is not read.
  if (*format == PictureFormat::Png) picture.png = ReadPngTransparency(std::string_view(bytes.constData(), bytes.size()));
  // Premultiplying first turns fully transparent pixels black.
  picture.image = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied).convertToFormat(QImage::Format_RGB32);
  // Needs the decoded image as well, because picture.image no longer has an alpha channel.
  if (picture.png.any) paintTransparentPixels(picture.image, decoded, picture.png.colour);
  return picture;
}

std::string ResolvePicturePath(const std::string& skinFile, const std::string& value) {
  if (FileExists(value)) return value;
  // Without a slash rfind() returns npos, and npos + 1 wraps to 0, so the value stands alone.
  // "skins/a.txt" with "b.png" gives "skins/b.png". The result may name a file that does not
  // exist.
  return skinFile.substr(0, skinFile.rfind('/') + 1) + value;
}

}  // namespace tavolin
