#pragma once
// The script a skin generates while it loads, kept in its three pieces until it is run.
// All text is in the code page; lines end with CR LF.

#include <string>
#include <string_view>

#include "skin/skin_events.h"

namespace tavolin {

// The kind word of a declaration: "<id> = new <class>;".
enum class SkinClass { Window, Text, Image, TextArea, Timer, Setting, WebBrowser };

// The three window-level events of `event` elements.
enum class WindowEvent { Create, Destroy, SettingChange };

class TSkinScript {
 public:
  explicit TSkinScript(std::string skinFileName) : skin_(std::move(skinFileName)) {}

  // Lines `<id> = new <class>;`, `.id`, `.skinName` (and `.value` for text areas).
  void AddDeclaration(std::string_view id, SkinClass kind);
  void AddTextAreaDeclaration(std::string_view id, std::string_view value);
  // `function <id><Event>(){` + body + `}`.
  void AddFunction(std::string_view id, SkinEvent event, std::string_view body);
  // Functions for the non-empty bodies, in the given order.
  void AddFunctions(const TElementScript& element, SkinEventOrder order);
  // One `event` element's bodies: creation code accumulates; destroy and setting change
  // each redefine their function with all code so far.
  void AddWindowEvent(WindowEvent event, std::string_view body);
  // Ends loading: `system_setKey` and the leading `system.skinName` line.
  void Finish();

  const std::string& DeclarationScript() const { return declaration_; }
  const std::string& CreationScript() const { return creation_; }
  const std::string& FunctionScript() const { return function_; }
  // All `ondestroy` code so far; the window calls OnDestroy only when there is some.
  const std::string& DestroyCode() const { return destroyCode_; }
  // All `onsettingchange` code so far; OnSettingChange runs only when there is some.
  const std::string& SettingChangeCode() const { return settingChangeCode_; }
  // Declarations, creation code and functions, joined without separators.
  std::string Script() const { return declaration_ + creation_ + function_; }

 private:
  void AddWindowFunction(std::string_view name, const std::string& code);

  std::string skin_;
  std::string declaration_;
  std::string creation_;
  std::string function_;
  std::string destroyCode_;
  std::string settingChangeCode_;
};

}  // namespace tavolin
