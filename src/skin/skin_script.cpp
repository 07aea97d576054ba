/*
 * Collects the generated script in separate pieces and maps line numbers in the joined text back
 * to the skin file. Each piece carries one origin per text line, and that pairing is what SkinLine
 * counts on, so text must enter only through the TScriptText methods. Finish adds a line at the
 * very top, so line numbers match only a Script() taken in the same state.
 */
#include "skin/skin_script.h"

#include <algorithm>
#include <array>

namespace tavolin {

namespace {

constexpr std::string_view kEol = "\r\n";

// Indexed by SkinClass, so the order here must follow that enum.
constexpr std::array<std::string_view, 7> kClassWords = {
    " = new window;", " = new text;",    " = new image;",     " = new textarea;",
    " = new timer;",  " = new setting;", " = new webBrowser;",
};

std::string line(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text += piece;
  return text;
}

}  // namespace

void TScriptText::AddLine(std::string_view code, int skinLine) {
  text_ += code;
  text_ += kEol;
  const auto lines = 1 + std::count(code.begin(), code.end(), '\n');
  for (int i = 0; i < lines; ++i) origins_.push_back(skinLine > 0 ? skinLine + i : 0);
}

void TScriptText::Add(const TScriptText& other) {
  text_ += other.text_;
  origins_.insert(origins_.end(), other.origins_.begin(), other.origins_.end());
}

void TScriptText::Prepend(const TScriptText& other) {
  text_.insert(0, other.text_);
  origins_.insert(origins_.begin(), other.origins_.begin(), other.origins_.end());
}

void TSkinScript::AddDeclaration(std::string_view id, SkinClass kind) {
  declaration_.AddLine(line({id, kClassWords[static_cast<std::size_t>(kind)]}));
  declaration_.AddLine(line({id, ".id = '", id, "';"}));
  declaration_.AddLine(line({id, ".skinName = '", skin_, "';"}));
}

void TSkinScript::AddTextAreaDeclaration(std::string_view id, std::string_view value) {
  AddDeclaration(id, SkinClass::TextArea);
  declaration_.AddLine(line({id, ".value = '", value, "';"}));
}

void TSkinScript::AddFunction(std::string_view id, SkinEvent event, std::string_view body, int skinLine) {
  function_.AddLine(line({"function ", id, FunctionWord(event)}));
  function_.AddLine(body, skinLine);
  // A body cut short is found at the closing brace: that still counts as the body's end.
  function_.AddLine("}", function_.LastOrigin());
}

void TSkinScript::AddFunctions(const TElementScript& element, SkinEventOrder order) {
  for (SkinEvent event : order) {
    if (!element.bodies[event].empty()) {
      AddFunction(element.id, event, element.bodies[event], element.bodies.Line(event));
    }
  }
}

void TSkinScript::AddWindowFunction(std::string_view name, const TScriptText& code) {
  function_.AddLine(line({"function ", name, "(){"}));
  function_.Add(code);
  // The break ends whatever the last body line holds before the brace, and both added lines keep
  // that line's origin so an error found there still points into the skin file.
  function_.AddLine("", function_.LastOrigin());
  function_.AddLine("}", function_.LastOrigin());
}

void TSkinScript::AddWindowEvent(WindowEvent event, std::string_view body, int skinLine) {
  if (body.empty()) return;
  switch (event) {
    case WindowEvent::Create: creation_.AddLine(body, skinLine); break;
    case WindowEvent::Destroy:
      // The code accumulates: bodies A and then B produce one OnDestroy with A and a later one
      // with A and B. The earlier definition stays in the text, so its lines still count.
      destroyCode_.AddLine(body, skinLine);
      AddWindowFunction("OnDestroy", destroyCode_);
      break;
    case WindowEvent::SettingChange:
      settingChangeCode_.AddLine(body, skinLine);
      AddWindowFunction("OnSettingChange", settingChangeCode_);
      break;
  }
}

void TSkinScript::Finish() {
  function_.AddLine("function system_setKey(key){");
  function_.AddLine("system.event.key = key;");
  function_.AddLine("}");
  TScriptText first;
  first.AddLine(line({"system.skinName = '", skin_, "';"}));
  // Goes in front so that it runs before any declaration; call Finish once, since a second call
  // would add the lines again.
  declaration_.Prepend(first);
}

int TSkinScript::SkinLine(int scriptLine) const {
  if (scriptLine < 1) return 0;
  std::size_t index = static_cast<std::size_t>(scriptLine) - 1;
  for (const TScriptText* piece : {&declaration_, &creation_, &function_}) {
    if (index < piece->Origins().size()) return piece->Origins()[index];
    index -= piece->Origins().size();
  }
  return 0;
}

TSkinReport TSkinScript::Locate(std::string_view report) const {
  // The line is the number in the last parentheses before " => ".
  const std::string_view head = report.substr(0, report.find(" => "));
  const std::size_t open = head.rfind('(');
  const std::size_t close = head.find(')', open);
  if (open == std::string_view::npos || close == std::string_view::npos || close == open + 1) return {0, std::string(report)};
  const std::string_view digits = head.substr(open + 1, close - open - 1);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return {0, std::string(report)};
  }
  const int skinLine = SkinLine(std::stoi(std::string(digits)));
  if (skinLine == 0) return {0, std::string(report)};
  std::string text(report);
  // `head` is a prefix of the report, so its offsets hold in the copy too; only the digits change.
  text.replace(open + 1, digits.size(), std::to_string(skinLine));
  return {skinLine, text};
}

}  // namespace tavolin
