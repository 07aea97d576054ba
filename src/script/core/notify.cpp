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
  if (Listed()) return AddListed(watcher);
  TJNotify* single = Single();
  if (single == watcher) {
    ++count_;
  } else if (!single) {
    SetSingle({watcher, 1});
  } else {
    WatchList* list = NewList(4);
    list->Items()[0] = {single, count_};
    list->Items()[1] = {watcher, 1};
    list->size = 2;
    SetList(list);
  }
}

void TJNotify::AddListed(TJNotify* watcher) {
  WatchList* list = List();
  for (Watch* w = list->Items(); w != list->Items() + list->size; ++w) {
    if (w->watcher == watcher) {
      ++w->count;
      return;
    }
  }
  if (list->size == list->capacity) {
    WatchList* grown = NewList(list->capacity * 2);
    std::copy_n(list->Items(), list->size, grown->Items());
    grown->size = list->size;
    FreeList(list);
    SetList(list = grown);
  }
  list->Items()[list->size++] = {watcher, 1};
}

// The last entry takes the place of one that goes. A second holder is mostly brief (a
// temporary of the running statement): the list goes with it, so that an object held once
// again costs no allocation.
void TJNotify::RemoveWatcher(TJNotify* watcher) noexcept {
  if (!Listed()) {
    if (Single() == watcher && --count_ == 0) SetSingle({nullptr, 0});
    return;
  }
  // Search from the end: the most recent holder is the likeliest to let go first.
  WatchList* list = List();
  Watch* items = list->Items();
  for (std::uint32_t i = list->size; i-- > 0;) {
    if (items[i].watcher != watcher) continue;
    if (--items[i].count > 0) return;
    items[i] = items[--list->size];
    if (list->size == 1) {
      SetSingle(items[0]);
      FreeList(list);
    }
    return;
  }
}

void TJNotify::SendFreeNotifications() noexcept {
  // Watchers forget us; none of them may watch us again while we die.
  const std::uintptr_t watch = std::exchange(watch_, 0);
  count_ = 0;
  if (!(watch & 1)) {
    if (watch) reinterpret_cast<TJNotify*>(watch)->Notification(this);
    return;
  }
  auto* list = reinterpret_cast<WatchList*>(watch & ~std::uintptr_t{1});
  for (std::uint32_t i = list->size; i-- > 0;) list->Items()[i].watcher->Notification(this);
  FreeList(list);
}

}  // namespace scrivel
