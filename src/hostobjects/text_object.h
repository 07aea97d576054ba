/*
 * Supplies the hooks TTextControlObject needs by forwarding each to the bound label, so the shared
 * font, alpha and wrap code works on it unchanged. Access goes through Label(), except in
 * Element().
 */
#pragma once
// TTextObject, script class "text": drives one text label of a skin.

#include "hostobjects/text_control_object.h"
#include "skin/ex_label.h"

namespace tavolin {

class TTextObject : public TTextControlObject {
 public:
  TTextObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  std::string Value() const;
  void SetValue(const std::string& text);
  bool AutoSize() const { return Label().AutoSize(); }
  void SetAutoSize(bool on) { Label().SetAutoSize(on); }
  // Uses get() rather than Require, so a caller has to allow for null when no label is bound.
  TExLabelItem* Element() const { return label_.get(); }

 protected:
  void Bind(TSkinForm* window) override;
  QWidget& Control() const override { return Label(); }
  QPalette::ColorRole TextRole() const override { return QPalette::WindowText; }
  // Hands out the label's own field from a const method; SetTransparency writes through this
  // reference.
  int& Alpha() const override { return Label().opacity; }
  Qt::Alignment TextAlignment() const override { return Label().alignment(); }
  void ApplyAlignment(Qt::Alignment alignment) override { Label().setAlignment(alignment); }
  bool WordWrap() const override { return Label().wordWrap(); }
  void ApplyWordWrap(bool on) override { Label().setWordWrap(on); }
  void Refit() override { Label().Refit(); }

 private:
  TExLabelItem& Label() const { return label_.Require(*this); }
  TBoundElement<TExLabelItem> label_;
};

}  // namespace tavolin
