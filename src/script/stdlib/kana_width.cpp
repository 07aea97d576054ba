/*
 * Maps Shift_JIS text between widths and between the two kana scripts, one character at a time.
 * MapWidth walks the bytes, takes a lead byte and its successor as one code and treats other bytes
 * as single characters. Narrowing looks a code up in a table built on first use from the two
 * widening arrays, so both directions stay in step when an array changes. Widening single bytes
 * goes through those arrays directly, with FullWidthKana merging a kana and a following voicing
 * mark into one character.
 */
#include "script/stdlib/kana_width.h"

#include <array>
#include <unordered_map>

namespace scrivel {
namespace {

// The half-width voicing marks are separate bytes that follow their kana, whereas full-width text
// has one code for the combined character.
constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;

// Full-width Shift_JIS codes of ASCII 0x20-0x7E. The quotes, backslash and tilde take the
// forms Japanese text uses for them ("”", "’", "￥", "～").
constexpr std::array<std::uint16_t, 95> kFullWidthAscii = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196,
    0x817B, 0x8143, 0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254,
    0x8255, 0x8256, 0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197,
    0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269, 0x826A,
    0x826B, 0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275,
    0x8276, 0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x814D, 0x8281,
    0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288, 0x8289, 0x828A, 0x828B, 0x828C,
    0x828D, 0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,
    0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8160};

// Full-width Shift_JIS codes of the half-width katakana 0xA1-0xDF.
constexpr std::array<std::uint16_t, 63> kFullWidthKana = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B};

// Needs its own constant because the code after "ウ" (0x8345) is 0x8346, the small "ェ", so the base
// + 1 rule would give the wrong character.
constexpr std::uint16_t kVu = 0x8394;  // "ヴ", the voiced "ウ"

// Katakana 0x8340-0x8393 (0x837F unused) and hiragana 0x829F-0x82F1 pair up in order;
// so do the iteration marks "ヽヾ" and "ゝゞ".
constexpr std::uint16_t kFirstKatakana = 0x8340, kLastKatakana = 0x8393, kKatakanaGap = 0x837F;
// 83 codes, as many as the katakana range has once its gap is left out.
constexpr std::uint16_t kFirstHiragana = 0x829F, kLastHiragana = 0x82F1;
constexpr std::uint16_t kKatakanaIteration = 0x8152, kHiraganaIteration = 0x8154;

// These are the kana whose voiced form directly follows the plain one in the full-width table, so
// that base + 1 is valid. 0xB3 is left out and handled through kVu.
bool takesVoicedMark(unsigned char kana) {
  return (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE);
}
// For these five kana the full-width codes run plain, voiced, semi-voiced: 0xCA is 0x836E, then
// 0x836F and 0x8370.
bool takesSemiVoicedMark(unsigned char kana) { return kana >= 0xCA && kana <= 0xCE; }

std::uint16_t katakanaToHiragana(std::uint16_t code) {
  // Codes above the gap move down by one, since hiragana has no hole there: 0x837E becomes 0x82DD
  // and 0x8380 becomes 0x82DE. "ヴ" lies past the range and stays as it is.
  if (code >= kFirstKatakana && code <= kLastKatakana && code != kKatakanaGap)
    return static_cast<std::uint16_t>(kFirstHiragana + code - kFirstKatakana -
                                      (code > kKatakanaGap ? 1 : 0));
  // The second mark of each pair is the voiced one, and the offset of 0 or 1 carries over.
  if (code == kKatakanaIteration || code == kKatakanaIteration + 1)
    return static_cast<std::uint16_t>(code - kKatakanaIteration + kHiraganaIteration);
  return code;
}

std::uint16_t hiraganaToKatakana(std::uint16_t code) {
  if (code >= kFirstHiragana && code <= kLastHiragana) {
    auto k = static_cast<std::uint16_t>(kFirstKatakana + code - kFirstHiragana);
    // Steps over the unused 0x837F: 0x82DE first gives 0x837F and so becomes 0x8380.
    return static_cast<std::uint16_t>(k >= kKatakanaGap ? k + 1 : k);
  }
  if (code == kHiraganaIteration || code == kHiraganaIteration + 1)
    return static_cast<std::uint16_t>(code - kHiraganaIteration + kKatakanaIteration);
  return code;
}

