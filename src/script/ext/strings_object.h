#pragma once
// The Strings classes: TJBaseStringsObject works on a TStringList it may not own (other
// library objects hand out their own lists through it and detach it with SetList(nullptr)
// when the list goes); TJStringsObject owns its list and is what `new Strings` makes.
// Both are array-like: `s[i]` is line i and for-in visits the lines.

#include "script/core/object.h"
#include "script/ext/string_list.h"

namespace scrivel {

class TJBaseStringsObject : public TJObject {
 public:
  TJBaseStringsObject(TJBaseEngine* engine, TJValueList* args);

  // The list the object works on; null when it is gone ("strings is null").
  void SetList(TStringList* list) noexcept { list_ = list; }
  // The list, raising EStringsError when there is none.
  TStringList& List() const;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  // o[i]: an integer key is an item; a key that is some other number is an index error.
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) override;
  TJString ToString(const TJValue* separator = nullptr) override;
  bool IsArray() override { return true; }
  std::int32_t GetLength() override;
  void GetItem(std::int32_t index, TJValue& out) override;

  std::string Text() const;
  void SetText(const std::string& text);
  std::string CommaText() const;
  void SetCommaText(const std::string& text);
  std::int32_t Count() const;

 private:
  void DoAdd(TJValueList* args, TJValue& result);
  void DoInsert(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  void DoClear(TJValueList* args, TJValue& result);
  void DoIndexOf(TJValueList* args, TJValue& result);
  void DoSaveToFile(TJValueList* args, TJValue& result);
  void DoLoadFromFile(TJValueList* args, TJValue& result);
  void DoAddStrings(TJValueList* args, TJValue& result);
  void DoAssign(TJValueList* args, TJValue& result);
  // The lines that addStrings appends for its arguments.
  std::vector<std::string> SourceLines(TJValueList* args) const;
  // The line an item name selects, raising EIndexError when there is none.
  std::int64_t LinePosition(const TJString& name, std::int64_t index) const;

  TStringList* list_ = nullptr;
};

class TJStringsObject : public TJBaseStringsObject {
 public:
  // A string-like argument becomes the text.
  TJStringsObject(TJBaseEngine* engine, TJValueList* args);
  // A new list holding `lines`, as library methods hand out their results.
  static TJStringsObject* FromLines(TJBaseEngine* engine, const std::vector<std::string>& lines);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  bool Sorted() const { return own_.sorted(); }
  void SetSorted(bool on) { own_.setSorted(on); }
  bool Duplicates() const { return own_.duplicates(); }
  void SetDuplicates(bool on) { own_.setDuplicates(on); }
  bool CaseSensitive() const { return own_.caseSensitive(); }
  void SetCaseSensitive(bool on) { own_.setCaseSensitive(on); }

 private:
  void DoSort(TJValueList* args, TJValue& result);

  TStringList own_;
};

}  // namespace scrivel
