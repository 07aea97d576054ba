#pragma once
// TTextControlObject: what the text and textarea objects share: alpha, alignment, font
// and word wrap of a text control. A font property assigned here gives the control a font
// of its own, so later window font changes no longer reach it.

#include "hostobjects/element_object.h"

namespace tavolin {

class TTextControlObject : public TElementObject {
 public:
  using TElementObject::TElementObject;

  std::int32_t Transparency() const;
  void SetTransparency(std::int32_t alpha);
  std::string Alignment() const;
  void SetAlignment(const std::string& text);
  std::string Font() const;
  void SetFont(const std::string& family);
  std::int32_t FontSize() const;
  void SetFontSize(std::int32_t points);
  std::string FontColor() const;
  void SetFontColor(const std::string& colour);
  std::string FontStyle() const;
  void SetFontStyle(const std::string& style);
  bool Wrap() const { return WordWrap(); }
  void SetWrap(bool on);

 protected:
  virtual QPalette::ColorRole TextRole() const = 0;
  virtual int& Alpha() const = 0;
  virtual Qt::Alignment TextAlignment() const = 0;
  virtual void ApplyAlignment(Qt::Alignment alignment) = 0;
  virtual bool WordWrap() const = 0;
  virtual void ApplyWordWrap(bool on) = 0;
  // After a change that alters the text's extent.
  virtual void Refit() {}

 private:
  // Gives the control its own font, lets `change` edit it, and applies it.
  template <class Change>
  void ChangeFont(Change change);
};

}  // namespace tavolin
