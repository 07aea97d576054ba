/*
 * Implements a mutable byte string for scripts. Methods that lengthen the text call Reserve first,
 * which grows the capacity and charges it to the memory budget; counted_ remembers the charge
 * until the destructor refunds it. Erase and InsertAt do the editing for delete, insert and
 * replace. The editing methods return the buffer itself so that calls can be chained, while slice
 * makes a new buffer and substr and substring return plain strings. Out-of-range positions are
 * mostly clamped, but indexed access throws.
 */
#include "script/ext/string_buffer_object.h"

#include "script/core/error_names.h"
#include "script/ext/item_index.h"

#include <algorithm>

namespace scrivel {
namespace {

[[noreturn]] void stringError(const std::string& message) { throw EJThrow(errors::kStringError, message); }

std::int64_t intArg(TJValueList* args, std::size_t i, std::int64_t fallback) {
  // The fallback applies when the argument is absent, not when it is passed as undefined.
  return ArgCount(args) > i ? args->Get(i).ToInteger() : fallback;
}

// A bound that counts from the end when negative, clamped to the text.
std::int64_t fromEnd(std::int64_t bound, std::int64_t size) {
  // With size 5, -2 becomes 3, while -9 becomes -4 and is clamped to 0.
  if (bound < 0) bound += size;
  return std::clamp<std::int64_t>(bound, 0, size);
}

}  // namespace

// A numeric first argument is a length, filled with the character in the second; anything else is
// converted to the initial text. Without arguments the buffer stays empty.
TJStringBufferObject::TJStringBufferObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("StringBuffer");
  SetTag(TJObjectTag::StringBuffer);
  const TJValue& first = ArgOrUndefined(args, 0);
  if (ArgCount(args) == 0) return;
  if (first.IsNumeric()) {
    SetLength(first.ToInteger());
    std::fill(text_.begin(), text_.end(), static_cast<char>(ArgOrUndefined(args, 1).ToChar()));
  } else {
    SetText(first.ToString().Std());
  }
}

// Refunds the whole capacity charged so far, which is why counted_ must match the sum of the
// charges.
TJStringBufferObject::~TJStringBufferObject() { TJMemoryBudget::Refund(counted_); }

void TJStringBufferObject::Reserve(std::size_t size) {
  CheckTextGrowth(0, size);
  if (size <= text_.capacity()) return;
  // At least doubles the capacity so that repeated appends do not reallocate each time, up to
  // kMaxStringBytes. With capacity and counted_ at 100, a need for 130 reserves 200 and charges
  // the extra 100.
  const std::size_t capacity = std::min(std::max(size, text_.capacity() * 2), kMaxStringBytes);
  TJMemoryBudget::Charged(capacity - counted_, [&] { text_.reserve(capacity); });
  // Set after the growth, so an exception leaves the old figure for the refund.
  counted_ = capacity;
}

void TJStringBufferObject::SetText(const std::string& text) {
  // Reserving first keeps the assignment from growing the string outside the budget.
  Reserve(text.size());
  text_ = text;
}

const TJPropertyTable* TJStringBufferObject::Properties() const {
  using T = TJStringBufferObject;
  static const TJPropertyTable table{
      prop::String<T>("text", &T::Text, &T::SetText),
      prop::Integer<T>("length", &T::Length, &T::SetLength),
  };
  return &table;
}

