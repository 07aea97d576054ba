#include "script/core/notify.h"

#include <algorithm>
#include <utility>

namespace scrivel {

TJNotify::~TJNotify() { SendFreeNotifications(); }

void TJNotify::AddWatcher(TJNotify* watcher) {
  if (first_.watcher == watcher) {
    ++first_.count;
    return;
  }
  if (!first_.watcher) {
    first_ = {watcher, 1};
    return;
  }
  if (!more_) {
    more_ = std::make_unique<std::vector<Watch>>();
    more_->reserve(4);
  }
  for (Watch& w : *more_) {
    if (w.watcher == watcher) {
      ++w.count;
      return;
    }
  }
  more_->push_back({watcher, 1});
}

void TJNotify::RemoveWatcher(TJNotify* watcher) noexcept {
  // Search from the end: the most recent holder is the likeliest to let go first.
  if (more_) {
    auto& list = *more_;
    for (std::size_t i = list.size(); i-- > 0;) {
      if (list[i].watcher != watcher) continue;
      if (--list[i].count == 0) {
        list[i] = list.back();
        list.pop_back();
        DropEmptyList();
      }
      return;
    }
  }
  if (first_.watcher != watcher || --first_.count > 0) return;
  // The last entry takes the place of the first, as in any other position.
  if (more_) {
    first_ = more_->back();
    more_->pop_back();
    DropEmptyList();
  } else {
    first_ = {nullptr, 0};
  }
}

// A second holder is mostly brief (a temporary of the running statement): the list goes
// with it, so that an object held once again costs no allocation.
void TJNotify::DropEmptyList() noexcept {
  if (more_->empty()) more_.reset();
}

void TJNotify::SendFreeNotifications() noexcept {
  // Watchers forget us; none of them may watch us again while we die.
  const Watch first = std::exchange(first_, Watch{nullptr, 0});
  if (std::unique_ptr<std::vector<Watch>> list = std::move(more_)) {
    for (std::size_t i = list->size(); i-- > 0;) (*list)[i].watcher->Notification(this);
  }
  if (first.watcher) first.watcher->Notification(this);
}

}  // namespace scrivel
