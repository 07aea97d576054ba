/*
 * Gives scripts four text conversions as methods of one object that keeps no state of its own:
 * each takes the text of its first argument through textArg, runs it through a library function
 * and stores the answer as a string.
 */
#include "script/ext/base64_object.h"

#include "script/core/error_names.h"
#include "script/stdlib/base64.h"
#include "script/stdlib/japanese_code.h"
#include "script/stdlib/mime_header.h"

namespace scrivel {
namespace {

// The one required argument's text, or the method's error.
std::string textArg(TJValueList* args, const char* error) {
  // Checked before Get(0), so a call without arguments ends in a Base64 error bearing the calling
  // method's own text.
  if (ArgCount(args) == 0) throw EJThrow(errors::kBase64Error, error);
  return args->Get(0).ToString().Std();
}

}  // namespace

TJBase64Object::TJBase64Object(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) { SetClassName("Base64"); }

const TJMethodTable* TJBase64Object::Methods() const {
  using T = TJBase64Object;
  // Built on the first call and shared by all instances from then on.
  static const TJMethodTable table{{
                                       {"encode", &T::DoEncode},
                                       {"decode", &T::DoDecode},
                                       {"encodeHeader", &T::DoEncodeHeader},
                                       {"decodeHeader", &T::DoDecodeHeader},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJBase64Object::DoEncode(TJValueList* args, TJValue& result) { result.SetString(Base64Encode(textArg(args, "encode error"))); }

void TJBase64Object::DoDecode(TJValueList* args, TJValue& result) { result.SetString(Base64Decode(textArg(args, "decode error"))); }

void TJBase64Object::DoEncodeHeader(TJValueList* args, TJValue& result) {
  result.SetString(EncodeMimeHeader(textArg(args, "encodeHeader error")));
}

void TJBase64Object::DoDecodeHeader(TJValueList* args, TJValue& result) {
  // The header is decoded first, because the conversion to Shift-JIS must see the text itself, not
  // its encoded form.
  result.SetString(JisToSjis(DecodeMimeHeader(textArg(args, "decodeHeader error"))));
}

}  // namespace scrivel
