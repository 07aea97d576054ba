/*
 * Connects the script class "text" to one label. The property table maps script names to member
 * functions, Bind finds the label by this object's id, and the inherited setters then act on
 * whichever label is bound.
 */
#include "hostobjects/text_object.h"

#include "skin/qt_text.h"

namespace tavolin {

TTextObject::TTextObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList*) : TTextControlObject(engine, "text") {}

const scrivel::TJPropertyTable* TTextObject::Properties() const {
  using namespace scrivel::prop;
  using T = TTextObject;
  // Built on the first call and shared by every instance: the entries hold member pointers, not
  // objects.
  static const scrivel::TJPropertyTable table{
      String<T>("value", &T::Value, &T::SetValue),
      hostprop::SkinName<T>(),
      hostprop::Id<T>(),
      Integer<T>("height", &T::Height, &T::SetHeight),
      Integer<T>("width", &T::Width, &T::SetWidth),
      Integer<T>("left", &T::Left, &T::SetLeft),
      Integer<T>("top", &T::Top, &T::SetTop),
      Integer<T>("transparency", &T::Transparency, &T::SetTransparency),
      String<T>("alignment", &T::Alignment, &T::SetAlignment),
      String<T>("font", &T::Font, &T::SetFont),
      Integer<T>("fontSize", &T::FontSize, &T::SetFontSize),
      String<T>("fontColor", &T::FontColor, &T::SetFontColor),
      Boolean<T>("visible", &T::Visible, &T::SetVisible),
      Boolean<T>("wrap", &T::Wrap, &T::SetWrap),
      Boolean<T>("autoSize", &T::AutoSize, &T::SetAutoSize),
      String<T>("fontStyle", &T::FontStyle, &T::SetFontStyle),
      String<T>("tooltip", &T::Tooltip, &T::SetTooltip),
  };
  return &table;
}

// A null window drops the current label, so a binding doesn't outlive a call without a window.
void TTextObject::Bind(TSkinForm* window) { label_.reset(window ? window->Labels.Find(Id()) : nullptr); }

std::string TTextObject::Value() const { return FromQt(Label().text()); }

void TTextObject::SetValue(const std::string& text) {
  Label().setText(ToQt(text));
  // Follows setText because the fit depends on the new text's extent.
  Label().Refit();
}

}  // namespace tavolin
