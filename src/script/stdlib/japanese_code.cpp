/*
 * Detects whether text is in JIS, EUC or Shift_JIS and converts between the three.
 * ConvertJapaneseCode runs the detection and picks one of the direct converters, which can also be
 * called on their own when the source code is known. The row/cell pair of JIS X 0208 is the common
 * ground: EUC is that pair with the high bits set, and Shift_JIS is reached by arithmetic. JIS
 * text switches modes with escapes, so its readers and writers share two templates that track the
 * mode, while half-width kana need their own branches.
 */
#include "script/stdlib/japanese_code.h"

#include <cstdint>

#include "script/stdlib/kana_width.h"

namespace scrivel {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr std::string_view kToTwoByte = "\x1B$B";
constexpr std::string_view kToSingleByte = "\x1B(J";

bool inRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// A byte of `text`, 0 past its end, so that the scans below never leave the string.
unsigned char byteAt(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

struct Pair {
  unsigned char first, second;
};

// The arithmetic between a JIS X 0208 row/cell pair and a Shift_JIS pair, in 8-bit arithmetic.
Pair jisPairToSjis(unsigned char j1, unsigned char j2) {
  // Two JIS rows share one Shift_JIS first byte. 0x24 0x22 gives 0x12 + 0x70 = 0x82 and, the row
  // being even, 0x22 + 0x7E = 0xA0. Rows above 0x5E take the larger offset, so the first byte
  // jumps from 0x9F to 0xE0 and stays clear of the half-width kana.
  const auto s1 = static_cast<unsigned char>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  // Odd rows fill the lower half of the second byte: 0x25 0x22 gives 0x83 0x41. From 0x60 on, one
  // more is added to step over 0x7F, so 0x5F becomes 0x7E and 0x60 becomes 0x80.
  const auto s2 = static_cast<unsigned char>((j1 % 2 == 0) ? j2 + 0x7E : j2 <= 0x5F ? j2 + 0x1F : j2 + 0x20);
  return {s1, s2};
}

Pair sjisPairToJis(unsigned char s1, unsigned char s2) {
  // Inverse of jisPairToSjis. The doubling yields the even row, and a second byte below 0x9F means
  // the odd row before it: 0x83 0x41 gives 0x26, then 0x25, with cell 0x41 - 0x1F = 0x22.
  auto j1 = static_cast<unsigned char>(2 * (s1 - (s1 < 0xA0 ? 0x70 : 0xB0)));
  if (s2 < 0x9F) --j1;
  const auto j2 = static_cast<unsigned char>(s2 >= 0x9F ? s2 - 0x7E : s2 > 0x7F ? s2 - 0x20 : s2 - 0x1F);
  return {j1, j2};
}

void append(std::string& out, Pair p) {
  out += static_cast<char>(p.first);
  out += static_cast<char>(p.second);
}

// Both JIS readers: the escapes switch two-byte mode, every pair inside it goes to
// `writePair`, everything else is copied.
template <typename WritePair>
std::string readJis(std::string_view jis, WritePair writePair) {
  std::string out;
  out.reserve(jis.size());
  bool twoByte = false;
  for (std::size_t i = 0; i < jis.size();) {
    const unsigned char c = byteAt(jis, i);
    if (c == kEsc) {
      if (i + 2 >= jis.size()) break;  // an escape cut short ends the text
      // Only the second byte of an escape is examined, and three bytes are skipped whatever the
      // third is. ESC $ B and ESC $ @ therefore both start two-byte mode, and ESC ( J and ESC ( B
      // both end it. Other escapes are dropped without changing the mode.
      if (jis[i + 1] == '$') twoByte = true;
      if (jis[i + 1] == '(') twoByte = false;
      i += 3;
    } else if (twoByte) {
      if (i + 1 >= jis.size()) break;  // a lone first byte at the end is dropped
      writePair(out, c, byteAt(jis, i + 1));
      i += 2;
    } else {
      out += static_cast<char>(c);
      ++i;
    }
  }
  return out;
}

// Both JIS writers. `readPair` is called at a byte from 0x80 up and returns the JIS pair
// there together with the bytes it took (0 for a lone first byte at the end).
template <typename ReadPair>
std::string writeJis(std::string_view text, ReadPair readPair) {
  std::string out;
  out.reserve(text.size() + text.size() / 2);
  bool twoByte = false;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = byteAt(text, i);
    if (c < 0x80) {
      if (twoByte) out += kToSingleByte;
      twoByte = false;
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    std::size_t taken = 0;
    const Pair pair = readPair(i, taken);
    if (taken == 0) break;
    // Escapes are written only where the mode changes, so a run of pairs shares one. Shift_JIS 61
    // 82 A0 62 becomes 61, ESC $ B, 24 22, ESC ( J, 62.
    if (!twoByte) out += kToTwoByte;
    twoByte = true;
    append(out, pair);
    i += taken;
  }
  return out;
}

Pair fullWidthKanaJis(unsigned char kana, unsigned char next, std::size_t& taken, std::size_t markSize) {
  bool consumed = false;
  const std::uint16_t sjis = FullWidthKana(kana, next, consumed);
  // The caller must already have set `taken` to the size of the kana itself. If FullWidthKana
  // merged the following mark into the character, the mark's bytes are added here, so that
  // writeJis does not emit it a second time: one byte in Shift_JIS, two in EUC with its 0x8E
  // prefix.
  if (consumed) taken += markSize;
  return sjisPairToJis(static_cast<unsigned char>(sjis >> 8), static_cast<unsigned char>(sjis & 0xFF));
}

}  // namespace

JapaneseCode DetectJapaneseCode(std::string_view s) {
  const std::size_t n = s.size();
  // This pass runs first because the main loop stops at its first decision, and a control byte
  // after that point would go unnoticed. As in the main loop, the last byte is not tested as a
  // first byte, so a text of one byte yields None.
  for (std::size_t i = 0; i < 512 && i + 1 < n; ++i) {
    const unsigned char c = byteAt(s, i);
    if (c < 0x08 || c == 0xFF) return JapaneseCode::NonText;
  }
  JapaneseCode result = JapaneseCode::None;
  // EucOrSjis is provisional: the scan goes on, and a later decisive byte replaces it. It is
  // returned only if the text ends without one.
  const auto undecided = [&] { return result == JapaneseCode::None || result == JapaneseCode::EucOrSjis; };
  for (std::size_t i = 0; undecided() && i + 1 < n; ++i) {
    const unsigned char c = byteAt(s, i);
    if (c == kEsc) {
      if (byteAt(s, ++i) == '$') {
        // This second step may run past the end; byteAt then gives 0, which matches neither
        // letter, and a cut escape decides nothing.
        const unsigned char d = byteAt(s, ++i);
        if (d == 'B') result = JapaneseCode::Jis;
        if (d == '@') result = JapaneseCode::Jis1978;
      }
    } else if (c < 0x08 || c == 0xFF) {
      result = JapaneseCode::NonText;
    } else if (c <= 0x7F || c == 0x80 || c == 0xA0) {
      // decides nothing
    } else if (inRange(c, 0x81, 0x8D) || inRange(c, 0x8F, 0x9F)) {
      result = JapaneseCode::Sjis;
    } else if (c == 0x8E) {
      // 0x8E is both a Shift_JIS first byte and the EUC prefix for half-width kana. A second byte
      // in 0xA1 to 0xDF fits both readings; the other ranges tested fit only Shift_JIS.
      const unsigned char d = byteAt(s, ++i);
      if (inRange(d, 0x40, 0x7E) || inRange(d, 0x80, 0xA0) || inRange(d, 0xE0, 0xFC))
        result = JapaneseCode::Sjis;
      else if (inRange(d, 0xA1, 0xDF))
        result = JapaneseCode::EucOrSjis;
    } else if (inRange(c, 0xA1, 0xDF)) {
      // The first byte is either a half-width kana in Shift_JIS or the start of an EUC pair. A4 A2
      // can be two kana or one EUC character and stays open, while A4 followed by an ASCII byte is
      // taken as Shift_JIS.
      const unsigned char d = byteAt(s, ++i);
      if (inRange(d, 0xF0, 0xFE)) {
        result = JapaneseCode::Euc;
      } else if (inRange(d, 0xA1, 0xDF)) {
        result = JapaneseCode::EucOrSjis;
      } else if (inRange(d, 0xE0, 0xEF)) {
        // Undecided pairs may follow; the first byte only one code produces settles it.
        result = JapaneseCode::EucOrSjis;
        // `i` already stands on the second byte, so the scan begins with it. It moves byte by
        // byte, not by pairs, and stops at a byte below 0x40, at the end or at a decision. If
        // still undecided, the outer loop carries on from there.
        while (i < n && byteAt(s, i) >= 0x40 && result == JapaneseCode::EucOrSjis) {
          const unsigned char e = byteAt(s, i);
          if (inRange(e, 0x81, 0x8D) || inRange(e, 0x8F, 0x9C)) result = JapaneseCode::Sjis;
          if (e == 0xFD || e == 0xFE) result = JapaneseCode::Euc;
          ++i;
        }
      } else if (d <= 0x9F) {
        result = JapaneseCode::Sjis;
      }
    } else if (inRange(c, 0xE0, 0xEF)) {
      const unsigned char d = byteAt(s, ++i);
      if (inRange(d, 0x40, 0x7E) || inRange(d, 0x80, 0xA0))
        result = JapaneseCode::Sjis;
      else if (d == 0xFD || d == 0xFE)
        result = JapaneseCode::Euc;
      else if (inRange(d, 0xA1, 0xFC))
        result = JapaneseCode::EucOrSjis;
    } else if (inRange(c, 0xF0, 0xFE)) {
      result = JapaneseCode::Euc;
    }
  }
  return result;
}

std::string ConvertJapaneseCode(std::string_view text, JapaneseTarget target) {
  switch (DetectJapaneseCode(text)) {
    case JapaneseCode::Jis:
    case JapaneseCode::Jis1978:
      // Both JIS variants take the same path, since readJis does not tell their escapes apart.
      if (target == JapaneseTarget::Sjis) return JisToSjis(text);
      if (target == JapaneseTarget::Euc) return JisToEuc(text);
      break;
    case JapaneseCode::Euc:
      if (target == JapaneseTarget::Sjis) return EucToSjis(text);
      if (target == JapaneseTarget::Jis) return EucToJis(text);
      break;
    case JapaneseCode::Sjis:
      if (target == JapaneseTarget::Jis) return SjisToJis(text);
      if (target == JapaneseTarget::Euc) return SjisToEuc(text);
      break;
    case JapaneseCode::None:
    case JapaneseCode::NonText:
    case JapaneseCode::EucOrSjis:
      break;
  }
  // Reached when the text is already in the target code or the detection gave no single answer;
  // the caller gets an unchanged copy.
  return std::string(text);
}

std::string JisToSjis(std::string_view jis) {
  return readJis(jis, [](std::string& out, unsigned char j1, unsigned char j2) { append(out, jisPairToSjis(j1, j2)); });
}

std::string JisToEuc(std::string_view jis) {
  return readJis(jis, [](std::string& out, unsigned char j1, unsigned char j2) {
    // Bytes from 0x21 to 0x7E get the high bit, so 24 22 becomes A4 A2; a byte outside that range
    // is copied as it is.
    for (unsigned char b : {j1, j2}) out += static_cast<char>(inRange(b, 0x21, 0x7E) ? b | 0x80 : b);
  });
}

std::string EucToSjis(std::string_view euc) {
  std::string out;
  out.reserve(euc.size());
  for (std::size_t i = 0; i < euc.size();) {
    const unsigned char c = byteAt(euc, i);
    if (c <= 0x80 || c == 0xFF) {
      out += static_cast<char>(c);
      ++i;
    } else if (i + 1 >= euc.size()) {
      break;
    } else if (c == 0x8E) {
      // Shift_JIS stores half-width kana as one byte of the same value, so only the 0x8E prefix is
      // dropped: 8E B1 becomes B1.
      out += euc[i + 1];
      i += 2;
    } else {
      // Clearing the high bits turns the EUC pair back into the JIS pair the arithmetic expects:
      // A4 A2 becomes 24 22, then 82 A0.
      append(out, jisPairToSjis(c & 0x7F, byteAt(euc, i + 1) & 0x7F));
      i += 2;
    }
  }
  return out;
}

std::string SjisToEuc(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  for (std::size_t i = 0; i < sjis.size();) {
    const unsigned char c = byteAt(sjis, i);
    if (c <= 0x7F) {
      out += static_cast<char>(c);
      // Kana must be tested before pairs: they have the high bit set too, but stand alone, and
      // would otherwise swallow the next byte.
      ++i;
    } else if (IsHalfWidthKana(c)) {
      out += '\x8E';
      out += static_cast<char>(c);
      ++i;
    } else if (i + 1 >= sjis.size()) {
      break;
    } else {
      const Pair p = sjisPairToJis(c, byteAt(sjis, i + 1));
      append(out, {static_cast<unsigned char>(p.first | 0x80), static_cast<unsigned char>(p.second | 0x80)});
      i += 2;
    }
  }
  return out;
}

std::string EucToJis(std::string_view euc) {
  return writeJis(euc, [euc](std::size_t i, std::size_t& taken) -> Pair {
    if (i + 1 >= euc.size()) return taken = 0, Pair{};
    taken = 2;
    const unsigned char c = byteAt(euc, i), d = byteAt(euc, i + 1);
    if (c == 0x8E && IsHalfWidthKana(d)) {
      // A mark counts only with its own 0x8E prefix; otherwise the next byte belongs to another
      // character and 0 is passed. A merged mark raises `taken` from 2 to 4.
      const unsigned char next = byteAt(euc, i + 2) == 0x8E ? byteAt(euc, i + 3) : 0;
      return fullWidthKanaJis(d, next, taken, 2);
    }
    return {static_cast<unsigned char>(c & 0x7F), static_cast<unsigned char>(d & 0x7F)};
  });
}

std::string SjisToJis(std::string_view sjis) {
  return writeJis(sjis, [sjis](std::size_t i, std::size_t& taken) -> Pair {
    const unsigned char c = byteAt(sjis, i);
    // Comes before the length check because a kana is complete in one byte and may be the last of
    // the text, whereas a lone pair byte there ends the conversion.
    if (IsHalfWidthKana(c)) {
      taken = 1;
      return fullWidthKanaJis(c, byteAt(sjis, i + 1), taken, 1);
    }
    if (i + 1 >= sjis.size()) return taken = 0, Pair{};
    taken = 2;
    return sjisPairToJis(c, byteAt(sjis, i + 1));
  });
}

}  // namespace scrivel
