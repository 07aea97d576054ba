/*
 * Lets a test play the user: it fills the reply queues, runs the code that opens dialogs, then
 * inspects the request lists. Replies are taken from the front, so they must be queued in the
 * order the dialogs will appear.
 */
#pragma once
// Dialog services for tests: records every request and answers from scripted replies
// (the cancel result when no reply is left).

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "script/core/dialog_services.h"

namespace scrivel::testing {

class TRecordingDialogs : public TDialogServices {
 public:
  std::string ApplicationTitle() const override { return "TestApp"; }

  MessageAnswer ShowMessageBox(const MessageBoxRequest& request) override {
    messageBoxes.push_back(request);
    // The request is already recorded here, so a box without a scripted answer still shows up in
    // messageBoxes.
    if (answers.empty()) return TDialogServices::ShowMessageBox(request);
    const MessageAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> ShowPrompt(const PromptRequest& request) override {
    prompts.push_back(request);
    return nextText();
  }
  std::optional<std::string> ShowTextArea(const TextAreaRequest& request) override {
    textAreas.push_back(request);
    return nextText();
  }
  CheckListResult ShowCheckList(const CheckListRequest& request) override {
    checkLists.push_back(request);
    if (checkReplies.empty()) return TDialogServices::ShowCheckList(request);
    CheckListResult r = checkReplies.front();
    checkReplies.pop_front();
    return r;
  }

  std::deque<MessageAnswer> answers;
  // Shared by prompts and text areas, in call order. A nullopt entry gives the same result as an
  // empty queue, which lets a test cancel one dialog and answer a later one.
  std::deque<std::optional<std::string>> texts;
  std::deque<CheckListResult> checkReplies;
  std::vector<MessageBoxRequest> messageBoxes;
  std::vector<PromptRequest> prompts;
  std::vector<TextAreaRequest> textAreas;
  std::vector<CheckListRequest> checkLists;

 private:
  std::optional<std::string> nextText() {
    if (texts.empty()) return std::nullopt;
    auto t = texts.front();
    texts.pop_front();
    return t;
  }
};

}  // namespace scrivel::testing
