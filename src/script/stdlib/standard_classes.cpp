/*
 * Gives an engine its built-in script classes by registering each script name with the TJClassInfo
 * of its native type, and then sets MakeArray as the engine's array maker.
 */
#include "script/stdlib/standard_classes.h"

#include "script/core/base_engine.h"
#include "script/stdlib/array_object.h"
#include "script/stdlib/date_object.h"
#include "script/stdlib/global_object.h"
#include "script/stdlib/math_object.h"
#include "script/stdlib/number_object.h"
#include "script/stdlib/regexp_object.h"
#include "script/stdlib/string_object.h"

namespace scrivel {

void RegisterStandardClasses(TJBaseEngine& engine) {
  // A further class takes one row here. The string is the name passed to RegisterClass(), so
  // editing it changes the registered name and not the native type.
  const struct {
    const char* name;
    TJClassInfo info;
  } classes[] = {
      {"Object", TJClassInfo::Of<TJObject>()},
      {"Global", TJClassInfo::Of<TJGlobalObject>()},
      {"Array", TJClassInfo::Of<TJArrayObject>()},
      {"String", TJClassInfo::Of<TJStringObject>()},
      {"Number", TJClassInfo::Of<TJNumberObject>()},
      {"Boolean", TJClassInfo::Of<TJBooleanObject>()},
      {"RegExp", TJClassInfo::Of<TJRegExpObject>()},
      {"Math", TJClassInfo::Of<TJMathObject>()},
      {"Date", TJClassInfo::Of<TJDateObject>()},
  };
  for (const auto& c : classes) engine.RegisterClass(c.name, c.info);
  engine.SetArrayMaker(MakeArray);
}

}  // namespace scrivel
