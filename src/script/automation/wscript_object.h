/*
 * Lets a script reach its arguments, its streams and its host through a small tree of counted
 * objects. The root owns the argument collection and the streams, and the collection owns its
 * named and unnamed parts. The program uses the public side: Connect attaches the stream callbacks
 * and SetArguments refills the collection. Scripts reach the private methods through the tables
 * that Properties and Methods return. Reading needs a connected source, so Connect has to come
 * before the first read.
 */
#pragma once
// WScript: the root object of scripts written for the desktop script host, bound in every
// unit by the engine. Its argument collection (with the "/name:value" arguments apart),
// its three standard streams on the engine's output, error and input, and the creation of
// automation objects.

#include <functional>
#include <string>
#include <string_view>

#include "script/core/object.h"
#include "script/stdlib/array_object.h"

namespace scrivel {

// The collection below holds only pointers to these two, so declarations are enough until their
// definitions follow.
class TJWshNamedObject;
class TJWshUnnamedObject;

// Being an array, it keeps the complete argument list in its own elements; the two parts are
// additional sortings of the same values.
class TJWshArgumentsObject : public TJArrayObject {
 public:
  TJWshArgumentsObject(TJBaseEngine* engine, TJValueList* args);
  ~TJWshArgumentsObject() override;
  static constexpr bool kHasGlobalInstance = false;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  // Replaces the collection by `arguments`.
  void Fill(const TJValueList& arguments);

 private:
  TJObject* Named() const;
  TJObject* Unnamed() const;
  // The array length, so named and unnamed arguments both count.
  std::int32_t Count() const { return Length(); }
  void DoItem(TJValueList* args, TJValue& result);
  void DoShowUsage(TJValueList* args, TJValue& result) {}

  // Set in the constructor and not null until the destructor, with one counted reference held on
  // each. Fill uses them without a test.
  TJWshNamedObject* named_;
  TJWshUnnamedObject* unnamed_;
};

// Keeps each argument as a string member of the object itself, under the argument's name, instead
// of in a separate map.
class TJWshNamedObject : public TJObject {
 public:
  TJWshNamedObject(TJBaseEngine* engine, TJValueList* args);
  static constexpr bool kHasGlobalInstance = false;
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  void Clear();
  void Add(const TJString& name, const TJString& value);

 private:
  std::int32_t Count() const { return count_; }
  void DoExists(TJValueList* args, TJValue& result);
  void DoItem(TJValueList* args, TJValue& result);

  // The number of distinct names, not of Add calls. Only Add and Clear change it, so code that
  // fills the members another way must keep it in step.
  std::int32_t count_ = 0;
};

// Has no filling method of its own: the argument collection writes straight into its elements.
class TJWshUnnamedObject : public TJArrayObject {
 public:
  TJWshUnnamedObject(TJBaseEngine* engine, TJValueList* args);
  static constexpr bool kHasGlobalInstance = false;
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

 private:
  std::int32_t Count() const { return Length(); }
  void DoItem(TJValueList* args, TJValue& result);
};

class TJWshWriteStreamObject : public TJObject {
 public:
  using Sink = std::function<void(std::string_view text)>;
  TJWshWriteStreamObject(TJBaseEngine* engine, TJValueList* args);
  static constexpr bool kHasGlobalInstance = false;
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  // Replaces an earlier sink; an empty function turns the output off again.
  void Connect(Sink sink) { sink_ = std::move(sink); }

 private:
  void Put(std::string_view text);
  std::int32_t Column() const { return 0; }
  std::int32_t Line() const { return 1; }
  void DoWrite(TJValueList* args, TJValue& result);
  void DoWriteLine(TJValueList* args, TJValue& result);
  void DoWriteBlankLines(TJValueList* args, TJValue& result);
  void DoClose(TJValueList* args, TJValue& result) {}

  // Receives a view that is valid only during the call, so a sink that keeps the text must copy
  // it.
  Sink sink_;
};

class TJWshReadStreamObject : public TJObject {
 public:
  using Source = std::function<bool(std::string& text, bool line, int count)>;
  TJWshReadStreamObject(TJBaseEngine* engine, TJValueList* args);
  static constexpr bool kHasGlobalInstance = false;
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  // Replaces an earlier source; with an empty function every read throws.
  void Connect(Source source) { source_ = std::move(source); }

 private:
  void Request(bool line, int count, TJValue& result);
  bool AtEndOfLine() const { return true; }
  std::int32_t Column() const { return 0; }
  std::int32_t Line() const { return 1; }
  void DoRead(TJValueList* args, TJValue& result);
  void DoReadAll(TJValueList* args, TJValue& result);
  void DoReadLine(TJValueList* args, TJValue& result);
  void DoNothing(TJValueList* args, TJValue& result) {}

  // Puts what it read into the text and returns true; false becomes a script error. The line flag
  // asks for a single line, and a count of -1 means no limit.
  Source source_;
};

class TJWScriptObject : public TJObject {
 public:
  TJWScriptObject(TJBaseEngine* engine, TJValueList* args);
  ~TJWScriptObject() override;
  static constexpr bool kHasGlobalInstance = false;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  void Connect(TJWshWriteStreamObject::Sink out, TJWshWriteStreamObject::Sink err, TJWshReadStreamObject::Source in);
  // At the start of every run.
  void SetArguments(const TJValueList& arguments) { arguments_->Fill(arguments); }

 private:
  // These getters return the pointer without adding a reference; the one taken in the constructor
  // stays with this object.
  TJObject* Arguments() const { return arguments_; }
  TJObject* StdOut() const { return stdOut_; }
  TJObject* StdErr() const { return stdErr_; }
  TJObject* StdIn() const { return stdIn_; }
  std::string FullName() const;
  std::string Name() const;
  std::string Path() const;
  std::string ScriptFullName() const { return {}; }
  std::string ScriptName() const { return {}; }
  std::string Version() const { return "0.3.9"; }
  bool Interactive() const { return interactive_; }
  void SetInteractive(bool on) { interactive_ = on; }

  void DoCreateObject(TJValueList* args, TJValue& result);
  void DoConnectObject(TJValueList* args, TJValue& result);
  void DoDisconnectObject(TJValueList* args, TJValue& result);
  void DoEcho(TJValueList* args, TJValue& result);
  void DoGetObject(TJValueList* args, TJValue& result) {}
  void DoQuit(TJValueList* args, TJValue& result);
  void DoSleep(TJValueList* args, TJValue& result);

  // All four are created in the constructor, stay the same objects for the life of this one and
  // are released in its destructor. SetArguments and Connect rely on them not being null.
  TJWshArgumentsObject* arguments_;
  TJWshWriteStreamObject* stdOut_;
  TJWshWriteStreamObject* stdErr_;
  TJWshReadStreamObject* stdIn_;
  bool interactive_ = false;
};

}  // namespace scrivel
