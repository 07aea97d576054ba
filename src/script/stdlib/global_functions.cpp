// The global functions besides output: encodings, conversions, formatting, versions,
// input, the event-loop switch, sleeping and the dialogs. Each is one row of
// TJGlobalObject::Methods().

#include "script/stdlib/global_object.h"

#include "script/core/base_engine.h"
#include "script/core/code_page.h"
#include "script/core/engine.h"
#include "script/core/scrivel.h"
#include "script/core/error_names.h"
#include "script/core/exceptions.h"
#include "script/stdlib/dialogs.h"
#include "script/stdlib/float_picture.h"
#include "script/stdlib/text_format.h"
#include "script/stdlib/uri_codec.h"

#include <chrono>
#include <thread>

namespace scrivel {
namespace {

// Runs `code` on ToString of the first argument; undefined without one.
template <class F>
void onText(TJValueList* args, TJValue& result, F&& code) {
  // The string from ToString lives until the end of this statement, so `code` may read the view
  // but must not keep it.
  if (ArgCount(args) > 0) result.SetString(code(args->Get(0).ToString().View()));
}

// These two wrappers fix the plus mode, which gives uri::decode the one-argument shape that onText
// calls.
std::string decodeKeepingPlus(std::string_view text) { return uri::decode(text, uri::Plus::Keep); }
std::string decodePlusAsSpace(std::string_view text) { return uri::decode(text, uri::Plus::Space); }

// Integer-kind values pass as integers, floating ones as doubles, the rest as text.
FormatArguments formatArguments(TJValueList* args) {
  // Counting starts at 1 because argument 0 is the format string: ("%d %s", 5, "a") yields two
  // entries, the integer 5 and the text "a", in call order.
  FormatArguments out;
  for (std::size_t i = 1; i < ArgCount(args); ++i) {
    const TJValue& v = args->Get(i);
    if (v.IsInteger()) out.emplace_back(v.IntValue());
    else if (v.IsDouble()) out.emplace_back(v.DoubleValue());
    else out.emplace_back(v.ToString().Std());
  }
  return out;
}

std::string textArg(TJValueList* args, std::size_t i) {
  return ArgCount(args) > i ? args->Get(i).ToString().Std() : std::string();
}

// A missing argument reads as 0, which gives exit() the code 0, makes sleep() return at once and
// hands dialogExtent a 0 beside the default size.
std::int32_t intArg(TJValueList* args, std::size_t i) { return ArgCount(args) > i ? args->Get(i).ToInteger() : 0; }

}  // namespace

// Shared by format, printf and printfln. Only a FormatError is turned into a script-level convert
// error; other exceptions pass through unchanged. On false, `out` has not been touched, so callers
// leave their result alone too.
bool TJGlobalObject::Formatted(TJValueList* args, std::string& out) {
  if (ArgCount(args) == 0) return false;
  try {
    out = formatText(args->Get(0).ToString().View(), formatArguments(args));
  } catch (const FormatError& e) {
    throw EJThrow(errors::kConvertError, e.what());
  }
  return true;
}

void TJGlobalObject::DoEscape(TJValueList* args, TJValue& result) { onText(args, result, uri::escape); }
void TJGlobalObject::DoUnescape(TJValueList* args, TJValue& result) { onText(args, result, decodePlusAsSpace); }
void TJGlobalObject::DoDecodeUri(TJValueList* args, TJValue& result) { onText(args, result, decodeKeepingPlus); }
void TJGlobalObject::DoEncodeUri(TJValueList* args, TJValue& result) { onText(args, result, uri::encodeUri); }
void TJGlobalObject::DoEncodeUriComponent(TJValueList* args, TJValue& result) {
  onText(args, result, uri::encodeUriComponent);
}

void TJGlobalObject::DoEval(TJValueList* args, TJValue& result) {
  // Engine() is typed as the base engine while EvalText is called on TJEngine, hence the cast.
  // With another kind of engine, or none, eval returns with its result unset.
  auto* engine = dynamic_cast<TJEngine*>(Engine());
  if (!engine || ArgCount(args) == 0) return;
  result = engine->EvalText(args->Get(0).ToString().View(), nullptr);
}

void TJGlobalObject::DoDoEvents(TJValueList*, TJValue& result) {
  auto* engine = dynamic_cast<TJEngine*>(Engine());
  // Also false when the engine is not a TJEngine, as the component is then never asked.
  result.SetBool(engine && engine->Component().DoEvents());
}

void TJGlobalObject::DoIsFinite(TJValueList* args, TJValue& result) {
  result.SetBool(ArgOrUndefined(args, 0).IsNumeric());
}

void TJGlobalObject::DoIsNaN(TJValueList* args, TJValue& result) {
  // Without an argument the result stays unset, whereas isFinite and isNull store a boolean in
  // that case too.
  if (ArgCount(args) > 0) result.SetBool(args->Get(0).IsNaN());
}

void TJGlobalObject::DoParseFloat(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  const TJValue& x = args->Get(0);
  // The IsNumeric test decides between the two outcomes, so ToNumber is reached only for values
  // that pass it; the rest give NaN and not an exception. parseInt follows the same pattern with
  // ToInteger.
  if (x.IsNumeric()) result.SetDouble(x.ToNumber());
  else result.SetNaN();
}

void TJGlobalObject::DoParseInt(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  const TJValue& x = args->Get(0);
  if (x.IsNumeric()) result.SetInteger(x.ToInteger());
  else result.SetNaN();
}

void TJGlobalObject::DoAlert(TJValueList* args, TJValue& result) {
  // The caption is argument 1 here and in confirm, but argument 2 in msgBox, where the flags come
  // in between. The answer is dropped, and the script gets the global object back.
  dialogsOf(Engine()).ShowMessageBox({textArg(args, 0), dialogCaption(Engine(), args, 1), kAlertFlags});
  result.SetObject(this);
}

void TJGlobalObject::DoConfirm(TJValueList* args, TJValue& result) {
  const MessageAnswer answer =
      dialogsOf(Engine()).ShowMessageBox({textArg(args, 0), dialogCaption(Engine(), args, 1), kConfirmFlags});
  // Every answer except Cancel counts as consent, so a change to kConfirmFlags that adds buttons
  // would make those true as well.
  result.SetBool(answer != MessageAnswer::Cancel);
}

void TJGlobalObject::DoMsgBox(TJValueList* args, TJValue& result) {
  const MessageAnswer answer =
      dialogsOf(Engine()).ShowMessageBox({textArg(args, 0), dialogCaption(Engine(), args, 2), intArg(args, 1)});
  // The script receives the enumerator's number, so renumbering MessageAnswer would change what
  // scripts compare against.
  result.SetInteger(static_cast<std::int32_t>(answer));
}

void TJGlobalObject::DoPrompt(TJValueList* args, TJValue& result) {
  // Script arguments in order: text, default, password character, caption, width. Each may be
  // missing, and the helpers then supply an empty text, 0 or undefined.
  PromptRequest request;
  request.text = textArg(args, 0);
  request.defaultText = textArg(args, 1);
  request.passwordChar = static_cast<unsigned char>(ArgOrUndefined(args, 2).ToChar());
  request.caption = dialogCaption(Engine(), args, 3);
  request.clientWidth = dialogExtent(intArg(args, 4), PromptRequest::kClientWidth);
  const auto answer = dialogsOf(Engine()).ShowPrompt(request);
  // Null marks a prompt that gave no answer, which keeps it distinct from an empty string the user
  // entered.
  if (answer) result.SetString(*answer);
  else result.SetNull();
}

void TJGlobalObject::DoTextArea(TJValueList* args, TJValue& result) {
  // Script arguments in order: text, default, caption, width, height. There is no password
  // character, so the caption sits one place earlier than in prompt.
  TextAreaRequest request;
  request.text = textArg(args, 0);
  // The default is added as a line, so the memo starts with it and a line break.
  const std::string initial = textArg(args, 1);
  if (!initial.empty()) request.initialText = initial + "\r\n";
  request.caption = dialogCaption(Engine(), args, 2);
  request.clientWidth = dialogExtent(intArg(args, 3), TextAreaRequest::kClientWidth);
  request.clientHeight = dialogExtent(intArg(args, 4), TextAreaRequest::kClientHeight);
  const auto answer = dialogsOf(Engine()).ShowTextArea(request);
  if (answer) result.SetString(*answer);
  else result.SetNull();
}

// Leaves by exception, so `result` is never set and control does not return to the caller
// normally. Code that catches broadly around a script call has to let EJExit through.
void TJGlobalObject::DoExit(TJValueList* args, TJValue& result) { throw EJExit(intArg(args, 0)); }

void TJGlobalObject::DoScriptEngine(TJValueList*, TJValue& result) { result.SetString("Quorvex"); }
void TJGlobalObject::DoScriptEngineBuildVersion(TJValueList*, TJValue& result) { result.SetInteger(42); }
void TJGlobalObject::DoScriptEngineMajorVersion(TJValueList*, TJValue& result) { result.SetInteger(0); }
// Major 0 and minor 3.9 together spell the "0.3.9" of scriptEngineVersion, which is why the minor
// part is a double. The constants are independent, so change them together.
void TJGlobalObject::DoScriptEngineMinorVersion(TJValueList*, TJValue& result) { result.SetDouble(3.9); }
void TJGlobalObject::DoScriptEngineVersion(TJValueList*, TJValue& result) { result.SetString("0.3.9"); }

void TJGlobalObject::ReadInput(bool line, std::int32_t count, TJValue& result) {
  std::string text;
  // Read is false both when no input source is installed and when the source supplies nothing;
  // scripts see the same file error for either.
  if (!Read(text, line, count)) throw EJThrow(errors::kFileError, "read error: STDIN");
  result.SetString(text);
}

void TJGlobalObject::DoRead(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return ReadInput(false, -1, result);
  const std::int32_t count = args->Get(0).ToInteger();
  ReadInput(false, count, result);
  // At most `count` characters of the code page.
  const std::string_view text = result.StrValue().View();
  // The source is only asked for `count` and may return more, so the text is cut here. Since
  // `count` is in characters and substr works in bytes, byteOffset translates between them. A
  // negative count skips the cut, as the cast would turn it into a huge number.
  if (count >= 0) result.SetString(text.substr(0, codepage::byteOffset(text, static_cast<std::size_t>(count))));
}

void TJGlobalObject::DoReadln(TJValueList* args, TJValue& result) { ReadInput(true, -1, result); }

void TJGlobalObject::DoIsConsole(TJValueList*, TJValue& result) { result.SetBool(hostOf(Engine()).IsConsole()); }

void TJGlobalObject::DoFormat(TJValueList* args, TJValue& result) {
  std::string text;
  if (Formatted(args, text)) result.SetString(text);
}

void TJGlobalObject::DoFormatFloat(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 2) return;
  result.SetString(formatFloat(args->Get(0).ToString().View(), args->Get(1).ToNumber()));
}

