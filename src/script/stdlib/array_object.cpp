/*
 * Implements the script Array over elements_, a list without gaps, while names that are not
 * integers go to the base object. Indexed reads and writes both pass through Reach, which
 * lengthens the list to cover the position; GetItem is the read that leaves the length alone.
 * Sort, reverse and assign prepare the new contents aside and then put them in place, and concat,
 * slice and splice hand their elements out in a new array. Methods that have nothing to return,
 * such as pop on an empty array, leave the result untouched.
 */
#include "script/stdlib/array_object.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "script/core/base_engine.h"
#include "script/core/engine.h"
#include "script/core/error_names.h"
#include "script/core/stack_guard.h"

namespace scrivel {
namespace {

constexpr const char* kSortCompareError = "sort compare function error";
constexpr const char* kAssignError = "array assign error";

// Stable top-down merge sort of items[lo..hi] (positions in a snapshot of the elements, so
// that the merging moves pointers, not values): the range splits at hi/2 + lo/2 (each
// halved on its own) and the merge takes from the right half only when the comparison of
// (left, right) is greater than 0. When a comparison raises, the positions still waiting
// in `scratch` are put back, so that every element stays present.
template <class Compare>
void MergeSort(std::vector<TJValue*>& items, std::vector<TJValue*>& scratch, std::size_t lo, std::size_t hi,
               const Compare& compare) {
  // Both bounds are inclusive, so a range of one element is already sorted and ends the recursion.
  if (lo >= hi) return;
  // The middle stays at or above lo and below hi, so neither half is empty: 3 and 5 give 2 + 1 =
  // 3, splitting into 3..3 and 4..5.
  const std::size_t mid = hi / 2 + lo / 2;
  MergeSort(items, scratch, lo, mid, compare);
  MergeSort(items, scratch, mid + 1, hi, compare);
  // The merge reads from scratch and writes to items, so no position is overwritten before it has
  // been read.
  std::copy(items.begin() + lo, items.begin() + hi + 1, scratch.begin() + lo);
  std::size_t l = lo, r = mid + 1, k = lo;
  // After a complete merge one half is already used up and only the other is copied; after an
  // exception both may have entries left.
  auto drain = [&] {
    while (l <= mid) items[k++] = scratch[l++];
    while (r <= hi) items[k++] = scratch[r++];
  };
  try {
    while (l <= mid && r <= hi) items[k++] = compare(*scratch[l], *scratch[r]) > 0 ? scratch[r++] : scratch[l++];
  } catch (...) {
    drain();
    throw;
  }
  drain();
}

// The snapshot's values in the sorted order.
TJValueList::Store InOrder(const std::vector<TJValue*>& order) {
  // The values are moved out of the snapshot, so it can be put in order only once.
  TJValueList::Store sorted;
  sorted.reserve(order.size());
  for (TJValue* v : order) sorted.push_back(std::move(*v));
  return sorted;
}

// The default order: by ToInteger, compared without overflow.
std::int32_t CompareIntegers(const TJValue& a, const TJValue& b) {
  // The difference of two 32-bit values can need 33 bits: 2147483647 minus -1 is 2147483648, which
  // would turn negative in 32 bits and reverse the order.
  const std::int64_t d = std::int64_t{a.ToInteger()} - b.ToInteger();
  return d < 0 ? -1 : d > 0 ? 1 : 0;
}

bool IsArrayLike(const TJValue& v) { return v.IsObject() && v.ObjectValue()->IsArray(); }

bool IsNumberArgument(const TJValue& v) {
  return v.IsInteger() || v.IsDouble() || (v.IsObject() && v.ObjectValue()->Tag() == TJObjectTag::Number);
}

std::string NumberText(std::int64_t n) { return std::to_string(n); }

}  // namespace

TJArrayObject::TJArrayObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("Array");
  SetTag(TJObjectTag::Array);
  SetBaseReads();
  // A single number is a length, anything else is content: one argument 3 makes three elements,
  // while "3" makes one element and 1, 2 makes two.
  if (ArgCount(args) == 1 && IsNumberArgument(args->Get(0))) {
    SetLength(args->Get(0).ToInteger());
  } else {
    AppendArguments(args);
  }
}

const TJPropertyTable* TJArrayObject::Properties() const {
  using T = TJArrayObject;
  static const TJPropertyTable table{prop::Integer<T>("length", &T::Length, &T::SetLength)};
  return &table;
}

