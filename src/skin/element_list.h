#pragma once
// A registry of one kind of skin element: it owns its entries, keeps them in document
// order and is searched in that order.

#include <memory>
#include <string_view>
#include <vector>

namespace tavolin {

template <typename Item>
class TElementList {
 public:
  Item& Add(std::unique_ptr<Item> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }
  // The first element with exactly this id.
  Item* Find(std::string_view id) const {
    for (const auto& item : items_) {
      if (item->script.id == id) return item.get();
    }
    return nullptr;
  }
  std::size_t size() const { return items_.size(); }
  Item& operator[](std::size_t index) const { return *items_[index]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<std::unique_ptr<Item>> items_;
};

class TExLabelItem;
class TExImageItem;
class TExTimerItem;
class TExMemoItem;
class TExWebItem;
using TLabelList = TElementList<TExLabelItem>;
using TExImageList = TElementList<TExImageItem>;
using TExTimerList = TElementList<TExTimerItem>;
using TExMemoList = TElementList<TExMemoItem>;
using TExWebList = TElementList<TExWebItem>;

}  // namespace tavolin
