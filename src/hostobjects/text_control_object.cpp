/*
 * Implements the script properties shared by text controls on top of hooks the subclass supplies:
 * the control, its alpha, alignment, text colour role and wrapping. Getters read through the same
 * hooks. The four font setters all pass through ChangeFont, while alignment, alpha and wrapping
 * are applied without touching the font.
 */
#include "hostobjects/text_control_object.h"

#include "hostobjects/host_conversions.h"
#include "skin/element_font.h"
#include "skin/qt_text.h"
#include "skin/skin_scale.h"

namespace tavolin {

std::string TTextControlObject::Alignment() const { return AlignmentToText(TextAlignment()); }

std::int32_t TTextControlObject::Transparency() const { return Alpha(); }

void TTextControlObject::SetTransparency(std::int32_t value) {
  // A reference into the subclass's storage, so the assignment below updates the very value
  // Transparency() reads back.
  int& alpha = Alpha();
  int byte = AlphaByte(value);
  // Compared after conversion, so two script values that map to the same byte cause no second
  // opacity change.
  if (alpha == byte) return;
  alpha = byte;
  SetControlOpacity(Control(), byte);
}

void TTextControlObject::SetAlignment(const std::string& text) {
  // An empty result from the conversion leaves the current alignment in place.
  if (auto alignment = TextToAlignment(text, TextAlignment())) ApplyAlignment(*alignment);
}

template <class Change>
void TTextControlObject::ChangeFont(Change change) {
  QWidget& control = Control();
  // Runs before the font is read, so the copy edited below is taken once the control has its own
  // font and colour.
  OwnFontAndColor(control, TextRole());
  QFont font = control.font();
  change(control, font);
  control.setFont(font);
  Refit();
}

std::string TTextControlObject::Font() const { return FromQt(Control().font().family()); }

void TTextControlObject::SetFont(const std::string& family) {
  ChangeFont([&](QWidget&, QFont& font) { font.setFamily(ToQt(family)); });
}

std::int32_t TTextControlObject::FontSize() const { return SkinPointSize(Control().font(), SkinScale(Control())); }

void TTextControlObject::SetFontSize(std::int32_t points) {
  ChangeFont([&](QWidget& control, QFont& font) {
    // Zero or less leaves the size alone, though ChangeFont still gives the control its own font
    // and refits it.
    if (points > 0) SetSkinPointSize(font, points, SkinScale(control));
  });
}

std::string TTextControlObject::FontColor() const {
  return ColorToWebColor(FromQColor(Control().palette().color(TextRole())));
}

void TTextControlObject::SetFontColor(const std::string& text) {
  TColor colour = ScriptColor(text);
  // The colour sits in the palette and the font goes back unedited; ChangeFont is used for its
  // ownership step.
  ChangeFont([&](QWidget& control, QFont&) { SetControlTextColor(control, TextRole(), ToQColor(colour)); });
}

std::string TTextControlObject::FontStyle() const { return FontStyleToText(Control().font()); }

void TTextControlObject::SetFontStyle(const std::string& style) {
  ChangeFont([&](QWidget&, QFont& font) { TextToFontStyle(font, style); });
}

void TTextControlObject::SetWrap(bool on) {
  ApplyWordWrap(on);
  Refit();
}

}  // namespace tavolin
