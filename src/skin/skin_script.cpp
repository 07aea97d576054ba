#include "skin/skin_script.h"

#include <array>

namespace tavolin {

namespace {

constexpr std::string_view kEol = "\r\n";

constexpr std::array<std::string_view, 7> kClassWords = {
    " = new window;", " = new text;",    " = new image;",     " = new textarea;",
    " = new timer;",  " = new setting;", " = new webBrowser;",
};

std::string line(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  text += kEol;
  return text;
}

}  // namespace

void TSkinScript::AddDeclaration(std::string_view id, SkinClass kind) {
  declaration_ += line({id, kClassWords[static_cast<std::size_t>(kind)]});
  declaration_ += line({id, ".id = '", id, "';"});
  declaration_ += line({id, ".skinName = '", skin_, "';"});
}

void TSkinScript::AddTextAreaDeclaration(std::string_view id, std::string_view value) {
  AddDeclaration(id, SkinClass::TextArea);
  declaration_ += line({id, ".value = '", value, "';"});
}

void TSkinScript::AddFunction(std::string_view id, SkinEvent event, std::string_view body) {
  function_ += line({"function ", id, FunctionWord(event)});
  function_ += line({body});
  function_ += line({"}"});
}

void TSkinScript::AddFunctions(const TElementScript& element, SkinEventOrder order) {
  for (SkinEvent event : order) {
    if (!element.bodies[event].empty()) AddFunction(element.id, event, element.bodies[event]);
  }
}

void TSkinScript::AddWindowFunction(std::string_view name, const std::string& code) {
  function_ += line({"function ", name, "(){"});
  function_ += line({code});
  function_ += line({"}"});
}

void TSkinScript::AddWindowEvent(WindowEvent event, std::string_view body) {
  if (body.empty()) return;
  switch (event) {
    case WindowEvent::Create: creation_ += line({body}); break;
    case WindowEvent::Destroy:
      destroyCode_ += line({body});
      AddWindowFunction("OnDestroy", destroyCode_);
      break;
    case WindowEvent::SettingChange:
      settingChangeCode_ += line({body});
      AddWindowFunction("OnSettingChange", settingChangeCode_);
      break;
  }
}

void TSkinScript::Finish() {
  function_ += line({"function ", "system_setKey(key){"});
  function_ += line({"system.event.key = key;"});
  function_ += line({"}"});
  declaration_ = line({"system.skinName = '", skin_, "';"}) + declaration_;
}

}  // namespace tavolin
