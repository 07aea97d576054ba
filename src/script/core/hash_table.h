#pragma once
// TCustomHashTable: the engine's string-keyed table. Its key order is visible to scripts
// (member enumeration), so it is fixed: buckets by TableHash(key) mod the bucket count,
// ascending; within a bucket, keys in the order CompareKeys defines. Entries live on the
// heap and never move, so a caller may keep an entry pointer until the entry is removed
// (Version() changes whenever any entry is removed).

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "script/core/byte_string.h"

namespace scrivel {

enum class TJKeyCase : std::uint8_t { Sensitive, Insensitive };

// Letters compare ignoring case first; of two keys that differ only in case the one with
// the lower-case letter first sorts first. Insensitive tables stop at the first step.
int CompareKeys(std::string_view a, std::string_view b, TJKeyCase keyCase) noexcept;

template <class V>
class TCustomHashTable {
 public:
  struct Entry {
    TJString key;
    std::uint32_t bucket;
    V value;
  };

  TCustomHashTable(std::uint32_t buckets, TJKeyCase keyCase) : buckets_(buckets), keyCase_(keyCase) {}
  TCustomHashTable(const TCustomHashTable&) = delete;
  TCustomHashTable& operator=(const TCustomHashTable&) = delete;
  ~TCustomHashTable() {
    for (Entry* e : entries_) delete e;
  }

  std::uint32_t BucketOf(const TJString& key) const noexcept {
    return (keyCase_ == TJKeyCase::Sensitive ? key.Hash() : key.FoldedHash()) % buckets_;
  }
  std::uint32_t BucketOf(std::string_view key) const noexcept {
    return (keyCase_ == TJKeyCase::Sensitive ? TableHash(key) : FoldedTableHash(key)) % buckets_;
  }

  Entry* Find(const TJString& key) const noexcept { return FindIn(BucketOf(key), key.View()); }
  Entry* Find(std::string_view key) const noexcept { return FindIn(BucketOf(key), key); }
  Entry* Find(const char* key) const noexcept { return Find(std::string_view(key)); }

  // The entry for `key`, created with a default value when missing.
  Entry* Insert(const TJString& key, bool* inserted = nullptr) {
    const std::uint32_t bucket = BucketOf(key);
    auto it = LowerBound(bucket, key.View());
    if (it != entries_.end() && (*it)->bucket == bucket && Same((*it)->key.View(), key.View())) {
      if (inserted) *inserted = false;
      return *it;
    }
    Entry* e = new Entry{key, bucket, V()};
    entries_.insert(it, e);
    if (inserted) *inserted = true;
    return e;
  }

  // Moves the removed value out; false when the key is missing.
  bool Remove(std::string_view key, V* removed = nullptr) {
    const std::uint32_t bucket = BucketOf(key);
    auto it = LowerBound(bucket, key);
    if (it == entries_.end() || (*it)->bucket != bucket || !Same((*it)->key.View(), key)) return false;
    Entry* e = *it;
    entries_.erase(it);
    ++version_;
    if (removed) *removed = std::move(e->value);
    delete e;
    return true;
  }

  // Empties the table from the last entry to the first, handing each value to `sink`
  // after its entry is gone, so the sink sees a consistent table.
  template <class Sink>
  void Clear(Sink&& sink) {
    while (!entries_.empty()) {
      Entry* e = entries_.back();
      entries_.pop_back();
      ++version_;
      V value = std::move(e->value);
      delete e;
      sink(value);
    }
  }
  void Clear() {
    Clear([](V&) {});
  }

  // Removes the entries `pred` selects, handing each removed value to `sink`.
  template <class Pred, class Sink>
  void RemoveIf(Pred&& pred, Sink&& sink) {
    std::vector<Entry*> kept, dropped;
    for (Entry* e : entries_) (pred(*e) ? dropped : kept).push_back(e);
    if (dropped.empty()) return;
    entries_.swap(kept);
    ++version_;
    for (Entry* e : dropped) {
      sink(e->value);
      delete e;
    }
  }

  std::size_t Count() const noexcept { return entries_.size(); }
  bool Empty() const noexcept { return entries_.empty(); }
  std::uint32_t Version() const noexcept { return version_; }
  // Entries in key order.
  const std::vector<Entry*>& Entries() const noexcept { return entries_; }
  TJKeyCase KeyCase() const noexcept { return keyCase_; }

 private:
  bool Same(std::string_view a, std::string_view b) const noexcept {
    return keyCase_ == TJKeyCase::Sensitive ? a == b : CompareKeys(a, b, keyCase_) == 0;
  }
  typename std::vector<Entry*>::const_iterator LowerBound(std::uint32_t bucket, std::string_view key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key, [&](const Entry* e, std::string_view k) {
      if (e->bucket != bucket) return e->bucket < bucket;
      return CompareKeys(e->key.View(), k, keyCase_) < 0;
    });
  }
  Entry* FindIn(std::uint32_t bucket, std::string_view key) const noexcept {
    // Buckets are short: find the bucket by number, then compare whole keys.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), bucket,
                               [](const Entry* e, std::uint32_t b) { return e->bucket < b; });
    auto end = it;
    while (end != entries_.end() && (*end)->bucket == bucket && end - it <= kLinearScan) ++end;
    if (end - it > kLinearScan) {
      it = LowerBound(bucket, key);
      return it != entries_.end() && (*it)->bucket == bucket && Same((*it)->key.View(), key) ? *it : nullptr;
    }
    for (; it != end; ++it) {
      if (Same((*it)->key.View(), key)) return *it;
    }
    return nullptr;
  }
  static constexpr std::ptrdiff_t kLinearScan = 8;

  std::vector<Entry*> entries_;
  std::uint32_t buckets_;
  std::uint32_t version_ = 0;
  TJKeyCase keyCase_;
};

}  // namespace scrivel
