/*
 * Implements a reference-counted byte string whose handles share one block of header, bytes and
 * closing zero. A handle about to write checks that it holds the block alone and that the text
 * fits; otherwise it moves to a fresh block, so other handles keep their text. Hashes and
 * character facts are found on demand and kept in the block under validity bits, which Append
 * clears. Counts are plain integers, so handles to one block belong on one thread.
 */
#include "script/core/byte_string.h"

#include <bit>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/core/exceptions.h"

namespace scrivel {

// Byte order matters: "ab" goes from 0x61 to 0x184 xor 0x62 = 0x1E6. An empty key gives 0, the
// value ComputeHash returns for a string without a block.
std::uint32_t TableHash(std::string_view key) noexcept {
  std::uint32_t h = 0;
  for (unsigned char b : key) h = std::rotl(h, 2) ^ b;
  return h;
}

std::string FoldCase(std::string_view text) {
  std::string out(text);
  // UTF-8 needs no skipping: the bytes of its multibyte characters are 0x80 or above and cannot
  // match a letter.
  const bool doubleByte = codepage::current() == CodePage::Cp932;
  for (std::size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (doubleByte && codepage::isLeadByte(c)) {
      ++i;  // the trail byte may look like a letter but is part of the character
      continue;
    }
    if (c >= 'A' && c <= 'Z') out[i] = static_cast<char>(c + ('a' - 'A'));
  }
  return out;
}

std::uint32_t FoldedTableHash(std::string_view key) noexcept {
  try {
    return TableHash(FoldCase(key));
  } catch (const std::bad_alloc&) {
    return 0;  // consistent for equal keys; only bucket spread suffers
  }
}

namespace {

// Out of line, so that the check costs every text made no more than a comparison.
[[noreturn, gnu::noinline, gnu::cold]] void throwTooLong() {
  throw EJThrow(errors::kRangeError, "string too long: more than " + std::to_string(kMaxStringBytes) + " bytes");
}

}  // namespace

std::size_t FindBytes(std::string_view text, std::string_view needle, std::size_t from) noexcept {
  if (from > text.size() || needle.size() > text.size() - from) return std::string_view::npos;
  if (needle.size() <= 1) return needle.empty() ? from : text.find(needle[0], from);
  const void* at = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
  // The result counts from the start of the text, not from `from`: "bc" in "abcabc" from byte 2 is
  // found at 4.
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

void CheckTextGrowth(std::size_t size, std::size_t added) {
  // Compares with the room left, since size + added could wrap; landing exactly on the limit is
  // allowed.
  if (size > kMaxStringBytes || added > kMaxStringBytes - size) throwTooLong();
}

TJString::Rep* TJString::Allocate(std::size_t capacity) {
  CheckTextGrowth(0, capacity);
  // A short text gets its whole block (the budget hands out small ones in whole granules)
  // as room to grow.
  const std::size_t block = TJMemoryBudget::BlockSize(Footprint(capacity));
  auto* rep = static_cast<Rep*>(TJMemoryBudget::Allocate(block));
  // Free rebuilds the block size from this field, so it must match the real block. With a 36-byte
  // header, 5 bytes need 42; a block of 48 would give capacity 48 - 37 = 11.
  capacity = block - Footprint(0);
  rep->refs = 1;
  rep->size = 0;
  rep->capacity = static_cast<std::uint32_t>(capacity);
  rep->hash = 0;
  rep->foldedHash = 0;
  rep->hashState = 0;
  rep->charState = 0;
  return rep;
}

void TJString::Free(Rep* rep) noexcept {
  TJMemoryBudget::Free(rep, Footprint(rep->capacity));
}

TJString::TJString(std::string_view text) {
  if (text.empty()) return;
  rep_ = Allocate(text.size());
  std::memcpy(Bytes(rep_), text.data(), text.size());
  rep_->size = static_cast<std::uint32_t>(text.size());
  Bytes(rep_)[rep_->size] = '\0';
}

void TJString::Append(std::string_view text) {
  if (text.empty()) return;
  const std::size_t oldSize = Size();
  const std::size_t newSize = oldSize + text.size();
  if (!rep_ || rep_->refs > 1 || rep_->capacity < newSize) {
    // Doubling is capped at the limit, so only a text that is itself too long raises. A 10-byte
    // text given 3 more bytes asks for 20.
    std::size_t capacity = newSize;
    // Growth follows the size, not the old capacity: a copy of a shared string must not
    // inherit (and double) the spare room of the original.
    if (rep_) capacity = std::max(newSize, std::min(oldSize * 2, kMaxStringBytes));
    // `text` may point into our own bytes: they stay until it is copied.
    const TJString old(*this);
    MoveTo(capacity);
    std::memcpy(Bytes(rep_) + oldSize, text.data(), text.size());
  } else {
    std::memmove(Bytes(rep_) + oldSize, text.data(), text.size());
  }
  rep_->size = static_cast<std::uint32_t>(newSize);
  Bytes(rep_)[newSize] = '\0';
  // Needed after a move too, because MoveTo carries over the hashes of the shorter text.
  rep_->hashState = 0;
  rep_->charState = 0;
}

void TJString::Reserve(std::size_t capacity) {
  if (capacity > kMaxStringBytes || capacity <= Size()) return;
  if (!rep_ || rep_->refs > 1 || rep_->capacity < capacity) MoveTo(capacity);
}

void TJString::MoveTo(std::size_t capacity) {
  // Comes before the old block is let go, so an error here leaves the string unchanged.
  Rep* fresh = Allocate(capacity);
  const std::size_t size = Size();
  std::memcpy(Bytes(fresh), Data(), size);
  Bytes(fresh)[size] = '\0';
  fresh->size = static_cast<std::uint32_t>(size);
  if (rep_) {
    fresh->hash = rep_->hash;
    fresh->foldedHash = rep_->foldedHash;
    fresh->hashState = rep_->hashState;
  }
  Drop();
  rep_ = fresh;
}

std::uint32_t TJString::ComputeHash() const noexcept {
  if (!rep_) return 0;
  if (!(rep_->hashState & 1)) {
    rep_->hash = TableHash(View());
    rep_->hashState |= 1;
  }
  return rep_->hash;
}

std::uint32_t TJString::FoldedHash() const noexcept {
  if (!rep_) return 0;
  if (!(rep_->hashState & 2)) {
    rep_->foldedHash = FoldedTableHash(View());
    rep_->hashState |= 2;
  }
  return rep_->foldedHash;
}

std::string operator+(const TJString& a, std::string_view b) {
  std::string out(a.View());
  out.append(b);
  return out;
}

TJString InternName(std::string_view name) {
  // Keys view the interned strings' own bytes, which never change while shared here.
  static std::unordered_map<std::string_view, TJString> names;
  auto it = names.find(name);
  if (it != names.end()) return it->second;
  TJString interned(name);
  // The key must view `interned`, whose bytes live as long as the entry; those of `name` belong to
  // the caller.
  names.emplace(interned.View(), interned);
  return interned;
}

std::uint8_t& TJString::CharState() const {
  // The same bytes can form a different number of characters under another page. Callers have
  // checked that rep_ is set.
  const auto page = static_cast<std::uint8_t>(codepage::current());
  if (rep_->charPage != page) {
    rep_->charPage = page;
    rep_->charState = 0;
  }
  return rep_->charState;
}

std::size_t TJString::CharCount() const {
  if (!rep_) return 0;
  std::uint8_t& state = CharState();
  if (!(state & 1)) {
    rep_->charCount = static_cast<std::uint32_t>(codepage::charCount(View()));
    state |= 1;
  }
  return rep_->charCount;
}

std::size_t TJString::CharOffset(std::size_t index) const {
  if (!rep_) return 0;
  if (SingleByte()) return std::min<std::size_t>(index, rep_->size);
  std::uint8_t& state = CharState();
  // Characters can only be walked forwards, so an earlier index starts again from 0. With two
  // double-byte characters and "a", index 1 records byte 2, and index 2 then takes one step to
  // byte 4.
  const bool resume = (state & 2) && rep_->hintIndex <= index;
  const std::size_t pos =
      codepage::byteOffsetFrom(View(), resume ? rep_->hintIndex : 0, resume ? rep_->hintPos : 0, index);
  // At the end the index may lie past the last character, so it would be no true character start
  // to resume from.
  if (pos < rep_->size) {
    rep_->hintIndex = static_cast<std::uint32_t>(index);
    rep_->hintPos = static_cast<std::uint32_t>(pos);
    state |= 2;
  }
  return pos;
}

}  // namespace scrivel
