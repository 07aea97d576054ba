#pragma once
// TJString: the engine's byte string. Script values, member names and literals all share
// one representation, so copying a value never copies bytes and a name carries its table
// hash with it once computed.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "script/core/memory_budget.h"

namespace scrivel {

// The hash every engine table buckets by: h = rotl32(h, 2) xor byte, over unsigned bytes.
std::uint32_t TableHash(std::string_view key) noexcept;
// The same over the case-folded key (tables with case-insensitive names).
std::uint32_t FoldedTableHash(std::string_view key) noexcept;
// Lower-cases the single-byte letters of `text`, leaving double-byte characters alone.
std::string FoldCase(std::string_view text);

// The first occurrence of `needle` at or after byte `from` of `text`, or npos: the C
// library's search, which outruns a byte-by-byte candidate check on common letters.
std::size_t FindBytes(std::string_view text, std::string_view needle, std::size_t from) noexcept;

// The longest script string. Past it a script gets "ERangeError" instead of the process
// running out of memory (a loop doubling a text reaches any limit in a few dozen rounds).
inline constexpr std::size_t kMaxStringBytes = std::size_t(1) << 28;
// Raises that error when a text of `size` bytes grown by `added` would pass the limit; native
// code building a text calls it before each growth.
void CheckTextGrowth(std::size_t size, std::size_t added);

class TJString {
 public:
  TJString() noexcept = default;
  TJString(std::string_view text);  // NOLINT: strings convert implicitly, as in the language
  TJString(const char* text) : TJString(std::string_view(text)) {}
  TJString(const std::string& text) : TJString(std::string_view(text)) {}
  TJString(const TJString& other) noexcept : rep_(other.rep_) {
    if (rep_) ++rep_->refs;
  }
  TJString(TJString&& other) noexcept : rep_(other.rep_) { other.rep_ = nullptr; }
  TJString& operator=(const TJString& other) noexcept {
    if (other.rep_) ++other.rep_->refs;
    Drop();
    rep_ = other.rep_;
    return *this;
  }
  TJString& operator=(TJString&& other) noexcept {
    if (this != &other) {
      Drop();
      rep_ = other.rep_;
      other.rep_ = nullptr;
    }
    return *this;
  }
  ~TJString() { Drop(); }

  std::string_view View() const noexcept {
    return rep_ ? std::string_view(Bytes(rep_), rep_->size) : std::string_view();
  }
  operator std::string_view() const noexcept { return View(); }  // NOLINT
  std::string Std() const { return std::string(View()); }
  const char* Data() const noexcept { return rep_ ? Bytes(rep_) : ""; }
  std::size_t Size() const noexcept { return rep_ ? rep_->size : 0; }
  bool Empty() const noexcept { return Size() == 0; }

  // Appends in place when this handle owns its bytes alone; otherwise copies first, with
  // room to grow, so that repeated appends stay linear overall.
  void Append(std::string_view text);
  // Room for `capacity` bytes in a buffer of this handle's own, so that appends up to that
  // size copy nothing; a capacity past the text limit is not reserved.
  void Reserve(std::size_t capacity);
  // A text of at most `size` bytes written in place by `fill(char* bytes)`, which returns
  // how many it wrote: spares the copy of a large buffer filled elsewhere (a file read).
  template <class Fill>
  static TJString Filled(std::size_t size, Fill&& fill) {
    TJString s;
    if (size == 0) return s;
    s.rep_ = Allocate(size);
    const std::size_t written = std::min(size, static_cast<std::size_t>(fill(Bytes(s.rep_))));
    s.rep_->size = static_cast<std::uint32_t>(written);
    Bytes(s.rep_)[written] = '\0';
    return s;
  }

  // Cached hashes: computed once per string, reset by Append.
  std::uint32_t Hash() const noexcept {
    if (rep_ && (rep_->hashState & 1)) return rep_->hash;
    return ComputeHash();
  }
  std::uint32_t FoldedHash() const noexcept;

  // Characters of the process code page. The count is kept until Append; a byte offset
  // walks on from the character asked for last when that lies before it, so that a loop
  // over a long text stays linear.
  std::size_t CharCount() const;
  std::size_t CharOffset(std::size_t index) const;
  // Every character one byte (known once the count is): positions are byte offsets.
  bool SingleByte() const { return CharCount() == Size(); }

  bool SameBytesAs(const TJString& other) const noexcept { return rep_ == other.rep_; }
  bool Shared() const noexcept { return rep_ && rep_->refs > 1; }

  // Unequal texts mostly differ in their length or first byte: both are looked at before
  // the bytes are compared in full.
  friend bool operator==(const TJString& a, const TJString& b) noexcept {
    if (a.rep_ == b.rep_) return true;
    const std::size_t size = a.Size();
    if (size != b.Size()) return false;
    return size == 0 || (*Bytes(a.rep_) == *Bytes(b.rep_) && std::memcmp(Bytes(a.rep_), Bytes(b.rep_), size) == 0);
  }
  friend bool operator==(const TJString& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const TJString& a, const char* b) noexcept { return a.View() == b; }

 private:
  struct Rep {
    std::int32_t refs;
    std::uint32_t size;
    std::uint32_t capacity;
    mutable std::uint32_t hash;
    mutable std::uint32_t foldedHash;
    mutable std::uint8_t hashState;  // bit 0: hash valid, bit 1: foldedHash valid
    // What is known of the characters, for the code page `charPage`: bit 0 charCount,
    // bit 1 that character hintIndex starts at byte hintPos.
    mutable std::uint8_t charState;
    mutable std::uint8_t charPage;
    mutable std::uint32_t charCount;
    mutable std::uint32_t hintIndex;
    mutable std::uint32_t hintPos;
  };
  // The character facts of this text, forgotten when they were found for another page.
  std::uint8_t& CharState() const;
  static char* Bytes(Rep* rep) noexcept { return reinterpret_cast<char*>(rep + 1); }
  static Rep* Allocate(std::size_t capacity);
  static std::size_t Footprint(std::size_t capacity) noexcept { return sizeof(Rep) + capacity + 1; }
  static void Free(Rep* rep) noexcept;
  std::uint32_t ComputeHash() const noexcept;
  // Moves the bytes to a buffer of this handle's own with room for `capacity`.
  void MoveTo(std::size_t capacity);
  void Drop() noexcept {
    if (rep_ && --rep_->refs == 0) Free(rep_);
    rep_ = nullptr;
  }
  Rep* rep_ = nullptr;
};

std::string operator+(const TJString& a, std::string_view b);

// The one shared TJString for a name: identifiers interned here compare by pointer.
TJString InternName(std::string_view name);

}  // namespace scrivel
