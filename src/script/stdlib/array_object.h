#pragma once
// TJArrayObject: the script class "Array", a dense list of values. Reading or writing
// a[i] past the end grows the array; the engine builds its argument lists, array
// literals and method results as Arrays (MakeArray).

#include <cstdint>
#include <string_view>

#include "script/core/object.h"

namespace scrivel {

class TJArrayObject : public TJObject {
 public:
  // Reading or writing past this many elements is an index error rather than an attempt
  // to allocate without bound.
  static constexpr std::int32_t kMaxLength = 1 << 24;

  TJArrayObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  // An index text that is an integer literal addresses an element; any other a member.
  bool GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs = nullptr) override;
  bool SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs = nullptr) override;
  // a[i] with an integer i, without going through its text.
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) override;

  TJString ToString(const TJValue* arg = nullptr) override { return Join(","); }
  TJValue ValueOf() override { return TJValue::String(Join(",")); }
  bool IsArray() override { return true; }
  std::int32_t GetLength() override { return Length(); }
  void GetItem(std::int32_t index, TJValue& out) override;
  void ReleaseHeldValues() override;

  TJValueStore& Elements() noexcept { return elements_; }
  std::int32_t Length() const { return static_cast<std::int32_t>(elements_.Count()); }
  void SetLength(std::int32_t length);
  // The elements' strings joined by `separator`; undefined and null give empty strings.
  // An array met again while it is being joined (it contains itself) gives "".
  TJString Join(std::string_view separator);

 protected:
  // The array watches what its elements hold.
  void OnNotify(TJNotify* dying) override { elements_.Forget(dying); }

 private:
  // Grows the array to hold `index`; `text` names the index in errors (empty: its digits).
  void Reach(std::int64_t index, std::string_view text = {});
  void AppendArguments(TJValueList* args);
  void ReplaceBy(TJObject* source);
  void Sort(const TJValue* compare);
  void TakeOut(std::size_t index, TJValue& result);
  TJArrayObject* NewArray();

  void DoDelete(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoAdd(TJValueList* args, TJValue& result);
  void DoSort(TJValueList* args, TJValue& result);
  void DoConcat(TJValueList* args, TJValue& result);
  void DoJoin(TJValueList* args, TJValue& result);
  void DoPop(TJValueList* args, TJValue& result);
  void DoPush(TJValueList* args, TJValue& result);
  void DoReverse(TJValueList* args, TJValue& result);
  void DoShift(TJValueList* args, TJValue& result);
  void DoSlice(TJValueList* args, TJValue& result);
  void DoSplice(TJValueList* args, TJValue& result);
  void DoToString(TJValueList* args, TJValue& result);
  void DoUnshift(TJValueList* args, TJValue& result);
  void DoAssign(TJValueList* args, TJValue& result);

  TJValueStore elements_{this};
};

// A new registered Array holding copies of `items`: the engine's array maker.
TJObject* MakeArray(TJBaseEngine* engine, const TJValueList& items);

}  // namespace scrivel
