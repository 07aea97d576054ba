#pragma once
// TMemoObject, script class "textarea": drives one editable text area of a skin. Its
// value joins lines with CR LF, as scripts expect.

#include "hostobjects/text_control_object.h"
#include "skin/ex_memo.h"

namespace tavolin {

class TMemoObject : public TTextControlObject {
 public:
  TMemoObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  std::string Value() const;
  void SetValue(const std::string& text);
  bool MultiLine() const { return Memo().MultiLine(); }
  void SetMultiLine(bool on) { Memo().SetMultiLine(on); }
  TExMemoItem* Element() const { return memo_.get(); }

 protected:
  void Bind(TSkinForm* window) override;
  QWidget& Control() const override { return Memo(); }
  QPalette::ColorRole TextRole() const override { return QPalette::Text; }
  int& Alpha() const override { return Memo().opacity; }
  Qt::Alignment TextAlignment() const override;
  void ApplyAlignment(Qt::Alignment alignment) override;
  bool WordWrap() const override { return Memo().lineWrapMode() != QPlainTextEdit::NoWrap; }
  void ApplyWordWrap(bool on) override { Memo().SetWrap(on); }

 private:
  TExMemoItem& Memo() const { return memo_.Require(*this); }
  TBoundElement<TExMemoItem> memo_;
};

}  // namespace tavolin
