#pragma once
// TCustomHashTable: the engine's string-keyed table. Its key order is visible to scripts
// (member enumeration), so it is fixed: buckets by TableHash(key) mod the bucket count,
// ascending; within a bucket, keys in the order CompareKeys defines. Entries live on the
// heap and never move, so a caller may keep an entry pointer until the entry is removed
// (Version() changes whenever any entry is removed).
//
// A small table is that ordered list alone. A large one adds a hash index and puts new
// entries in order only when the order is read, so that filling it stays linear overall.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "script/core/byte_string.h"
#include "script/core/memory_budget.h"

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
    bool removed = false;  // taken out of a large table, deleted when the order is next tidied
    V value;
    static void* operator new(std::size_t size) { return TJMemoryBudget::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { TJMemoryBudget::Free(p, size); }
  };

  using EntryList = std::vector<Entry*, TJBudgetAllocator<Entry*>>;

  TCustomHashTable(std::uint32_t buckets, TJKeyCase keyCase) : buckets_(buckets), keyCase_(keyCase) {}
  TCustomHashTable(const TCustomHashTable&) = delete;
  TCustomHashTable& operator=(const TCustomHashTable&) = delete;
  ~TCustomHashTable() {
    for (Entry* e : entries_) delete e;
  }

  std::uint32_t HashOf(const TJString& key) const noexcept {
    return keyCase_ == TJKeyCase::Sensitive ? key.Hash() : key.FoldedHash();
  }
  std::uint32_t HashOf(std::string_view key) const noexcept {
    return keyCase_ == TJKeyCase::Sensitive ? TableHash(key) : FoldedTableHash(key);
  }
  std::uint32_t BucketOf(const TJString& key) const noexcept { return HashOf(key) % buckets_; }
  std::uint32_t BucketOf(std::string_view key) const noexcept { return HashOf(key) % buckets_; }

  Entry* Find(const TJString& key) const noexcept { return FindHashed(HashOf(key), key.View()); }
  Entry* Find(std::string_view key) const noexcept { return FindHashed(HashOf(key), key); }
  Entry* Find(const char* key) const noexcept { return Find(std::string_view(key)); }

  // The entry for `key`, created with a default value when missing.
  Entry* Insert(const TJString& key, bool* inserted = nullptr) {
    const std::uint32_t hash = HashOf(key);
    if (Entry* found = FindHashed(hash, key.View())) {
      if (inserted) *inserted = false;
      return found;
    }
    Entry* e = new Entry{key, hash % buckets_, false, V()};
    try {
      if (large_ || entries_.size() >= kIndexFrom)
        AddIndexed(e);
      else
        InsertOrdered(e);
    } catch (...) {
      delete e;
      throw;
    }
    if (inserted) *inserted = true;
    return e;
  }

  // Moves the removed value out; false when the key is missing.
  bool Remove(std::string_view key, V* removed = nullptr) {
    const std::uint32_t hash = HashOf(key);
    Entry* e = FindHashed(hash, key);
    if (!e) return false;
    ++version_;
    if (removed) *removed = std::move(e->value);
    if (large_) {
      IndexErase(e);
      e->removed = true;
      ++large_->garbage;
      return true;
    }
    entries_.erase(LowerBound(e->bucket, e->key.View()));
    delete e;
    return true;
  }

  // Empties the table from the last entry to the first (of a large table: the last
  // added), handing each value to `sink` after its entry is gone, so the sink sees a
  // consistent table.
  template <class Sink>
  void Clear(Sink&& sink) {
    DropRemoved();
    large_.reset();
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
    Tidy();
    EntryList kept;
    std::vector<Entry*> dropped;
    for (Entry* e : entries_) {
      if (pred(*e))
        dropped.push_back(e);
      else
        kept.push_back(e);
    }
    if (dropped.empty()) return;
    entries_.swap(kept);
    ++version_;
    if (large_) BuildIndex(Count());
    for (Entry* e : dropped) {
      sink(e->value);
      delete e;
    }
  }

  std::size_t Count() const noexcept { return entries_.size() - (large_ ? large_->garbage : 0); }
  bool Empty() const noexcept { return Count() == 0; }
  std::uint32_t Version() const noexcept { return version_; }
  // Entries in key order.
  const EntryList& Entries() const {
    Tidy();
    return entries_;
  }
  TJKeyCase KeyCase() const noexcept { return keyCase_; }
  // Whether `a` comes before `b` in this table's key order (for lists merged with it).
  bool KeyBefore(const TJString& a, const TJString& b) const noexcept {
    const std::uint32_t ba = BucketOf(a), bb = BucketOf(b);
    if (ba != bb) return ba < bb;
    return CompareKeys(a.View(), b.View(), keyCase_) < 0;
  }

 private:
  // Up to this many entries the ordered list alone answers; beyond, a hash index does.
  static constexpr std::size_t kIndexFrom = 64;
  static constexpr std::ptrdiff_t kLinearScan = 8;

  bool Same(std::string_view a, std::string_view b) const noexcept {
    return keyCase_ == TJKeyCase::Sensitive ? a == b : CompareKeys(a, b, keyCase_) == 0;
  }
  bool Before(const Entry* a, const Entry* b) const noexcept {
    if (a->bucket != b->bucket) return a->bucket < b->bucket;
    return CompareKeys(a->key.View(), b->key.View(), keyCase_) < 0;
  }
  typename EntryList::const_iterator LowerBound(std::uint32_t bucket, std::string_view key) const {
    return std::lower_bound(entries_.begin(), entries_.end(), key, [&](const Entry* e, std::string_view k) {
      if (e->bucket != bucket) return e->bucket < bucket;
      return CompareKeys(e->key.View(), k, keyCase_) < 0;
    });
  }
  Entry* FindHashed(std::uint32_t hash, std::string_view key) const noexcept {
    if (large_) return IndexFind(key);
    const std::uint32_t bucket = hash % buckets_;
    const EntryList& list = entries_;
    // Buckets are short: find the bucket by number, then compare whole keys.
    auto it = std::lower_bound(list.begin(), list.end(), bucket,
                               [](const Entry* e, std::uint32_t b) { return e->bucket < b; });
    auto end = it;
    while (end != list.end() && (*end)->bucket == bucket && end - it <= kLinearScan) ++end;
    if (end - it > kLinearScan) {
      it = LowerBound(bucket, key);
      return it != list.end() && (*it)->bucket == bucket && Same((*it)->key.View(), key) ? *it : nullptr;
    }
    for (; it != end; ++it) {
      if (Same((*it)->key.View(), key)) return *it;
    }
    return nullptr;
  }

  // A small table's new entry, in its place; room for a second one comes with the first,
  // since objects of one member are rare.
  void InsertOrdered(Entry* e) {
    if (entries_.empty()) entries_.reserve(2);
    entries_.insert(LowerBound(e->bucket, e->key.View()), e);
  }
  // Puts entries added since the last call in their place and lets go of removed ones.
  void Tidy() const {
    if (large_ && large_->unsorted) {
      const auto before = [this](const Entry* a, const Entry* b) { return Before(a, b); };
      const auto middle = entries_.end() - static_cast<std::ptrdiff_t>(large_->unsorted);
      std::sort(middle, entries_.end(), before);
      std::inplace_merge(entries_.begin(), middle, entries_.end(), before);
      large_->unsorted = 0;
    }
    DropRemoved();
  }
  void DropRemoved() const {
    if (!large_ || !large_->garbage) return;
    std::erase_if(entries_, [](Entry* e) {
      if (!e->removed) return false;
      delete e;
      return true;
    });
    large_->garbage = 0;
  }
  // A large table's new entry: into the index now, into the order at the next Tidy.
  void AddIndexed(Entry* e) {
    if (!large_ || (Count() + 1) * 2 > large_->index.size()) BuildIndex(Count() + 1);
    entries_.push_back(e);
    IndexPut(e);
    ++large_->unsorted;
  }

  // The index: open addressing with linear probing, at most half full; removal shifts
  // later entries back, so there are no tombstones. The bucket hash is too weak to spread
  // many similar names, so the index hashes the key afresh (FNV-1a, folded like Same).
  std::size_t IndexHash(std::string_view key) const noexcept {
    std::uint64_t h = 14695981039346656037ull;
    const bool fold = keyCase_ == TJKeyCase::Insensitive;
    for (unsigned char c : key) {
      if (fold && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
      h = (h ^ c) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  Entry* IndexFind(std::string_view key) const noexcept {
    const std::size_t mask = large_->index.size() - 1;
    for (std::size_t i = IndexHash(key) & mask;; i = (i + 1) & mask) {
      Entry* e = large_->index[i];
      if (!e) return nullptr;
      if (Same(e->key.View(), key)) return e;
    }
  }
  void IndexPut(Entry* e) noexcept { IndexPut(large_->index, e); }
  void IndexPut(std::vector<Entry*>& index, Entry* e) const noexcept {
    const std::size_t mask = index.size() - 1;
    std::size_t i = IndexHash(e->key.View()) & mask;
    while (index[i]) i = (i + 1) & mask;
    index[i] = e;
  }
  void IndexErase(Entry* e) noexcept {
    const std::size_t mask = large_->index.size() - 1;
    std::size_t hole = IndexHash(e->key.View()) & mask;
    while (large_->index[hole] != e) hole = (hole + 1) & mask;
    for (std::size_t i = (hole + 1) & mask; large_->index[i]; i = (i + 1) & mask) {
      const std::size_t home = IndexHash(large_->index[i]->key.View()) & mask;
      // Moves back unless its home lies after the hole, up to its own slot (cyclically).
      if (((i - home) & mask) >= ((i - hole) & mask)) {
        large_->index[hole] = large_->index[i];
        large_->index[i] = nullptr;
        hole = i;
      }
    }
    large_->index[hole] = nullptr;
  }
  // Installs an index sized for `count` entries (the table becomes large if it was not).
  void BuildIndex(std::size_t count) {
    std::size_t size = 16;
    while (size < count * 2) size *= 2;
    std::vector<Entry*> index(size, nullptr);
    for (Entry* e : entries_) {
      if (!e->removed) IndexPut(index, e);
    }
    if (!large_) large_ = std::make_unique<Large>();
    large_->index.swap(index);
  }

  // What a large table adds: the index; how many entries at the end of the list are not in
  // order yet (added since the last Tidy); how many removed entries the list still holds.
  struct Large {
    std::vector<Entry*> index;
    std::size_t unsorted = 0;
    std::size_t garbage = 0;
  };
  // In key order but for the last large_->unsorted.
  mutable EntryList entries_;
  std::unique_ptr<Large> large_;
  std::uint32_t buckets_;
  std::uint32_t version_ = 0;
  TJKeyCase keyCase_;
};

}  // namespace scrivel