// Neither function waits or stops anything itself: they only flip the flag that the `terminated`
// property shows. It starts out true, so a script has to call eventLoop to clear it.
void TJGlobalObject::DoEventLoop(TJValueList*, TJValue&) { SetTerminated(false); }
void TJGlobalObject::DoTerminate(TJValueList*, TJValue&) { SetTerminated(true); }

void TJGlobalObject::DoPrintf(TJValueList* args, TJValue& result) {
  std::string text;
  if (!Formatted(args, text)) return;
  // The text goes to the output and is also the return value, while format only returns it.
  Write(text);
  result.SetString(text);
}

void TJGlobalObject::DoPrintfln(TJValueList* args, TJValue& result) {
  std::string text;
  if (!Formatted(args, text)) return;
  // The line break goes to the output only; the returned string is the formatted text without it.
  Write(text + "\r\n");
  result.SetString(text);
}

void TJGlobalObject::DoSleep(TJValueList* args, TJValue& result) {
  const std::int32_t ms = intArg(args, 0);
  // Blocks the calling thread for the whole time. Zero and negative values do not wait.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  result.SetObject(this);
}

void TJGlobalObject::DoIsNull(TJValueList* args, TJValue& result) { result.SetBool(ArgOrUndefined(args, 0).IsNull()); }

void TJGlobalObject::DoIsUndefined(TJValueList* args, TJValue& result) {
  // The count is tested first, so isUndefined() with no argument is false, while isUndefined(x)
  // with an undefined x is true.
  result.SetBool(ArgCount(args) > 0 && args->Get(0).IsUndefined());
}

void TJGlobalObject::DoNameOf(TJValueList* args, TJValue& result) {
  const TJValue& x = ArgOrUndefined(args, 0);
  // Numbers, strings and other values that are not objects give null, as does a call without an
  // argument.
  if (x.IsObject()) result.SetString(x.ObjectValue()->ClassName());
  else result.SetNull();
}

}  // namespace scrivel
