/*
 * Walks the chunks of a PNG up to its image data to learn whether it declares transparency and in
 * which colour. ReadPngTransparency() remembers the header and palette as it passes them, because
 * trnsColour() needs both to read a tRNS chunk. Checksums are not compared, and a truncated file
 * yields what was found so far.
 */
#include "skin/png_transparency.h"

#include <cstdint>

namespace tavolin {

namespace {

constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};

std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  // Without the cast, a byte of 0x80 or more would be sign-extended where char is signed and
  // overwrite the higher bits.
  for (std::size_t i = 0; i < width; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TColor rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

struct Header {
  int bitDepth = 0;
  int colourType = 0;
};

// A tRNS sample of `bitDepth` bits scaled to 8 bits.
std::uint32_t sample8(std::uint32_t value, int bitDepth) {
  if (bitDepth == 16) return value >> 8;
  // At depth 4 the maximum is 15, so a sample of 10 becomes 170. Depth 0, as before any header,
  // gives 0 instead of dividing by zero.
  std::uint32_t max = (1u << bitDepth) - 1;
  return max ? value * 255 / max : 0;
}

TColor trnsColour(std::string_view data, const Header& header, std::string_view palette) {
  switch (header.colourType) {
    case 0:
      if (data.size() >= 2) {
        std::uint32_t grey = sample8(bigEndian(data, 0, 2), header.bitDepth);
        return rgb(grey, grey, grey);
      }
      break;
    case 2:
      if (data.size() >= 6) {
        return rgb(sample8(bigEndian(data, 0, 2), header.bitDepth), sample8(bigEndian(data, 2, 2), header.bitDepth),
                   sample8(bigEndian(data, 4, 2), header.bitDepth));
      }
      break;
    // Byte i is the alpha of palette entry i, whose colour takes three bytes: entry 2 lies at 6 to
    // 8.
    case 3:
      // The first fully transparent palette entry.
      for (std::size_t i = 0; i < data.size() && 3 * i + 2 < palette.size(); ++i) {
        if (static_cast<unsigned char>(data[i]) == 0) {
          return rgb(static_cast<unsigned char>(palette[3 * i]), static_cast<unsigned char>(palette[3 * i + 1]),
                     static_cast<unsigned char>(palette[3 * i + 2]));
        }
      }
      break;
    default: break;
  }
  // Data that is too short or has no fully transparent entry ends up as black, while the caller
  // still reports transparency.
  return 0;
}

}  // namespace

PngTransparency ReadPngTransparency(std::string_view bytes) {
  PngTransparency result;
  if (!bytes.starts_with(kSignature)) return result;
  Header header;
  std::string_view palette;
  for (std::size_t at = kSignature.size(); at + 8 <= bytes.size();) {
    std::uint32_t length = bigEndian(bytes, at, 4);
    std::string_view type = bytes.substr(at + 4, 4);
    // The loop condition guarantees at + 8 <= size, so this subtraction cannot wrap.
    if (length > bytes.size() - at - 8) break;
    std::string_view data = bytes.substr(at + 8, length);
    if (type == "IHDR" && data.size() >= 10) {
      header.bitDepth = static_cast<unsigned char>(data[8]);
      header.colourType = static_cast<unsigned char>(data[9]);
      result.any = header.colourType == 4 || header.colourType == 6;
    } else if (type == "PLTE") {
      palette = data;
    } else if (type == "tRNS") {
      result.any = true;
      result.colour = trnsColour(data, header, palette);
    } else if (type == "IDAT" || type == "IEND") {
      break;
    }
    // Length, type and checksum take four bytes each: a 13-byte chunk at 8 puts the next one at
    // 33.
    at += 12 + static_cast<std::size_t>(length);
  }
  return result;
}

}  // namespace tavolin