// The table chains to the base class's methods, so those remain callable on a buffer.
const TJMethodTable* TJStringBufferObject::Methods() const {
  using T = TJStringBufferObject;
  static const TJMethodTable table{{
                                       {"append", &T::DoAppend},
                                       {"insert", &T::DoInsert},
                                       {"delete", &T::DoDelete},
                                       {"replace", &T::DoReplace},
                                       {"indexOf", &T::DoIndexOf},
                                       {"lastIndexOf", &T::DoLastIndexOf},
                                       {"slice", &T::DoSlice},
                                       {"substr", &T::DoSubstr},
                                       {"substring", &T::DoSubstring},
                                       {"fill", &T::DoFill},
                                       {"charCodeAt", &T::DoCharCodeAt},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJStringBufferObject::SetLength(std::int32_t length) {
  if (length < 0) stringError("length error " + std::to_string(length));
  Reserve(static_cast<std::size_t>(length));
  // New positions are filled with NUL bytes. Shortening keeps the capacity, and with it the
  // charge.
  text_.resize(static_cast<std::size_t>(length), '\0');
}

std::size_t TJStringBufferObject::ItemPosition(const TJString& name, std::int64_t index) const {
  const auto size = static_cast<std::int64_t>(text_.size());
  // Negative indexes count from the end: with size 5, -1 is 4, while 5 and -6 throw.
  if (index < 0) index += size;
  if (index < 0 || index >= size) throw EJThrow(errors::kIndexError, name.Std());
  return static_cast<std::size_t>(index);
}

bool TJStringBufferObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  const TJString name = key.ToString();
  // Keys that are not item indexes, such as property names, fall through to the base class.
  if (const auto index = itemIndex(name)) {
    out.SetString(std::string(1, text_[ItemPosition(name, *index)]));
    return true;
  }
  return TJObject::GetIndexedValue(key, out, indexArgs);
}

void TJStringBufferObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) {
  const TJString name = key.ToString();
  if (const auto index = itemIndex(name)) {
    // Replaces one existing byte; assigning at the index equal to the length throws instead of
    // appending.
    text_[ItemPosition(name, *index)] = static_cast<char>(value.ToChar());
    return;
  }
  TJObject::PutIndexedValue(key, value, indexArgs);
}

// Unlike indexed access, this takes no negative index and clears the result instead of throwing
// when out of range.
void TJStringBufferObject::GetItem(std::int32_t index, TJValue& out) {
  if (index >= 0 && static_cast<std::size_t>(index) < text_.size()) out.SetString(std::string(1, text_[index]));
  else out.Clear();
}

// Removes from start up to, but not including, end. With size 5, 2 to 9 removes positions 2, 3 and
// 4. A negative start removes nothing; it does not count from the end.
void TJStringBufferObject::Erase(std::int64_t start, std::int64_t end) {
  const auto size = static_cast<std::int64_t>(text_.size());
  if (start < 0 || start >= size) return;
  end = std::min(end, size);
  if (end <= start) return;
  text_.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

void TJStringBufferObject::InsertAt(std::int64_t position, const std::string& text) {
  // A position past the end appends, and a negative one inserts at the front.
  position = std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(text_.size()));
  Reserve(text_.size() + text.size());
  text_.insert(static_cast<std::size_t>(position), text);
}

void TJStringBufferObject::DoAppend(TJValueList* args, TJValue& result) {
  for (std::size_t i = 0; i < ArgCount(args); ++i) {
    const TJString piece = args->Get(i).ToString();
    // Reserves piece by piece, so if a later argument fails, the earlier ones have already been
    // appended.
    Reserve(text_.size() + piece.Size());
    text_ += piece.View();
  }
  result.SetObject(this);
}

void TJStringBufferObject::DoInsert(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 2) stringError("insert error");
  InsertAt(args->Get(0).ToInteger(), args->Get(1).ToString().Std());
  result.SetObject(this);
}

void TJStringBufferObject::DoDelete(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 1) stringError("delete error");
  // The second argument is an end position, not a count; without it everything from the start is
  // removed.
  Erase(args->Get(0).ToInteger(), intArg(args, 1, Length()));
  result.SetObject(this);
}

void TJStringBufferObject::DoReplace(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 3) stringError("replace error");
  const std::int64_t start = args->Get(0).ToInteger();
  // Erasing first leaves start as the insertion point: "abcdef" with 1, 3 and "X" becomes "adef",
  // then "aXdef". If start lies past the end, nothing is erased and the text is appended.
  Erase(start, args->Get(1).ToInteger());
  InsertAt(start, args->Get(2).ToString().Std());
  result.SetObject(this);
}

