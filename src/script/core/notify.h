#pragma once
// TJNotify: destruction notices between engine objects and the containers that refer to
// them. A holder asks to be told when a partner dies (Watch); when the partner is
// destroyed, every watcher's Notification runs and the watcher forgets it. A watcher that
// dies first must Unwatch everything it watches: holders always know what they hold (the
// values they store), so only the watched side keeps a list, which stays short.

#include <cstdint>

namespace scrivel {

class TJNotify {
 public:
  TJNotify() = default;
  TJNotify(const TJNotify&) = delete;
  TJNotify& operator=(const TJNotify&) = delete;
  virtual ~TJNotify();

  // `watcher` is told when `this` dies. Counted: each Watch needs one Unwatch.
  void AddWatcher(TJNotify* watcher);
  void RemoveWatcher(TJNotify* watcher) noexcept;

  // Called on a watcher when a partner it watches dies; runs OnNotify.
  virtual void Notification(TJNotify* dying) { OnNotify(dying); }

 protected:
  virtual void OnNotify(TJNotify* dying) {}
  // Sends the notices now (destructors of derived classes call it first, so that watchers
  // run while the dying object is still whole). Later calls do nothing.
  void SendFreeNotifications() noexcept;

 private:
  struct Watch {
    TJNotify* watcher;
    std::int32_t count;
  };
  // Two watchers and more: one small block, its items after the header.
  struct WatchList {
    std::uint32_t size;
    std::uint32_t capacity;
    Watch* Items() noexcept { return reinterpret_cast<Watch*>(this + 1); }
  };
  static WatchList* NewList(std::uint32_t capacity);
  static void FreeList(WatchList* list) noexcept;
  bool Listed() const noexcept { return watch_ & 1; }
  WatchList* List() const noexcept { return reinterpret_cast<WatchList*>(watch_ & ~std::uintptr_t{1}); }
  TJNotify* Single() const noexcept { return Listed() ? nullptr : reinterpret_cast<TJNotify*>(watch_); }
  void SetSingle(Watch w) noexcept {
    watch_ = reinterpret_cast<std::uintptr_t>(w.watcher);
    count_ = w.count;
  }
  void SetList(WatchList* list) noexcept {
    watch_ = reinterpret_cast<std::uintptr_t>(list) | 1;
    count_ = 0;
  }
  void AddListed(TJNotify* watcher);
  // Most objects have one watcher, kept inline with its count: no allocation. A second
  // one moves both to a list (bit 0 of `watch_` set), which goes again when one is left.
  // The count comes last, so that a derived class's first 4-byte field fills the rest of
  // that word.
  std::uintptr_t watch_ = 0;
  std::int32_t count_ = 0;
};

}  // namespace scrivel
