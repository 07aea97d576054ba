#include "script/core/notify.h"

#include <algorithm>

namespace scrivel {

TJNotify::~TJNotify() { SendFreeNotifications(); }

void TJNotify::AddWatcher(TJNotify* watcher) {
  if (!watchers_) {
    watchers_ = std::make_unique<std::vector<Watch>>();
    watchers_->reserve(4);
  }
  for (Watch& w : *watchers_) {
    if (w.watcher == watcher) {
      ++w.count;
      return;
    }
  }
  watchers_->push_back({watcher, 1});
}

void TJNotify::RemoveWatcher(TJNotify* watcher) noexcept {
  if (!watchers_) return;
  auto& list = *watchers_;
  // Search from the end: the most recent holder is the likeliest to let go first.
  for (std::size_t i = list.size(); i-- > 0;) {
    if (list[i].watcher != watcher) continue;
    if (--list[i].count == 0) {
      list[i] = list.back();
      list.pop_back();
    }
    return;
  }
}

void TJNotify::SendFreeNotifications() noexcept {
  if (!watchers_) return;
  // Watchers forget us; none of them may watch us again while we die.
  std::unique_ptr<std::vector<Watch>> list = std::move(watchers_);
  for (std::size_t i = list->size(); i-- > 0;) (*list)[i].watcher->Notification(this);
}

}  // namespace scrivel
