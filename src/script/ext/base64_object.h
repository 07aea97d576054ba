#pragma once
// Base64: the Base64 and MIME header conversions of the library as methods.

#include "script/core/object.h"

namespace scrivel {

class TJBase64Object : public TJObject {
 public:
  TJBase64Object(TJBaseEngine* engine, TJValueList* args);
  const TJMethodTable* Methods() const override;

 private:
  void DoEncode(TJValueList* args, TJValue& result);
  void DoDecode(TJValueList* args, TJValue& result);
  void DoEncodeHeader(TJValueList* args, TJValue& result);
  void DoDecodeHeader(TJValueList* args, TJValue& result);
};

}  // namespace scrivel
