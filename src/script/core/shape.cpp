/*
 * Grows and prunes the tree of key layouts. With reuses the child that already adds a name or
 * builds one that is a key larger, and Destroy unlinks a layout when its last reference goes. A
 * child holds a reference on its parent, but the parent's child list holds none. Each layout is a
 * single block: the header, the keys, then one bucket byte per key.
 */
#include "script/core/shape.h"

#include <new>

#include "script/core/hash_table.h"
#include "script/core/memory_budget.h"

namespace scrivel {

TJShape* TJShape::Empty() noexcept {
  // Outside the budget: it lives as long as the thread's layouts and no script pays for it.
  thread_local TJShape* const empty = new (::operator new(sizeof(TJShape))) TJShape(0);
  return empty;
}

std::size_t TJShape::Footprint(std::uint32_t count) noexcept {
  return sizeof(TJShape) + count * (sizeof(TJString) + 1);
}

TJShape* TJShape::Allocate(std::uint32_t count) {
  return new (TJMemoryBudget::Allocate(Footprint(count))) TJShape(count);
}

void TJShape::Destroy(TJShape* shape) noexcept {
  TJShape* parent = shape->parent_;
  (shape->prevSibling_ ? shape->prevSibling_->nextSibling_ : parent->firstChild_) = shape->nextSibling_;
  if (shape->nextSibling_) shape->nextSibling_->prevSibling_ = shape->prevSibling_;
  // Kept aside because the footprint is still needed after the destructor has ended the object.
  const std::uint32_t count = shape->count_;
  for (std::uint32_t i = 0; i < count; ++i) shape->Keys()[i].~TJString();
  shape->~TJShape();
  TJMemoryBudget::Free(shape, Footprint(count));
  // Comes last, as it may destroy the parent in turn, and so on up the chain.
  parent->Release();
}

TJShape* TJShape::FindChild(const TJString& name) const noexcept {
  for (TJShape* child = firstChild_; child; child = child->nextSibling_) {
    if (child->Keys()[child->added_] == name) return child;
  }
  return nullptr;
}

TJShape* TJShape::With(const TJString& name, std::uint8_t bucket, std::uint32_t* at) {
  if (TJShape* child = FindChild(name)) {
    child->AddRef();
    *at = child->added_;
    return child;
  }
  std::uint32_t place = 0;
  while (place < count_) {
    const std::uint8_t b = Buckets()[place];
    // Keys stand by bucket, then in case-sensitive order. With buckets 1, 3, 3, a new key of
    // bucket 2 gets place 1 and the keys at 1 and 2 move to 2 and 3.
    if (b > bucket || (b == bucket && CompareKeys(Keys()[place].View(), name.View(), TJKeyCase::Sensitive) > 0)) break;
    ++place;
  }
  TJShape* child = Allocate(count_ + 1);
  for (std::uint32_t i = 0, to = 0; i < count_; ++i, ++to) {
    if (i == place) ++to;
    new (&child->Keys()[to]) TJString(Keys()[i]);
    child->Buckets()[to] = Buckets()[i];
  }
  new (&child->Keys()[place]) TJString(name);
  child->Buckets()[place] = bucket;
  child->added_ = place;
  child->parent_ = this;
  child->nextSibling_ = firstChild_;
  if (firstChild_) firstChild_->prevSibling_ = child;
  firstChild_ = child;
  AddRef();
  *at = place;
  return child;
}

}  // namespace scrivel
