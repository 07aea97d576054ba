#pragma once
// TJShape: the keys of a small member table, in key order with each key's bucket, kept
// once for every table that has the same keys reached the same way. A table adding a key
// moves to a child layout, which the next table adding that key to the same layout finds
// again: objects built alike (one literal, one constructor) share one layout and keep
// their values alone. Layouts are counted references: each table and each child holds its
// layout, and a parent forgets a child when the child goes, so that a script using
// objects as dictionaries keeps only the layouts its live objects use.
//
// The layouts of a thread grow from that thread's empty layout; like the engine's texts,
// they are not shared between threads.

#include <cstdint>

#include "script/core/byte_string.h"

namespace scrivel {

class TJShape {
 public:
  // The layout without keys (never destroyed); no reference is taken for the caller.
  static TJShape* Empty() noexcept;

  TJShape(const TJShape&) = delete;
  TJShape& operator=(const TJShape&) = delete;

  std::uint32_t Count() const noexcept { return count_; }
  const TJString& Key(std::uint32_t index) const noexcept { return Keys()[index]; }
  std::uint8_t Bucket(std::uint32_t index) const noexcept { return Buckets()[index]; }
  // The position of `name` (of bucket `bucket`), or -1. A TJString key is compared by its
  // bytes' identity first (names are mostly interned).
  template <class Key>
  std::int32_t IndexOf(std::uint8_t bucket, const Key& name) const noexcept {
    const std::uint8_t* buckets = Buckets();
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (buckets[i] < bucket) continue;
      if (buckets[i] > bucket) break;
      if (Keys()[i] == name) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  // The layout with `name` (not one of these keys) added, referenced for the caller; `*at`
  // is where the key stands in it.
  TJShape* With(const TJString& name, std::uint8_t bucket, std::uint32_t* at);
  // The layout of the keys `keep(index)` selects, referenced for the caller.
  template <class Keep>
  TJShape* Selecting(Keep&& keep) const {
    TJShape* shape = Empty();
    shape->AddRef();
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < count_; ++i) {
      if (!keep(i)) continue;
      TJShape* next = nullptr;
      try {
        next = shape->With(Keys()[i], Buckets()[i], &at);
      } catch (...) {
        shape->Release();
        throw;
      }
      shape->Release();
      shape = next;
    }
    return shape;
  }

  void AddRef() noexcept { ++refs_; }
  void Release() noexcept {
    if (--refs_ == 0) Destroy(this);
  }

 private:
  explicit TJShape(std::uint32_t count) noexcept : count_(count) {}
  ~TJShape() = default;
  static TJShape* Allocate(std::uint32_t count);
  static std::size_t Footprint(std::uint32_t count) noexcept;
  static void Destroy(TJShape* shape) noexcept;
  TJShape* FindChild(const TJString& name) const noexcept;

  TJString* Keys() noexcept { return reinterpret_cast<TJString*>(this + 1); }
  const TJString* Keys() const noexcept { return reinterpret_cast<const TJString*>(this + 1); }
  std::uint8_t* Buckets() noexcept { return reinterpret_cast<std::uint8_t*>(Keys() + count_); }
  const std::uint8_t* Buckets() const noexcept { return reinterpret_cast<const std::uint8_t*>(Keys() + count_); }

  std::int32_t refs_ = 1;
  std::uint32_t count_;
  // The key this layout added to its parent's (its index here).
  std::uint32_t added_ = 0;
  TJShape* parent_ = nullptr;
  // The children, linked through their sibling pointers.
  TJShape* firstChild_ = nullptr;
  TJShape* nextSibling_ = nullptr;
  TJShape* prevSibling_ = nullptr;
};

// A counted reference to a layout, for those who keep one beside the tables using it.
class TJShapeRef {
 public:
  TJShapeRef() noexcept = default;
  TJShapeRef(const TJShapeRef& other) noexcept : TJShapeRef() { Reset(other.shape_); }
  TJShapeRef& operator=(const TJShapeRef& other) noexcept {
    Reset(other.shape_);
    return *this;
  }
  ~TJShapeRef() { Reset(nullptr); }

  TJShape* Get() const noexcept { return shape_; }
  // Takes a reference of its own on `shape`.
  void Reset(TJShape* shape) noexcept {
    if (shape) shape->AddRef();
    if (shape_) shape_->Release();
    shape_ = shape;
  }

 private:
  TJShape* shape_ = nullptr;
};

}  // namespace scrivel
