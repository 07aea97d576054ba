/*
 * Builds tiny PNG byte strings in memory and checks what ReadPngTransparency reports for them.
 * chunk frames a type and its data, png puts the chunks in order with an optional extra ahead of
 * IDAT, and the table runs several colour types and bit depths through the reader.
 */
#include "skin/png_transparency.h"

#include <gtest/gtest.h>

#include <string>

namespace tavolin {
namespace {

std::string chunk(const std::string& type, const std::string& data) {
  std::string out;
  // PNG lengths are big-endian and count the data alone, without the type or the CRC.
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((data.size() >> shift) & 0xFF);
  return out + type + data + std::string(4, '\0');  // the CRC is not checked
}

std::string png(int colourType, int bitDepth, const std::string& extra) {
  // The explicit length 8 is needed: without it the string would end at the first zero byte.
  std::string ihdr = std::string("\0\0\0\x04\0\0\0\x04", 8) + static_cast<char>(bitDepth) +
                     static_cast<char>(colourType) + std::string(3, '\0');
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + extra + chunk("IDAT", "") + chunk("IEND", "");
}

TEST(PngTransparency, ModesAndColours) {
  struct Case {
    const char* name;
    std::string bytes;
    bool any;
    TColor colour;
  };
  // TColor holds red in its low byte, so the samples 10, 20, 30 give 0x302010. Of 16-bit samples
  // the high byte counts, a 2-bit grey of 2 scales to 2 * 255 / 3 = 0xAA, and in the palette case
  // entry 1 is the one with alpha 0, so its bytes 04 05 06 give 0x060504.
  const Case cases[] = {
      {"rgb without tRNS", png(2, 8, ""), false, 0},
      {"rgba", png(6, 8, ""), true, 0},
      {"grey+alpha", png(4, 8, ""), true, 0},
      {"rgb tRNS", png(2, 8, chunk("tRNS", std::string("\0\x10\0\x20\0\x30", 6))), true, 0x302010},
      {"rgb16 tRNS", png(2, 16, chunk("tRNS", std::string("\x12\x34\x56\x78\x9a\xbc", 6))), true, 0x9A5612},
      {"grey2 tRNS", png(0, 2, chunk("tRNS", std::string("\0\x02", 2))), true, 0xAAAAAA},
      {"palette tRNS", png(3, 8, chunk("PLTE", "\x01\x02\x03\x04\x05\x06") + chunk("tRNS", std::string("\xff\0", 2))),
       true, 0x060504},
      {"not a png", "GIF89a", false, 0},
  };
  for (const Case& c : cases) {
    PngTransparency found = ReadPngTransparency(c.bytes);
    EXPECT_EQ(found.any, c.any) << c.name;
    EXPECT_EQ(found.colour, c.colour) << c.name;
  }
}

}  // namespace
}  // namespace tavolin
