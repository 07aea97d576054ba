/*
 * Declares a font object that stores no font itself: its properties read and write the widget's
 * own, and changed() is emitted after apply has set a new font.
 */
#pragma once
// TFont: the font of a control, bound to its widget.

#include <QFont>

#include "script/gui/vcl/vcl_component.h"

namespace scrivel::gui::vcl {

class TVclFont : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TFont")
  Q_PROPERTY(QString Name READ name WRITE setName)
  Q_PROPERTY(int Size READ size WRITE setSize)
  Q_PROPERTY(int Color READ color WRITE setColor)
  Q_PROPERTY(TFontStyles Style READ style WRITE setStyle)
 public:
  enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
  Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
  Q_FLAG(TFontStyles)

  explicit TVclFont(QWidget* widget, QObject* parent);
  QString name() const { return font().family(); }
  void setName(const QString& name);
  int size() const;
  void setSize(int points);
  int color() const;
  void setColor(int color);
  TFontStyles style() const;
  void setStyle(TFontStyles style);

 signals:
  void changed();

 private:
  QFont font() const { return widget_ ? widget_->font() : QFont(); }
  void apply(const QFont& font);
  // Cleared by Qt when the widget is destroyed, so this object may outlive the control; font()
  // then returns a default QFont.
  QPointer<QWidget> widget_;
};

}  // namespace scrivel::gui::vcl
