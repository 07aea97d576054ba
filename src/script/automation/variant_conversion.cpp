/*
 * Converts values between the script engine and automation servers. ToVariant picks by value type
 * and leaves objects to FromObject, which picks by object tag; FromVariant goes the other way and
 * needs an engine to create Date and ActiveX objects. Values without a counterpart become an empty
 * variant or an undefined value, not an error.
 */
#include "script/automation/variant_conversion.h"

#include "script/automation/activex_object.h"
#include "script/ext/string_buffer_object.h"
#include "script/stdlib/date_object.h"
#include "script/stdlib/number_object.h"
#include "script/stdlib/string_object.h"

namespace scrivel::automation {
namespace {

TVariant FromObject(TJObject* o) {
  // The tag is what makes each static_cast below valid, so a tag must go with exactly the class it
  // is cast to.
  switch (o->Tag()) {
    case TJObjectTag::Automation: return TVariant::Dispatch(static_cast<TJActiveXObject*>(o)->Server());
    case TJObjectTag::String: return TVariant::String(static_cast<TJStringObject*>(o)->GetText());
    case TJObjectTag::StringBuffer: return TVariant::String(static_cast<TJStringBufferObject*>(o)->Text());
    case TJObjectTag::Date: return TVariant::Date(static_cast<TJDateObject*>(o)->Milliseconds());
    case TJObjectTag::Number: {
      // Unwraps the object first, so that a whole number held as an integer stays an integer
      // instead of turning into a double.
      const TJValue v = o->ValueOf();
      return v.IsInteger() ? TVariant::Integer(v.IntValue()) : TVariant::Double(v.ToNumber());
    }
    case TJObjectTag::Boolean: return TVariant::Bool(o->ToBoolean());
    default: return {};
  }
}

}  // namespace

TVariant ToVariant(const TJValue& value) {
  switch (value.Type()) {
    case vtNull: return TVariant::Null();
    case vtInteger: return TVariant::Integer(value.IntValue());
    case vtDouble: return TVariant::Double(value.DoubleValue());
    case vtString: return TVariant::String(value.StrValue().Std());
    case vtBool: return TVariant::Bool(value.BoolValue());
    // dynamic_cast gives null for a dispatch value that is not a TServer, so the variant then
    // holds an empty reference.
    case vtDispatch: return TVariant::Dispatch(TServerRef(dynamic_cast<TServer*>(value.DispatchValue())));
    case vtObject: return FromObject(value.ObjectValue());
    default: return {};
  }
}

TJValue FromVariant(TJBaseEngine* engine, const TVariant& variant) {
  using Kind = TVariant::Kind;
  switch (variant.kind) {
    case Kind::Null: return TJValue::Null();
    case Kind::Integer: return TJValue::Integer(variant.integer);
    case Kind::Double: return TJValue::Double(variant.number);
    case Kind::String: return TJValue::String(TJString(variant.text));
    case Kind::Bool: return TJValue::Bool(variant.boolean);
    case Kind::Date: {
      if (!engine) return {};
      TJValueList args;
      // The number travels as the single constructor argument, matching the milliseconds that
      // FromObject puts into a date variant.
      args.Add(TJValue::Double(variant.number));
      return TJValue::Object(NewObject<TJDateObject>(engine, &args));
    }
    case Kind::Dispatch: {
      // An empty reference becomes null before Wrap or SetDispatch can see it.
      if (!variant.dispatch) return TJValue::Null();
      if (!engine) {
        TJValue v;
        v.SetDispatch(variant.dispatch.get());
        return v;
      }
      return TJValue::Object(TJActiveXObject::Wrap(engine, variant.dispatch));
    }
    default: return {};
  }
}

TServerRef ServerOf(const TJValue& value) {
  if (value.IsDispatch()) return TServerRef(dynamic_cast<TServer*>(value.DispatchValue()));
  // IsObject is tested before ObjectValue is used, and the tag before the cast.
  if (value.IsObject() && value.ObjectValue()->Tag() == TJObjectTag::Automation)
    return static_cast<TJActiveXObject*>(value.ObjectValue())->Server();
  return {};
}

}  // namespace scrivel::automation
