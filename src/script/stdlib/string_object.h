#pragma once
// TJStringObject: the script class "String". The evaluator also wraps every primitive
// string used with a method or property in one, so these methods serve string values too.
// Positions count characters of the code page; the regular-expression methods count bytes.

#include <string>
#include <string_view>

#include "script/core/object.h"

namespace scrivel {

class TJRegExpObject;

class TJStringObject : public TJObject {
 public:
  TJStringObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  // Element access: s[i] (a negative i counts from the end) and s[a, b]. A key that is
  // no integer literal names a member; reading one that does not exist is an index error.
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  void PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) override;

  TJString ToString(const TJValue* arg = nullptr) override { return text_; }
  TJValue ValueOf() override { return TJValue::String(text_); }
  double ToNumber() override { return TJValue::String(text_).ToNumber(); }
  bool ToBoolean() override { return !text_.Empty(); }
  std::int32_t ToChar() override { return text_.Empty() ? 0 : static_cast<unsigned char>(text_.View()[0]); }
  bool IsArray() override { return true; }
  std::int32_t GetLength() override { return Length(); }
  void GetItem(std::int32_t index, TJValue& out) override;

  const TJString& Text() const noexcept { return text_; }
  std::int32_t Length() const;
  std::string GetText() const { return text_.Std(); }
  void SetText(const std::string& text) { text_ = TJString(text); }
  // Shares `text` in place of its own: the one wrapper the evaluator lends texts.
  void Rebind(const TJString& text) noexcept { text_ = text; }

 private:
  // The RegExp the regular-expression methods use: the first argument when it is a RegExp
  // object, else a new one built from (pattern, flags) as `new RegExp` would.
  // The returned object carries one reference for the caller to release.
  TJRegExpObject* PatternFrom(TJValueList* args, std::size_t constructorArgs);
  static bool IsRegExpObject(const TJValue& v);

  // Methods that map the text to a new text without arguments (conversions, trims, case).
  template <std::string (*Map)(std::string_view)>
  void DoMap(TJValueList* args, TJValue& result);
  // The HTML wrappers, by their entry in the wrapper table.
  template <std::size_t Wrapper>
  void DoWrap(TJValueList* args, TJValue& result);

  void DoCharAt(TJValueList* args, TJValue& result);
  void DoCharCodeAt(TJValueList* args, TJValue& result);
  void DoConcat(TJValueList* args, TJValue& result);
  void DoFromCharCode(TJValueList* args, TJValue& result);
  void DoIndexOf(TJValueList* args, TJValue& result);
  void DoLastIndexOf(TJValueList* args, TJValue& result);
  void DoMatch(TJValueList* args, TJValue& result);
  void DoReplace(TJValueList* args, TJValue& result);
  void DoSearch(TJValueList* args, TJValue& result);
  void DoSlice(TJValueList* args, TJValue& result);
  void DoSplit(TJValueList* args, TJValue& result);
  void DoSubstr(TJValueList* args, TJValue& result);
  void DoSubstring(TJValueList* args, TJValue& result);
  void DoLocaleCompare(TJValueList* args, TJValue& result);
  void DoMultiply(TJValueList* args, TJValue& result);
  void DoCrypt(TJValueList* args, TJValue& result);
  void DoSizeOf(TJValueList* args, TJValue& result);

  TJString text_;
};

}  // namespace scrivel
