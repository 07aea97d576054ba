/*
 * Binds the script-visible names of the global object to its member functions and manages the two
 * arrays that belong to a run. Scripts reach the object through two static tables, one for
 * properties and one for methods. SetArguments replaces the arguments and finalizer arrays before
 * a run; each is held through TJHash while this object points to it, and OnNotify clears the
 * pointer when an array dies first. The print family also lives here and sends its text through
 * Write to the installed sink.
 */
#include "script/stdlib/global_object.h"

#include "script/core/base_engine.h"

namespace scrivel {

TJGlobalObject::TJGlobalObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("Global"); }

// Gives up the holds on arrays that are still alive; those already destroyed were set to null by
// OnNotify and are skipped.
TJGlobalObject::~TJGlobalObject() { ReleaseArrays(); }

const TJPropertyTable* TJGlobalObject::Properties() const {
  // Built on the first call and then shared by all instances. That works because the rows hold
  // member pointers, not values, so each read goes to the instance at hand.
  static const TJPropertyTable table{
      prop::Object<TJGlobalObject>("arguments", &TJGlobalObject::Arguments),
      prop::Integer<TJGlobalObject>("applicationHandle", &TJGlobalObject::NoHandle),
      prop::Integer<TJGlobalObject>("mainFormHandle", &TJGlobalObject::NoHandle),
      prop::Boolean<TJGlobalObject>("terminated", &TJGlobalObject::Terminated),
      prop::String<TJGlobalObject>("platform", &TJGlobalObject::Platform),
      prop::Object<TJGlobalObject>("finalizer", &TJGlobalObject::Finalizer),
  };
  return &table;
}

const TJMethodTable* TJGlobalObject::Methods() const {
  using T = TJGlobalObject;
  // Several script names share one function: write is print, writeln is println, sprintf is
  // format, and decodeURIComponent is decodeURI. A change to such a function therefore shows under
  // both names. TJObject's own table is passed along at the end as the inherited part.
  static const TJMethodTable table{{
                                       {"escape", &T::DoEscape},
                                       {"unescape", &T::DoUnescape},
                                       {"eval", &T::DoEval},
                                       {"isFinite", &T::DoIsFinite},
                                       {"isNaN", &T::DoIsNaN},
                                       {"parseFloat", &T::DoParseFloat},
                                       {"parseInt", &T::DoParseInt},
                                       {"print", &T::DoPrint},
                                       {"println", &T::DoPrintln},
                                       {"write", &T::DoPrint},
                                       {"writeln", &T::DoPrintln},
                                       {"alert", &T::DoAlert},
                                       {"prompt", &T::DoPrompt},
                                       {"confirm", &T::DoConfirm},
                                       {"textArea", &T::DoTextArea},
                                       {"exit", &T::DoExit},
                                       {"msgBox", &T::DoMsgBox},
                                       {"scriptEngine", &T::DoScriptEngine},
                                       {"scriptEngineBuildVersion", &T::DoScriptEngineBuildVersion},
                                       {"scriptEngineMajorVersion", &T::DoScriptEngineMajorVersion},
                                       {"scriptEngineMinorVersion", &T::DoScriptEngineMinorVersion},
                                       {"read", &T::DoRead},
                                       {"readln", &T::DoReadln},
                                       {"scriptEngineVersion", &T::DoScriptEngineVersion},
                                       {"isConsole", &T::DoIsConsole},
                                       {"decodeURI", &T::DoDecodeUri},
                                       {"decodeURIComponent", &T::DoDecodeUri},
                                       {"encodeURI", &T::DoEncodeUri},
                                       {"encodeURIComponent", &T::DoEncodeUriComponent},
                                       {"format", &T::DoFormat},
                                       {"sprintf", &T::DoFormat},
                                       {"formatFloat", &T::DoFormatFloat},
                                       {"eventLoop", &T::DoEventLoop},
                                       {"terminate", &T::DoTerminate},
                                       {"printf", &T::DoPrintf},
                                       {"printfln", &T::DoPrintfln},
                                       {"doEvents", &T::DoDoEvents},
                                       {"sleep", &T::DoSleep},
                                       {"isNull", &T::DoIsNull},
                                       {"isUndefined", &T::DoIsUndefined},
                                       {"nameOf", &T::DoNameOf},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJGlobalObject::SetArguments(const TJValueList& args) {
  // Comes before the engine check, so the previous run's arrays are let go even if no new ones can
  // be made; both pointers are then null.
  ReleaseArrays();
  if (!Engine()) return;
  TJValueList none;
  // Registered arrays: the engine's reset destroys them, and the watch forgets them.
  arguments_ = Engine()->NewArray(args);
  // Each Hold is matched by the Unhold in ReleaseArrays. An array stored without it would leave
  // that Unhold unbalanced.
  TJHash::Hold(this, TJValue::Object(arguments_));
  finalizer_ = Engine()->NewArray(none);
  TJHash::Hold(this, TJValue::Object(finalizer_));
}

void TJGlobalObject::ReleaseArrays() {
  for (TJObject** array : {&arguments_, &finalizer_}) {
    TJObject* old = *array;
    *array = nullptr;
    // The member is already null at this point. If letting go destroys the array and OnNotify is
    // called during it, no member matches and nothing is released twice.
    if (old) TJHash::Unhold(this, TJValue::Object(old));
  }
}

void TJGlobalObject::OnNotify(TJNotify* dying) {
  for (TJObject** array : {&arguments_, &finalizer_}) {
    // Only addresses are compared; the dying object is not used. The cast brings both sides to the
    // same base type. No Unhold follows, because the array is already on its way out.
    if (static_cast<TJNotify*>(*array) == dying) *array = nullptr;
  }
}

void TJGlobalObject::WriteEach(TJValueList* args, TJValue& result, std::string_view suffix) {
  const std::size_t n = ArgCount(args);
  for (std::size_t i = 0; i < n; ++i) {
    TJString text = args->Get(i).ToString();
    // The suffix is joined to the text before writing, so the sink gets one call per argument.
    // println("a", "b") thus makes two calls and two lines, and println() writes nothing, not even
    // a line break.
    if (!suffix.empty()) text.Append(suffix);
    Write(text.View());
  }
  // Returns the last argument as the value it was, not as the text written: print(1, 2) gives 2.
  // Without arguments the result stays unset.
  if (n) result = args->Get(n - 1);
}

void TJGlobalObject::DoPrint(TJValueList* args, TJValue& result) { WriteEach(args, result, {}); }

void TJGlobalObject::DoPrintln(TJValueList* args, TJValue& result) { WriteEach(args, result, "\r\n"); }

}  // namespace scrivel
