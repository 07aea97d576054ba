/*
 * Runs the script dialogs as a line-by-line exchange. Each dialog shows its caption and text
 * first, then returns without reading if the input is not interactive, and otherwise prints a
 * prompt and takes the answer from readLine(). That method returns nothing at the end of input,
 * which is distinct from an empty line: an empty line usually accepts a default, the end of input
 * does not. Strings are held in the script's code page; write() converts them to UTF-8 and
 * readLine() converts them back.
 */
#include "script/stdlib/terminal_dialogs.h"

#include "script/core/code_page.h"

#include <cctype>
#include <sstream>
#include <unistd.h>

namespace scrivel {
namespace {

std::string lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The caption without its accelerator marker: "はい(&Y)" -> "はい(Y)".
std::string plainCaption(std::string caption) {
  const auto amp = caption.find('&');
  if (amp != std::string::npos) caption.erase(amp, 1);
  return caption;
}

// The accelerator letter or the caption's own start that `answer` begins with.
bool chooses(const std::string& answer, MessageAnswer button) {
  const std::string caption = messageButtonCaption(button);
  const auto amp = caption.find('&');
  const std::string key = lowered(answer);
  // In "はい(&Y)" the letter after the marker is "Y", so "y" matches here although the caption
  // itself starts with "は".
  if (amp != std::string::npos && amp + 1 < caption.size() && key.size() == 1 &&
      key[0] == std::tolower(static_cast<unsigned char>(caption[amp + 1])))
    return true;
  // An empty key has to be ruled out because it is a prefix of every caption. With position 0,
  // rfind tests the start only.
  return !key.empty() && lowered(plainCaption(caption)).rfind(key, 0) == 0;
}

}  // namespace

TTerminalDialogs::TTerminalDialogs(std::FILE* in, std::FILE* err, Interactive interactive,
                                   std::string applicationTitle)
    : TDialogServices(std::move(applicationTitle)), in_(in), err_(err), interactive_(interactive) {}

Interactive TTerminalDialogs::isInteractive(std::FILE* in) {
  // The null test comes first because fileno needs a valid stream.
  return in && isatty(fileno(in)) ? Interactive::Yes : Interactive::No;
}

void TTerminalDialogs::write(const std::string& nativeText) {
  const std::string utf8 = codepage::toUtf8(nativeText);
  std::fwrite(utf8.data(), 1, utf8.size(), err_);
  // Prompts end without a newline, so a buffered stream could hold them back while the input is
  // already being waited for.
  std::fflush(err_);
}

void TTerminalDialogs::show(const std::string& caption, const std::string& text) {
  write(caption.empty() ? text + "\n" : "[" + caption + "] " + text + "\n");
}

std::optional<std::string> TTerminalDialogs::readLine() {
  if (interactive_ == Interactive::No || !in_) return std::nullopt;
  std::string line;
  // An int, so that EOF stays distinct from the byte 0xFF.
  int c;
  while ((c = std::fgetc(in_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  // Bytes read before the end of input still count as a line; only an end with nothing read gives
  // no answer.
  if (c == EOF && line.empty()) {
    // The end-of-file state sticks to the stream; clearing it lets a later dialog read again after
    // Ctrl-D.
    std::clearerr(in_);
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return codepage::fromUtf8(line);
}

MessageAnswer TTerminalDialogs::ShowMessageBox(const MessageBoxRequest& request) {
  const MessageBoxStyle style = decodeMessageBoxFlags(request.flags);
  show(request.caption, request.text);
  // Tested before the interactive check, so a one-button box gives its button even in a pipe, not
  // the cancel answer.
  if (style.buttons.size() == 1) return style.buttons[0];
  if (interactive_ == Interactive::No) return style.cancelAnswer;
  std::string choices;
  for (std::size_t i = 0; i < style.buttons.size(); ++i)
    choices += (i ? "  " : "") + std::to_string(i + 1) + ") " + plainCaption(messageButtonCaption(style.buttons[i]));
  // An answer that fits no button repeats the prompt. The end of input leaves the loop, so it
  // cannot spin on a closed stream.
  while (true) {
    write(choices + " [" + std::to_string(style.defaultButton + 1) + "]: ");
    const auto line = readLine();
    if (!line) return style.cancelAnswer;
    if (line->empty()) return style.buttons[style.defaultButton];
    // Buttons are tried in order: an answer that fits several captions takes the first.
    for (std::size_t i = 0; i < style.buttons.size(); ++i)
      if (*line == std::to_string(i + 1) || chooses(*line, style.buttons[i])) return style.buttons[i];
  }
}

std::optional<std::string> TTerminalDialogs::ShowPrompt(const PromptRequest& request) {
  show(request.caption, request.text);
  if (interactive_ == Interactive::No) return std::nullopt;
  // A password's default text is not shown, yet an empty line still returns it.
  write(request.defaultText.empty() || request.passwordChar ? "> " : "[" + request.defaultText + "] > ");
  auto line = readLine();
  if (line && line->empty()) return request.defaultText;
  return line;
}

std::optional<std::string> TTerminalDialogs::ShowTextArea(const TextAreaRequest& request) {
  if (interactive_ == Interactive::No) {
    show(request.caption, request.text);
    return std::nullopt;
  }
  show(request.caption, request.text + " (Ctrl-D ends)");
  // Every line gets its CR LF, the last one too: "a", "b" and Ctrl-D give "a\r\nb\r\n". An empty
  // line is part of the text, and Ctrl-D at once gives an empty text, not a cancel.
  std::string text;
  while (auto line = readLine()) text += *line + "\r\n";
  return text;
}

CheckListResult TTerminalDialogs::ShowCheckList(const CheckListRequest& request) {
  show(request.caption, request.text);
  CheckListResult result;
  result.index = request.items.empty() ? -1 : request.index;
  if (interactive_ == Interactive::No) return result;
  for (std::size_t i = 0; i < request.items.size(); ++i) {
    // The marks may be fewer than the items; those without one count as off.
    const bool on = i < request.checked.size() && request.checked[i];
    write(std::to_string(i + 1) + (on ? ") [x] " : ") [ ] ") + request.items[i] + "\n");
  }
  write("> ");
  const auto line = readLine();
  if (!line) return result;
  // Any line read accepts the dialog, even an empty one.
  result.accepted = true;
  result.checked = request.checked;
  result.checked.resize(request.items.size(), false);
  if (line->empty()) return result;
  result.checked.assign(request.items.size(), false);
  std::istringstream numbers(*line);
  int n;
  // Numbers outside the list are skipped, and reading stops at the first word that is no number:
  // with four items "1 9 3" marks items 1 and 3, "2 x 3" only item 2.
  while (numbers >> n)
    if (n >= 1 && static_cast<std::size_t>(n) <= request.items.size()) result.checked[n - 1] = true;
  return result;
}

std::vector<std::string> TTerminalDialogs::ShowFileDialog(const FileDialogRequest& request) {
  const bool many = request.kind == FileDialogRequest::Kind::OpenMany;
  show(request.title, many ? "(one path per line, an empty line ends)" : "(path)");
  std::vector<std::string> paths;
  if (interactive_ == Interactive::No) return paths;
  write(request.initialPath.empty() ? "> " : "[" + request.initialPath + "] > ");
  // The end of input also ends the list and keeps the paths typed so far.
  while (auto line = readLine()) {
    if (line->empty()) {
      if (paths.empty() && !request.initialPath.empty() && !many) paths.push_back(request.initialPath);
      break;
    }
    paths.push_back(std::move(*line));
    if (!many) break;
  }
  return paths;
}

}  // namespace scrivel
