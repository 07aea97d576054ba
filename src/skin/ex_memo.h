#pragma once
// An editable text area of a skin.

#include <QPlainTextEdit>

#include "skin/skin_events.h"

namespace tavolin {

class TExMemoItem : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit TExMemoItem(QWidget* window);

  // Whether Enter inserts a line break.
  void SetMultiLine(bool on) { multiLine_ = on; }
  bool MultiLine() const { return multiLine_; }
  void SetWrap(bool on);
  // Text as the code page sees it, lines joined by CR LF.
  std::string Text() const;
  void SetText(const std::string& text);

  TElementScript script;
  int opacity = 255;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool multiLine_ = true;
};

}  // namespace tavolin
