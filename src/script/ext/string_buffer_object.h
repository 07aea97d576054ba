#pragma once
// StringBuffer: one mutable byte string. Positions are 0-based byte positions; `b[i]` is
// the byte at i as a one-byte string (a negative i counts from the end) and for-in visits
// the bytes.

#include <string>

#include "script/core/object.h"

namespace scrivel {

class TJStringBufferObject : public TJObject {
 public:
  // A numeric first argument is the length, filled with the code of the second (default
  // 0); any other first argument is the text.
  TJStringBufferObject(TJBaseEngine* engine, TJValueList* args);
  ~TJStringBufferObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  // o[i]: an integer key is an item; a key that is some other number is an index error.
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) override;
  TJString ToString(const TJValue* arg = nullptr) override { return text_; }
  bool IsArray() override { return true; }
  std::int32_t GetLength() override { return Length(); }
  void GetItem(std::int32_t index, TJValue& out) override;

  const std::string& Buffer() const noexcept { return text_; }
  std::string Text() const { return text_; }
  void SetText(const std::string& text);
  std::int32_t Length() const { return static_cast<std::int32_t>(text_.size()); }
  // Shortens, or lengthens with NUL bytes; a negative length raises EStringError.
  void SetLength(std::int32_t length);

 private:
  void DoAppend(TJValueList* args, TJValue& result);
  void DoInsert(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  void DoReplace(TJValueList* args, TJValue& result);
  void DoIndexOf(TJValueList* args, TJValue& result);
  void DoLastIndexOf(TJValueList* args, TJValue& result);
  void DoSlice(TJValueList* args, TJValue& result);
  void DoSubstr(TJValueList* args, TJValue& result);
  void DoSubstring(TJValueList* args, TJValue& result);
  void DoFill(TJValueList* args, TJValue& result);
  void DoCharCodeAt(TJValueList* args, TJValue& result);

  // Room for `size` bytes, checked against the text limit and the memory budget first.
  void Reserve(std::size_t size);
  void Erase(std::int64_t start, std::int64_t end);
  void InsertAt(std::int64_t position, const std::string& text);
  // The byte position an item name selects, raising EIndexError when there is none.
  std::size_t ItemPosition(const TJString& name, std::int64_t index) const;

  std::string text_;
  std::size_t counted_ = 0;  // the capacity the memory budget knows of
};

}  // namespace scrivel