const TJMethodTable* TJArrayObject::Methods() const {
  using T = TJArrayObject;
  static const TJMethodTable table{{
                                       {"delete", &T::DoDelete},
                                       {"clear", &T::DoClear},
                                       {"add", &T::DoAdd},
                                       {"sort", &T::DoSort},
                                       {"concat", &T::DoConcat},
                                       {"join", &T::DoJoin},
                                       {"pop", &T::DoPop},
                                       {"push", &T::DoPush},
                                       {"reverse", &T::DoReverse},
                                       {"shift", &T::DoShift},
                                       {"slice", &T::DoSlice},
                                       {"splice", &T::DoSplice},
                                       {"toString", &T::DoToString},
                                       {"unshift", &T::DoUnshift},
                                       {"assign", &T::DoAssign},
                                   },
                                   TJObject::Methods()};
  return &table;
}

bool TJArrayObject::GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs) {
  std::int32_t index = 0;
  // Only a name that reads as an integer literal addresses an element; "length" and the method
  // names take the base object's route.
  if (!ParseIntegerLiteral(name.View(), index)) return TJObject::GetValue(name, out, indexArgs);
  // Reading beyond the end lengthens the array as writing does: with two elements, reading "5"
  // leaves a length of 6.
  Reach(index, name.View());
  elements_.Get(static_cast<std::size_t>(index), out);
  return true;
}

bool TJArrayObject::SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs) {
  std::int32_t index = 0;
  if (!ParseIntegerLiteral(name.View(), index)) return TJObject::SetValue(name, value, indexArgs);
  Reach(index, name.View());
  elements_.Set(static_cast<std::size_t>(index), value);
  return true;
}

bool TJArrayObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  std::int32_t index;
  // Here the key is a value, not a name; one that gives no index is left to the base object.
  if (!key.ToIndex(index)) return TJObject::GetIndexedValue(key, out, indexArgs);
  Reach(index);
  elements_.Get(static_cast<std::size_t>(index), out);
  return true;
}

void TJArrayObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) {
  std::int32_t index;
  if (!key.ToIndex(index)) return TJObject::PutIndexedValue(key, value, indexArgs);
  Reach(index);
  elements_.Set(static_cast<std::size_t>(index), value);
}

// Reads without growing the array: a position outside it clears `out` and raises nothing. Concat
// and assign read their sources through this call.
void TJArrayObject::GetItem(std::int32_t index, TJValue& out) {
  if (index >= 0 && index < Length())
    elements_.Get(static_cast<std::size_t>(index), out);
  else
    out.Clear();
}

void TJArrayObject::ReleaseHeldValues() {
  elements_.Clear();
  TJObject::ReleaseHeldValues();
}

void TJArrayObject::SetLength(std::int32_t length) {
  // The length may equal kMaxLength, whereas an index must stay below it, since Reach sets the
  // length to index + 1.
  if (length < 0 || length > kMaxLength) throw EJThrow(errors::kIndexError, NumberText(length));
  elements_.SetCount(static_cast<std::size_t>(length));
}

// `text` carries the index as the script spelled it, for the error message; without it the number
// is printed. The range check comes first, so a refused index does not change the length.
void TJArrayObject::Reach(std::int64_t index, std::string_view text) {
  if (index < 0 || index >= kMaxLength)
    throw EJThrow(errors::kIndexError, text.empty() ? NumberText(index) : std::string(text));
  if (index >= Length()) elements_.SetCount(static_cast<std::size_t>(index) + 1);
}

TJString TJArrayObject::Join(std::string_view separator) {
  // An array that is already being joined further up the call chain contributes an empty text,
  // which ends the recursion when an array contains itself.
  if (Marked()) return TJString();
  CheckNativeStack();  // arrays nested thousands deep
  SetMarked(true);
  // Ends the mark when the join ends, also by an exception.
  struct Unmark {
    TJArrayObject* array;
    ~Unmark() { array->SetMarked(false); }
  } unmark{this};
  TJString out;
  // Sized for the texts among the elements at once, rather than grown by doubling.
  std::size_t size = elements_.Count() > 1 ? separator.size() * (elements_.Count() - 1) : 0;
  for (const TJValue& v : elements_.Items()) size += v.IsString() ? v.StrValue().Size() : 0;
  out.Reserve(size);
  for (std::size_t i = 0; i < elements_.Count(); ++i) {
    if (i > 0) out.Append(separator);
    const TJValue& v = elements_.Get(i);
    // Undefined and null add no text but keep their separators: "a", null, "b" becomes "a,,b".
    if (!v.IsUndefined() && !v.IsNull()) out.Append(v.ToString().View());
  }
  return out;
}

void TJArrayObject::AppendArguments(TJValueList* args) {
  for (std::size_t i = 0; i < ArgCount(args); ++i) elements_.Add(args->Get(i));
}

