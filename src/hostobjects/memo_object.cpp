/*
 * Connects a script's text area object to a memo element of the bound skin window. Bind looks the
 * element up by id, and the accessors here reach it through Memo(), which raises the unbound error
 * without one. Alignment lives in the document's default text option and not in this object.
 */
#include "hostobjects/memo_object.h"

#include <QTextDocument>

namespace tavolin {

TMemoObject::TMemoObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList*) : TTextControlObject(engine, "textarea") {}

const scrivel::TJPropertyTable* TMemoObject::Properties() const {
  using namespace scrivel::prop;
  using T = TMemoObject;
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
      Boolean<T>("multiLine", &T::MultiLine, &T::SetMultiLine),
      String<T>("fontStyle", &T::FontStyle, &T::SetFontStyle),
      Boolean<T>("visible", &T::Visible, &T::SetVisible),
      Boolean<T>("wrap", &T::Wrap, &T::SetWrap),
      String<T>("tooltip", &T::Tooltip, &T::SetTooltip),
  };
  return &table;
}

// A failed lookup unbinds: without a window or a memo of this id the reference is cleared, and the
// next access raises the error.
void TMemoObject::Bind(TSkinForm* window) { memo_.reset(window ? window->Memos.Find(Id()) : nullptr); }

std::string TMemoObject::Value() const { return Memo().Text(); }

void TMemoObject::SetValue(const std::string& text) { Memo().SetText(text); }

Qt::Alignment TMemoObject::TextAlignment() const { return Memo().document()->defaultTextOption().alignment(); }

void TMemoObject::ApplyAlignment(Qt::Alignment alignment) {
  // defaultTextOption returns a copy, so it is changed and set back whole; starting from the
  // current option keeps its other settings, such as the wrap mode.
  QTextOption option = Memo().document()->defaultTextOption();
  option.setAlignment(alignment);
  Memo().document()->setDefaultTextOption(option);
}

}  // namespace tavolin
