/*
 * Edits a widget's font and text colour in place. Each font setter copies the current font,
 * changes one aspect and hands it to apply, so the other aspects survive; colour goes through the
 * palette instead. Once the widget is gone, setters do nothing and getters return defaults.
 */
#include "script/gui/vcl/vcl_font.h"

#include <QPalette>

#include "script/gui/vcl/vcl_control.h"

namespace scrivel::gui::vcl {

TVclFont::TVclFont(QWidget* widget, QObject* parent) : TVclPersistent(parent), widget_(widget) {}

void TVclFont::apply(const QFont& font) {
  if (!widget_) return;
  widget_->setFont(font);
  emit changed();
}

void TVclFont::setName(const QString& name) {
  QFont f = font();
  f.setFamily(name);
  apply(f);
}

int TVclFont::size() const {
  QFont f = font();
  // pointSize is -1 for a font sized in pixels; at 96 dots per inch, 16 pixels then give 12
  // points.
  return f.pointSize() > 0 ? f.pointSize() : qRound(f.pixelSize() * 72.0 / 96.0);
}

void TVclFont::setSize(int points) {
  QFont f = font();
  if (points > 0) f.setPointSize(points);
  apply(f);
}

int TVclFont::color() const { return widget_ ? colorToVcl(widget_->palette().color(QPalette::WindowText)) : 0; }

void TVclFont::setColor(int color) {
  if (!widget_) return;
  QPalette p = widget_->palette();
  // Widgets draw text with different palette roles, so three are set; color() reads back
  // WindowText alone.
  p.setColor(QPalette::WindowText, colorFromVcl(color));
  p.setColor(QPalette::Text, colorFromVcl(color));
  p.setColor(QPalette::ButtonText, colorFromVcl(color));
  widget_->setPalette(p);
}

TVclFont::TFontStyles TVclFont::style() const {
  QFont f = font();
  TFontStyles s;
  s.setFlag(fsBold, f.bold());
  s.setFlag(fsItalic, f.italic());
  s.setFlag(fsUnderline, f.underline());
  s.setFlag(fsStrikeOut, f.strikeOut());
  return s;
}

void TVclFont::setStyle(TFontStyles style) {
  QFont f = font();
  f.setBold(style.testFlag(fsBold));
  f.setItalic(style.testFlag(fsItalic));
  f.setUnderline(style.testFlag(fsUnderline));
  f.setStrikeOut(style.testFlag(fsStrikeOut));
  apply(f);
}

}  // namespace scrivel::gui::vcl
