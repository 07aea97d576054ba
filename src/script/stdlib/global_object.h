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

  OutputSink output_;
  InputSource input_;
  TJObject* arguments_ = nullptr;
  TJObject* finalizer_ = nullptr;
  bool terminated_ = true;
};

}  // namespace scrivel
