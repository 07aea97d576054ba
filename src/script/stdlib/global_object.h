#pragma once
// TJGlobalObject: the object whose members every script sees unqualified (print, ...),
// bound as `Global` in every namespace. Its functions come from one table, Methods(): a
// new global function is one row there and one member function here.

#include <functional>
#include <string>
#include <string_view>

#include "script/core/object.h"

namespace scrivel {

class TJGlobalObject : public TJObject {
 public:
  // Writes one text to the output (the component's OnStdout).
  using OutputSink = std::function<void(std::string_view text)>;
  // Asks for input: fills `text` and returns whether any was given; `count` is the
  // requested length or -1, `line` asks for one line.
  using InputSource = std::function<bool(std::string& text, bool line, int count)>;

  TJGlobalObject(TJBaseEngine* engine, TJValueList* args);
  ~TJGlobalObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  void SetOutputSink(OutputSink sink) { output_ = std::move(sink); }
  void SetInputSource(InputSource source) { input_ = std::move(source); }
  void Write(std::string_view text) const {
    if (output_) output_(text);
  }
  bool Read(std::string& text, bool line, int count) const { return input_ && input_(text, line, count); }

  // The run's arguments (copies of `args`), with a fresh finalizer array.
  void SetArguments(const TJValueList& args);
  TJObject* Arguments() const { return arguments_; }
  TJObject* Finalizer() const { return finalizer_; }
  bool Terminated() const { return terminated_; }
  void SetTerminated(bool terminated) { terminated_ = terminated; }

 protected:
  void OnNotify(TJNotify* dying) override;

 private:
  void WriteEach(TJValueList* args, TJValue& result, std::string_view suffix);
  void DoPrint(TJValueList* args, TJValue& result);
  void DoPrintln(TJValueList* args, TJValue& result);
  void ReleaseArrays();

  // global_functions.cpp
  std::string Platform() const { return "nt"; }
  // No native window handles on this platform.
  std::int32_t NoHandle() const { return 0; }
  // The formatted text of format/printf arguments; false without a format string.
  bool Formatted(TJValueList* args, std::string& out);
  void ReadInput(bool line, std::int32_t count, TJValue& result);
  void DoEscape(TJValueList* args, TJValue& result);
  void DoUnescape(TJValueList* args, TJValue& result);
  void DoEval(TJValueList* args, TJValue& result);
  void DoDoEvents(TJValueList* args, TJValue& result);
  void DoIsFinite(TJValueList* args, TJValue& result);
  void DoIsNaN(TJValueList* args, TJValue& result);
  void DoParseFloat(TJValueList* args, TJValue& result);
  void DoParseInt(TJValueList* args, TJValue& result);
  void DoAlert(TJValueList* args, TJValue& result);
  void DoPrompt(TJValueList* args, TJValue& result);
  void DoConfirm(TJValueList* args, TJValue& result);
  void DoTextArea(TJValueList* args, TJValue& result);
  void DoExit(TJValueList* args, TJValue& result);
  void DoMsgBox(TJValueList* args, TJValue& result);
  void DoScriptEngine(TJValueList* args, TJValue& result);
  void DoScriptEngineBuildVersion(TJValueList* args, TJValue& result);
  void DoScriptEngineMajorVersion(TJValueList* args, TJValue& result);
  void DoScriptEngineMinorVersion(TJValueList* args, TJValue& result);
  void DoRead(TJValueList* args, TJValue& result);
  void DoReadln(TJValueList* args, TJValue& result);
  void DoScriptEngineVersion(TJValueList* args, TJValue& result);
  void DoIsConsole(TJValueList* args, TJValue& result);
  void DoDecodeUri(TJValueList* args, TJValue& result);
  void DoEncodeUri(TJValueList* args, TJValue& result);
  void DoEncodeUriComponent(TJValueList* args, TJValue& result);
  void DoFormat(TJValueList* args, TJValue& result);
  void DoFormatFloat(TJValueList* args, TJValue& result);
  void DoEventLoop(TJValueList* args, TJValue& result);
  void DoTerminate(TJValueList* args, TJValue& result);
  void DoPrintf(TJValueList* args, TJValue& result);
  void DoPrintfln(TJValueList* args, TJValue& result);
  void DoSleep(TJValueList* args, TJValue& result);
  void DoIsNull(TJValueList* args, TJValue& result);
  void DoIsUndefined(TJValueList* args, TJValue& result);
  void DoNameOf(TJValueList* args, TJValue& result);

  OutputSink output_;
  InputSource input_;
  TJObject* arguments_ = nullptr;
  TJObject* finalizer_ = nullptr;
  bool terminated_ = true;
};

}  // namespace scrivel
