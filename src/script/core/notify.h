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
  // The watches past the first: one small block, its items after the header.
  struct WatchList {
    std::uint32_t size;
    std::uint32_t capacity;
    Watch* Items() noexcept { return reinterpret_cast<Watch*>(this + 1); }
  };
  static WatchList* NewList(std::uint32_t capacity);
  static void FreeList(WatchList* list) noexcept;
  void DropEmptyList() noexcept;
  void SetFirst(Watch w) noexcept {
    firstWatcher_ = w.watcher;
    firstCount_ = w.count;
  }
  // The list, first entry inline: most objects have one holder, which then costs no
  // allocation. The rest follow in `more_`. The count comes last, so that a derived
  // class's first 4-byte field fills the rest of that word.
  TJNotify* firstWatcher_ = nullptr;
  WatchList* more_ = nullptr;
  std::int32_t firstCount_ = 0;
};

}  // namespace scrivel
