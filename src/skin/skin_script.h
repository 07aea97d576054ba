#pragma once
// The script a skin generates while it loads, kept in its three pieces until it is run.
// All text is in the code page; lines end with CR LF.

#include <string>
#include <string_view>
#include <vector>

#include "skin/skin_events.h"

namespace tavolin {

// The kind word of a declaration: "<id> = new <class>;".
enum class SkinClass { Window, Text, Image, TextArea, Timer, Setting, WebBrowser };

// The three window-level events of `event` elements.
enum class WindowEvent { Create, Destroy, SettingChange };

// Generated text that remembers, for each of its lines, the skin file line it came from
// (0: a line the loader made up).
class TScriptText {
 public:
  // Appends `code` and a line break; its first line came from `skinLine`.
  void AddLine(std::string_view code, int skinLine = 0);
  void Add(const TScriptText& other);
  const std::string& Text() const { return text_; }
  const std::vector<int>& Origins() const { return origins_; }
  // The skin file line of the last line; 0 when none.
  int LastOrigin() const { return origins_.empty() ? 0 : origins_.back(); }
  bool empty() const { return text_.empty(); }
  void Prepend(const TScriptText& other);

 private:
  std::string text_;
  std::vector<int> origins_;
};

// An engine's error report with its generated-script line turned into the skin file's.
struct TSkinReport {
  int skinLine = 0;  // 0 when the line is not from the skin file
  std::string text;  // the report, naming the skin line when there is one
};

class TSkinScript {
 public:
  explicit TSkinScript(std::string skinFileName) : skin_(std::move(skinFileName)) {}

  // Lines `<id> = new <class>;`, `.id`, `.skinName` (and `.value` for text areas).
  void AddDeclaration(std::string_view id, SkinClass kind);
  void AddTextAreaDeclaration(std::string_view id, std::string_view value);
  // `function <id><Event>(){` + body + `}`.
  // `line`: where the body starts in the skin file.
  void AddFunction(std::string_view id, SkinEvent event, std::string_view body, int line = 0);
  // Functions for the non-empty bodies, in the given order.
  void AddFunctions(const TElementScript& element, SkinEventOrder order);
  // One `event` element's bodies: creation code accumulates; destroy and setting change
  // each redefine their function with all code so far.
  void AddWindowEvent(WindowEvent event, std::string_view body, int line = 0);
  // Ends loading: `system_setKey` and the leading `system.skinName` line.
  void Finish();

  const std::string& DeclarationScript() const { return declaration_.Text(); }
  const std::string& CreationScript() const { return creation_.Text(); }
  const std::string& FunctionScript() const { return function_.Text(); }
  // All `ondestroy` code so far; the window calls OnDestroy only when there is some.
  const std::string& DestroyCode() const { return destroyCode_.Text(); }
  // All `onsettingchange` code so far; OnSettingChange runs only when there is some.
  const std::string& SettingChangeCode() const { return settingChangeCode_.Text(); }
  // Declarations, creation code and functions, joined without separators.
  std::string Script() const { return DeclarationScript() + CreationScript() + FunctionScript(); }
  // The skin file line of a line of Script() (counted from 1); 0 for a made-up line.
  int SkinLine(int scriptLine) const;
  // Moves the line of "SyntaxError: Line(14) => ..." or "Exception: ENameError(14) => ..."
  // from Script() to the skin file.
  TSkinReport Locate(std::string_view report) const;

 private:
  void AddWindowFunction(std::string_view name, const TScriptText& code);

  std::string skin_;
  TScriptText declaration_;
  TScriptText creation_;
  TScriptText function_;
  TScriptText destroyCode_;
  TScriptText settingChangeCode_;
};

}  // namespace tavolin
