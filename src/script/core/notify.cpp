#include "script/core/notify.h"

#include <algorithm>
#include <utility>

#include "script/core/memory_budget.h"

namespace scrivel {

TJNotify::~TJNotify() { SendFreeNotifications(); }

TJNotify::WatchList* TJNotify::NewList(std::uint32_t capacity) {
  auto* list = static_cast<WatchList*>(TJMemoryBudget::Allocate(sizeof(WatchList) + capacity * sizeof(Watch)));
  list->size = 0;
  list->capacity = capacity;
  return list;
}

void TJNotify::FreeList(WatchList* list) noexcept {
  TJMemoryBudget::Free(list, sizeof(WatchList) + list->capacity * sizeof(Watch));
}

void TJNotify::AddWatcher(TJNotify* watcher) {
  if (firstWatcher_ == watcher) {
    ++firstCount_;
    return;
  }
  if (!firstWatcher_) {
    SetFirst({watcher, 1});
    return;
  }
  if (more_) {
    for (Watch* w = more_->Items(); w != more_->Items() + more_->size; ++w) {
      if (w->watcher == watcher) {
        ++w->count;
        return;
      }
    }
  }
  if (!more_ || more_->size == more_->capacity) {
    WatchList* grown = NewList(more_ ? more_->capacity * 2 : 4);
    if (more_) {
      std::copy_n(more_->Items(), more_->size, grown->Items());
      grown->size = more_->size;
      FreeList(more_);
    }
    more_ = grown;
  }
  more_->Items()[more_->size++] = {watcher, 1};
}

void TJNotify::RemoveWatcher(TJNotify* watcher) noexcept {
  // Search from the end: the most recent holder is the likeliest to let go first.
  if (more_) {
    Watch* items = more_->Items();
    for (std::uint32_t i = more_->size; i-- > 0;) {
      if (items[i].watcher != watcher) continue;
      if (--items[i].count == 0) {
        items[i] = items[--more_->size];
        DropEmptyList();
      }
      return;
    }
  }
  if (firstWatcher_ != watcher || --firstCount_ > 0) return;
  // The last entry takes the place of the first, as in any other position.
  if (more_) {
    SetFirst(more_->Items()[--more_->size]);
    DropEmptyList();
  } else {
    SetFirst({nullptr, 0});
  }
}

// A second holder is mostly brief (a temporary of the running statement): the list goes
// with it, so that an object held once again costs no allocation.
void TJNotify::DropEmptyList() noexcept {
  if (more_->size == 0) FreeList(std::exchange(more_, nullptr));
}

void TJNotify::SendFreeNotifications() noexcept {
  // Watchers forget us; none of them may watch us again while we die.
  const Watch first{firstWatcher_, firstCount_};
  SetFirst({nullptr, 0});
  if (WatchList* list = std::exchange(more_, nullptr)) {
    for (std::uint32_t i = list->size; i-- > 0;) list->Items()[i].watcher->Notification(this);
    FreeList(list);
  }
  if (first.watcher) first.watcher->Notification(this);
}

}  // namespace scrivel
