/*
 * Carries out script reads and writes on the bound skin window. Position and size go through the
 * control-bounds helpers, font changes through ChangeFont, and colour key, alpha and background
 * through the window's Look and FormRgn. Those last three need follow-up calls that refresh the
 * window's shape or translucency, so the order of steps inside their setters matters. Apart from
 * the background path, state is read from the window each time.
 */
#include "hostobjects/window_object.h"

#include "hostobjects/host_conversions.h"
#include "skin/control_bounds.h"
#include "skin/element_font.h"
#include "skin/skin_appearance.h"
#include "skin/skin_scale.h"
#include "skin/qt_text.h"

namespace tavolin {

TWindowObject::TWindowObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList*) : THostObject(engine, "window") {}

const scrivel::TJPropertyTable* TWindowObject::Properties() const {
  using namespace scrivel::prop;
  using T = TWindowObject;
  // Created once and shared by all window objects; a name missing from this list has no property
  // entry here.
  static const scrivel::TJPropertyTable table{
      hostprop::SkinName<T>(),
      hostprop::Id<T>(),
      Integer<T>("height", &T::Height, &T::SetHeight),
      Integer<T>("width", &T::Width, &T::SetWidth),
      Integer<T>("left", &T::Left, &T::SetLeft),
      Integer<T>("top", &T::Top, &T::SetTop),
      String<T>("font", &T::Font, &T::SetFont),
      Integer<T>("fontSize", &T::FontSize, &T::SetFontSize),
      String<T>("fontColor", &T::FontColor, &T::SetFontColor),
      String<T>("fontStyle", &T::FontStyle, &T::SetFontStyle),
      String<T>("background", &T::Background, &T::SetBackground),
      String<T>("transparentColor", &T::TransparentColor, &T::SetTransparentColor),
      Integer<T>("transparency", &T::Transparency, &T::SetTransparency),
      Boolean<T>("visible", &T::Visible, &T::SetVisible),
      String<T>("tooltip", &T::Tooltip, &T::SetTooltip),
  };
  return &table;
}

void TWindowObject::Bind(TSkinForm* window) {
  // A null window leaves the last known path untouched.
  if (window) background_ = window->FormRgn->BackgroundPath();
}

void TWindowObject::SetHeight(std::int32_t height) { SetControlHeight(BoundWindow(), height); }
void TWindowObject::SetWidth(std::int32_t width) { SetControlWidth(BoundWindow(), width); }
void TWindowObject::SetLeft(std::int32_t left) { SetControlLeft(BoundWindow(), left); }
void TWindowObject::SetTop(std::int32_t top) { SetControlTop(BoundWindow(), top); }

template <class Change>
void TWindowObject::ChangeFont(Change change) {
  TSkinForm& window = BoundWindow();
  // Edits a copy, since QWidget::font() gives read-only access; nothing takes effect until
  // setFont.
  QFont font = window.font();
  change(font);
  window.setFont(font);
}

std::string TWindowObject::Font() const { return FromQt(BoundWindow().font().family()); }

void TWindowObject::SetFont(const std::string& family) {
  ChangeFont([&](QFont& font) { font.setFamily(ToQt(family)); });
}

std::int32_t TWindowObject::FontSize() const { return SkinPointSize(BoundWindow().font(), SkinScale(BoundWindow())); }

void TWindowObject::SetFontSize(std::int32_t points) {
  ChangeFont([&](QFont& font) {
    // Zero or less keeps the present size, and the unchanged font is set again.
    if (points > 0) SetSkinPointSize(font, points, SkinScale(BoundWindow()));
  });
}

// The mask keeps the low 24 bits, so 0xFF123456 is converted as 0x123456.
std::string TWindowObject::FontColor() const { return ColorToWebColor(BoundWindow().Look.fontColor & 0xFFFFFF); }

void TWindowObject::SetFontColor(const std::string& text) {
  TColor colour = ScriptColor(text);
  // Goes through the window's own setter, not ChangeFont, because the colour is no part of the
  // QFont.
  BoundWindow().SetFontColor(colour);
}

std::string TWindowObject::FontStyle() const { return FontStyleToText(BoundWindow().font()); }

void TWindowObject::SetFontStyle(const std::string& style) {
  ChangeFont([&](QFont& font) { TextToFontStyle(font, style); });
}

void TWindowObject::SetBackground(const std::string& path) {
  TSkinForm& window = BoundWindow();
  // Resolved against the skin's file name and stored first, so the load below and Background() use
  // the same path.
  background_ = ResolveSkinPath(path, window.SkinFileName());
  LoadScriptPicture([&] { window.FormRgn->LoadBackground(background_); });
  // Must follow the load: the window takes the size of the new picture, and the shape is updated
  // after that.
  ResizeControl(window, window.FormRgn->Picture().size());
  window.UpdateShape();
  window.Appearance().TakeLayerBackground();
}

std::string TWindowObject::TransparentColor() const { return ColorToWebColor(BoundWindow().Look.colorKeyValue); }

void TWindowObject::SetTransparentColor(const std::string& text) {
  TColor colour = ScriptColor(text);
  TSkinForm& window = BoundWindow();
  window.Look.colorKeyValue = colour;
  // Assigning a colour also switches keying on; both fields are set before UpdateShape so that it
  // sees the new state.
  window.Look.colorKey = true;
  window.UpdateShape();
}

void TWindowObject::SetTransparency(std::int32_t alpha) {
  TSkinForm& window = BoundWindow();
  window.Look.alphaBlendValue = AlphaByte(alpha);
  // Any assignment turns blending on, even one that gives the highest alpha.
  window.Look.alphaBlend = true;
  // Qt takes opacity from 0.0 to 1.0: a stored 51 becomes 0.2. The divisor is a double because
  // integer division would give 0 for every value below 255.
  window.setWindowOpacity(window.Look.alphaBlendValue / 255.0);
  window.Appearance().CheckTranslucency();
}

std::string TWindowObject::Tooltip() const { return FromQt(BoundWindow().FormRgn->toolTip()); }

// The tip belongs to FormRgn, not the window, so reading and writing both go there.
void TWindowObject::SetTooltip(const std::string& tip) { BoundWindow().FormRgn->setToolTip(ToQt(tip)); }

}  // namespace tavolin
