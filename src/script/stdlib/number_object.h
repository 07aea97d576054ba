#pragma once
// Number and Boolean: wrappers of one numeric value and of one boolean.

#include "script/core/object.h"

namespace scrivel {

class TJNumberObject : public TJObject {
 public:
  // A numeric argument is kept as it is (a numeric string stays a string); anything
  // else becomes the integer 0.
  TJNumberObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  void RegisterConstants() override;

  // toString(radix): 2, 8 and 16 give the digits of the 32-bit pattern.
  TJString ToString(const TJValue* radix = nullptr) override;
  TJValue ValueOf() override { return value_; }
  double ToNumber() override { return value_.ToNumber(); }
  bool ToBoolean() override { return value_.ToBoolean(); }
  std::int32_t ToChar() override { return value_.ToChar(); }

  double Number() const { return value_.ToNumber(); }
  void SetNumber(double d) { value_.SetDouble(d); }
  std::int32_t Int() const { return value_.ToInteger(); }
  void SetInt(std::int32_t i) { value_.SetInteger(i); }
  std::string AsChar() const;
  void SetAsChar(const std::string& text);

 private:
  void DoToExponential(TJValueList* args, TJValue& result);
  void DoToFixed(TJValueList* args, TJValue& result);
  void DoToChar(TJValueList* args, TJValue& result);

  TJValue value_;
};

class TJBooleanObject : public TJObject {
 public:
  TJBooleanObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  TJString ToString(const TJValue* arg = nullptr) override { return value_ ? "true" : "false"; }
  TJValue ValueOf() override { return TJValue::Bool(value_); }
  double ToNumber() override { return value_ ? 1 : 0; }
  bool ToBoolean() override { return value_; }
  std::int32_t ToChar() override { return value_ ? 1 : 0; }

  bool Value() const { return value_; }
  void SetValue(bool on) { value_ = on; }

 private:
  bool value_ = false;
};

}  // namespace scrivel