void TJStringBufferObject::DoIndexOf(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 1) return result.SetInteger(-1);
  const auto size = static_cast<std::int64_t>(text_.size());
  // A start past the end is moved to the last character: with size 5, 9 becomes 4. The inner max
  // keeps the upper bound at 0 for an empty text.
  const std::int64_t from = std::clamp<std::int64_t>(intArg(args, 1, 0), 0, std::max<std::int64_t>(size - 1, 0));
  const std::size_t found = text_.find(args->Get(0).ToString().View(), static_cast<std::size_t>(from));
  result.SetInteger(found == std::string::npos ? -1 : static_cast<std::int32_t>(found));
}

void TJStringBufferObject::DoLastIndexOf(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 1) return result.SetInteger(-1);
  // This is the last position where a match may begin. The default covers the whole text, and a
  // negative value leaves just position 0.
  const std::int64_t from = std::max<std::int64_t>(intArg(args, 1, Length()), 0);
  const std::size_t found = text_.rfind(args->Get(0).ToString().View(), static_cast<std::size_t>(from));
  result.SetInteger(found == std::string::npos ? -1 : static_cast<std::int32_t>(found));
}

void TJStringBufferObject::DoSlice(TJValueList* args, TJValue& result) {
  const auto size = static_cast<std::int64_t>(text_.size());
  std::string part;
  if (ArgCount(args) > 0) {
    const std::int64_t start = fromEnd(args->Get(0).ToInteger(), size);
    const std::int64_t end = fromEnd(intArg(args, 1, size), size);
    // On "hello", -3 and -1 become 2 and 4 and give "ll". Bounds that meet or cross give an empty
    // buffer.
    if (end > start) part = text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
  }
  TJValueList init;
  init.AddString(part);
  result.SetObject(NewObject<TJStringBufferObject>(Engine(), &init));
}

void TJStringBufferObject::DoSubstr(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return result.SetString("");
  const auto size = static_cast<std::int64_t>(text_.size());
  const std::int64_t start = std::clamp<std::int64_t>(args->Get(0).ToInteger(), 0, size);
  // The second argument is a count here, limited to what remains: from 3 in a text of 5, a count
  // of 9 becomes 2.
  const std::int64_t count = std::clamp<std::int64_t>(intArg(args, 1, size), 0, size - start);
  result.SetString(text_.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

void TJStringBufferObject::DoSubstring(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return result.SetString("");
  const auto size = static_cast<std::int64_t>(text_.size());
  std::int64_t a = std::clamp<std::int64_t>(args->Get(0).ToInteger(), 0, size);
  std::int64_t b = std::clamp<std::int64_t>(intArg(args, 1, size), 0, size);
  // Swapped bounds are put in order, so 4 and 1 on "hello" give "ell", where slice would give
  // nothing.
  if (a > b) std::swap(a, b);
  result.SetString(text_.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)));
}

void TJStringBufferObject::DoFill(TJValueList* args, TJValue& result) {
  // Overwrites the present characters and leaves the length alone.
  std::fill(text_.begin(), text_.end(), static_cast<char>(ArgOrUndefined(args, 0).ToChar()));
  result.SetObject(this);
}

void TJStringBufferObject::DoCharCodeAt(TJValueList* args, TJValue& result) {
  const std::int64_t pos = intArg(args, 0, -1);
  if (ArgCount(args) == 0 || pos < 0 || pos >= Length()) return result.SetNaN();
  // The cast keeps bytes above 127 positive where char is signed: 0xE9 gives 233, not -23.
  result.SetInteger(static_cast<unsigned char>(text_[static_cast<std::size_t>(pos)]));
}

}  // namespace scrivel