// Full-width code -> its half-width bytes (one or two: a voiced kana splits into the kana
// and its mark). "＼" also narrows to the backslash.
const std::unordered_map<std::uint16_t, std::string>& halfWidthForms() {
  static const auto table = [] {
    // Built once, on the first call, and only read afterwards.
    std::unordered_map<std::uint16_t, std::string> t;
    for (std::size_t i = 0; i < kFullWidthAscii.size(); ++i)
      t[kFullWidthAscii[i]] = std::string(1, static_cast<char>(0x20 + i));
    t[0x815F] = "\\";
    for (std::size_t i = 0; i < kFullWidthKana.size(); ++i) {
      const auto kana = static_cast<unsigned char>(0xA1 + i);
      t[kFullWidthKana[i]] = std::string(1, static_cast<char>(kana));
      // The voiced and semi-voiced codes have no entry in kFullWidthKana, so they are derived
      // here: 0x834B narrows to 0xB6 0xDE. FullWidthKana applies the same offsets in the other
      // direction.
      if (takesVoicedMark(kana))
        t[static_cast<std::uint16_t>(kFullWidthKana[i] + 1)] = {static_cast<char>(kana), static_cast<char>(kVoicedMark)};
      if (takesSemiVoicedMark(kana))
        t[static_cast<std::uint16_t>(kFullWidthKana[i] + 2)] = {static_cast<char>(kana), static_cast<char>(kSemiVoicedMark)};
    }
    t[kVu] = {static_cast<char>(0xB3), static_cast<char>(kVoicedMark)};
    return t;
  }();
  return table;
}

// Writes the lead byte first, the order in which MapWidth reads a code.
void appendCode(std::string& out, std::uint16_t code) {
  out += static_cast<char>(code >> 8);
  out += static_cast<char>(code & 0xFF);
}

// The gap between the two ranges, 0xA0-0xDF, holds the half-width katakana, so a kana byte is
// never taken for a lead byte.
bool isSjisLead(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

// Indexes the table without a range check, so the caller must test the byte with IsHalfWidthKana
// first. The flag is cleared up front, which leaves it false on the paths that return the plain
// kana.
std::uint16_t FullWidthKana(unsigned char kana, unsigned char next, bool& consumedNext) {
  consumedNext = false;
  const std::uint16_t base = kFullWidthKana[kana - 0xA1];
  // The comma expression sets the flag and then yields the code to return.
  if (next == kVoicedMark && kana == 0xB3) return consumedNext = true, kVu;
  if (next == kVoicedMark && takesVoicedMark(kana)) return consumedNext = true, static_cast<std::uint16_t>(base + 1);
  if (next == kSemiVoicedMark && takesSemiVoicedMark(kana))
    return consumedNext = true, static_cast<std::uint16_t>(base + 2);
  return base;
}

std::string MapWidth(std::string_view sjis, WidthMapping mapping) {
  std::string out;
  // Neither direction more than doubles the text: a single byte widens to two, and a two-byte code
  // narrows to at most two.
  out.reserve(sjis.size() * 2 + 1);
  // Reading past the end gives 0, which is no voicing mark, so a kana at the end of the text needs
  // no special case.
  const auto byteAt = [&](std::size_t i) { return i < sjis.size() ? static_cast<unsigned char>(sjis[i]) : 0; };
  for (std::size_t i = 0; i < sjis.size();) {
    const unsigned char c = byteAt(i);
    if (c == 0) break;
    // A lead byte that ends the text has no partner and is handled as a single byte below, which
    // copies it in every mapping.
    if (isSjisLead(c) && i + 1 < sjis.size()) {
      const auto code = static_cast<std::uint16_t>(c << 8 | byteAt(i + 1));
      i += 2;
      if (mapping == WidthMapping::HalfWidth) {
        const auto& forms = halfWidthForms();
        // A code without a half-width form, such as a kanji, falls through and is appended
        // unchanged.
        if (auto it = forms.find(code); it != forms.end()) {
          out += it->second;
          continue;
        }
      }
      appendCode(out, mapping == WidthMapping::Hiragana   ? katakanaToHiragana(code)
                      : mapping == WidthMapping::Katakana ? hiraganaToKatakana(code)
                                                          : code);
      continue;
    }
    ++i;
    // Only widening changes single bytes. The hiragana and katakana mappings therefore leave
    // half-width katakana alone.
    if (mapping != WidthMapping::FullWidth) {
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c <= 0x7E) {
      appendCode(out, kFullWidthAscii[c - 0x20]);
    } else if (IsHalfWidthKana(c)) {
      bool consumed = false;
      // The index has already moved on, so byteAt(i) is the byte after the kana.
      appendCode(out, FullWidthKana(c, byteAt(i), consumed));
      // Skips the mark that was merged, which would otherwise appear a second time as a character
      // of its own.
      if (consumed) ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace scrivel