TJArrayObject* TJArrayObject::NewArray() { return NewObject<TJArrayObject>(Engine()); }

void TJArrayObject::DoDelete(TJValueList* args, TJValue& result) {
  result.SetObject(this);
  if (ArgCount(args) == 0) return;
  const std::int32_t index = args->Get(0).ToInteger();
  // Unlike an indexed read, delete does not grow the array; a position outside it is an error.
  if (index < 0 || index >= Length()) throw EJThrow(errors::kIndexError, "");
  elements_.Delete(static_cast<std::size_t>(index));
}

void TJArrayObject::DoClear(TJValueList*, TJValue& result) {
  elements_.Clear();
  ClearMembers();
  result.SetObject(this);
}

void TJArrayObject::DoAdd(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  AppendArguments(args);
  // add answers the index of the last element and push the new length: adding one value to two
  // elements gives 2 here and 3 from push.
  result.SetInteger(Length() - 1);
}

void TJArrayObject::DoSort(TJValueList* args, TJValue& result) {
  Sort(ArgCount(args) > 0 ? &args->Get(0) : nullptr);
  result.SetObject(this);
}

void TJArrayObject::Sort(const TJValue* compare) {
  // Errors of the compare function leave the sort, also in code called by the host.
  auto* engine = dynamic_cast<TJEngine*>(Engine());
  // A compare argument has to be a function written in script, run by a TJEngine. This is checked
  // before anything is copied, so a refused argument leaves the array as it was.
  if (compare && !(engine && compare->IsFunction() && compare->FuncValue()->Kind() == TJFunctionKind::Script))
    throw EJThrow(errors::kTypeError, kSortCompareError);
  // The compared values stay in the snapshot below, pinned, for the whole sort.
  const auto byFunction = [&](const TJValue& a, const TJValue& b) {
    const TJValue* pair[] = {&a, &b};
    return engine->CallFunctionWith(*compare, pair, nullptr).ToInteger();
  };
  // The comparison may run script code that changes this array: sort a copy whose
  // objects stay pinned, then put it in place, also when a comparison raises.
  TJValueList pinned;
  pinned.Assign(elements_);
  TJValueList::Store values = elements_.Items();
  std::vector<TJValue*> order(values.size()), scratch(values.size());
  // The pointers refer into `values`, which must not be resized or reordered until InOrder has
  // moved its contents out.
  for (std::size_t i = 0; i < values.size(); ++i) order[i] = &values[i];
  try {
    // An empty array has to be kept out: size() - 1 would wrap around to the largest position.
    if (order.size() > 1) {
      if (compare)
        MergeSort(order, scratch, 0, order.size() - 1, byFunction);
      else
        MergeSort(order, scratch, 0, order.size() - 1, CompareIntegers);
    }
  } catch (...) {
    // The array gets the order reached so far, with every element present. As with a completed
    // sort, this discards changes the compare function made to the array itself.
    elements_.Replace(InOrder(order));
    throw;
  }
  elements_.Replace(InOrder(order));
}

void TJArrayObject::DoConcat(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  TJArrayObject* joined = NewArray();
  result.SetObject(joined);
  joined->elements_.Assign(elements_);
  for (std::size_t i = 0; i < args->Count(); ++i) {
    const TJValue& arg = args->Get(i);
    if (!IsArrayLike(arg)) {
      joined->elements_.Add(arg);
      continue;
    }
    TJObject* source = arg.ObjectValue();
    TJValue item;
    // Array arguments are flattened by one level: an array of 1 joined with an array of 2 and [3],
    // and then 4, gives 1, 2, [3], 4. Passing this same array works too, as the additions go to
    // the new one.
    for (std::int32_t k = 0; k < source->GetLength(); ++k) {
      source->GetItem(k, item);
      joined->elements_.Add(item);
    }
  }
}

void TJArrayObject::DoJoin(TJValueList* args, TJValue& result) {
  result.SetString(ArgCount(args) > 0 ? Join(args->Get(0).ToString().View()) : Join(","));
}

void TJArrayObject::DoToString(TJValueList*, TJValue& result) { result.SetString(Join(",")); }

// Hands out the element at `index` and removes it; an object keeps living (floating, as a
// new object does) until the caller's holder takes it.
void TJArrayObject::TakeOut(std::size_t index, TJValue& result) {
  result = elements_.Get(index);
  TJObject* object = result.IsObject() ? result.ObjectValue() : nullptr;
  // The list may hold the last reference, so the extra one has to be taken before Delete;
  // otherwise the object could be gone before the caller sees it.
  if (object) object->AddRef();
  elements_.Delete(index);
  if (object) object->ReleaseToFloating();
}

void TJArrayObject::DoPop(TJValueList*, TJValue& result) {
  if (Length() > 0) TakeOut(elements_.Count() - 1, result);
}

void TJArrayObject::DoShift(TJValueList*, TJValue& result) {
  if (Length() > 0) TakeOut(0, result);
}

void TJArrayObject::DoPush(TJValueList* args, TJValue& result) {
  AppendArguments(args);
  result.SetInteger(Length());
}

void TJArrayObject::DoReverse(TJValueList*, TJValue& result) {
  // The reversal is done on a copy of the list, which then replaces the contents in one step.
  TJValueList::Store items = elements_.Items();
  std::reverse(items.begin(), items.end());
  elements_.Replace(std::move(items));
  result.SetObject(this);
}

void TJArrayObject::DoSlice(TJValueList* args, TJValue& result) {
  const std::int64_t length = Length();
  std::int64_t start = ArgCount(args) > 0 ? args->Get(0).ToInteger() : 0;
  // A missing end means "up to the end"; the loop below cuts it to the length.
  std::int64_t end = ArgCount(args) > 1 ? args->Get(1).ToInteger() : std::numeric_limits<std::int32_t>::max();
  // Negative positions count from the end. With five elements, -3 and -1 become 2 and 4, so the
  // elements at 2 and 3 are copied.
  if (start < 0) start += length;
  if (end < 0) end += length;
  TJArrayObject* part = NewArray();
  result.SetObject(part);
  // A start that is still negative gives an empty array and is not moved to 0: with two elements,
  // -5 becomes -3.
  if (end <= start || start < 0) return;
  for (std::int64_t i = start; i < std::min(end, length); ++i) part->elements_.Add(elements_.Get(static_cast<std::size_t>(i)));
}

void TJArrayObject::DoSplice(TJValueList* args, TJValue& result) {
  const std::size_t argc = ArgCount(args);
  if (argc < 2) return;
  std::int64_t start = args->Get(0).ToInteger();
  if (start < 0) start += Length();
  const std::int64_t count = args->Get(1).ToInteger();
  TJArrayObject* removed = NewArray();
  result.SetObject(removed);
  // From the highest position down: when that one lies outside, nothing is removed.
  for (std::int64_t i = start + count - 1; i >= start && count > 0; --i) {
    if (i < 0 || i >= Length()) throw EJThrow(errors::kIndexError, "");
    // Inserting at the front restores the original order, because the positions come in
    // descending. With a, b, c, d, a start of 1 and a count of 2, c is taken first and then b,
    // leaving b, c in `removed` and a, d here.
    removed->elements_.Insert(0, elements_.Get(static_cast<std::size_t>(i)));
    elements_.Delete(static_cast<std::size_t>(i));
  }
  // Checked against the length after the removal; a start equal to it is allowed and appends.
  if (argc > 2 && (start < 0 || start > Length())) throw EJThrow(errors::kIndexError, "");
  // Each new value goes one place further on, which keeps the order of the arguments: the first,
  // at k = 2, lands at start itself.
  for (std::size_t k = 2; k < argc; ++k) elements_.Insert(static_cast<std::size_t>(start) + k - 2, args->Get(k));
}

void TJArrayObject::DoUnshift(TJValueList* args, TJValue& result) {
  // The moving position keeps the arguments in order: x and y put before a give x, y, a.
  for (std::size_t i = 0; i < ArgCount(args); ++i) elements_.Insert(i, args->Get(i));
  result.SetObject(this);
}

void TJArrayObject::DoAssign(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0 || !IsArrayLike(args->Get(0))) throw EJThrow(errors::kTypeError, kAssignError);
  // Read the source first: it may be this array itself.
  TJObject* source = args->Get(0).ObjectValue();
  TJValueList items;
  TJValue item;
  // The source is read through GetLength and GetItem, so this loop does not change its length.
  // This array is touched only after the loop, so an exception while reading leaves it intact.
  for (std::int32_t i = 0; i < source->GetLength(); ++i) {
    source->GetItem(i, item);
    items.Add(item);
  }
  elements_.Clear();
  ClearMembers();
  elements_.Assign(items);
  result.SetObject(this);
}

// Fills the list directly and not through the constructor, which would take a single number for a
// length. The result is floating, as a new object is, until a holder takes it.
TJObject* MakeArray(TJBaseEngine* engine, const TJValueList& items) {
  TJArrayObject* array = NewObject<TJArrayObject>(engine);
  array->Elements().Assign(items);
  return array;
}

}  // namespace scrivel
