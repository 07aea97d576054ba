#pragma once
// A picture of a skin: drawn at the top-left corner or stretched to the control's size,
// optionally with one colour left out.

#include <QWidget>

#include "skin/picture_file.h"
#include "skin/skin_events.h"

namespace tavolin {

class TExImageItem : public QWidget {
  Q_OBJECT
 public:
  explicit TExImageItem(QWidget* window);

  // Loads a full code-page path. A PNG with transparency switches transparent drawing on
  // with its colour. Throws SkinValueError; the path is stored even then.
  void LoadPicture(const std::string& path);
  // Turns the picture as loaded by `degrees` clockwise (always from the source). Turning
  // it again by the same angle, with nothing changed since, does nothing.
  void SetRotation(int degrees);
  void SetTransparentColor(TColor colour);
  void SetStretch(bool on);
  // Repaints only when the value changes.
  void SetOpacity(int opacity);

  const std::string& PicturePath() const { return picturePath_; }
  const QImage& Displayed() const { return displayed_; }
  // The displayed picture as drawn: with transparent drawing on, the transparent colour
  // is left out. Kept until the picture, the rotation or the colour changes.
  const QImage& Shown() const;
  bool Transparent() const { return transparent_; }
  TColor TransparentColor() const { return transparentColor_; }
  bool Stretch() const { return stretch_; }
  int Rotation() const { return rotation_; }
  int Opacity() const { return opacity_; }

  // Sizing from the picture; a width or height of its own turns it off.
  bool autoSize = true;
  TElementScript script;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The picture or its transparency changed: what is drawn must be made again.
  void Changed();

  std::string picturePath_;
  QImage source_;
  QImage displayed_;
  bool transparent_ = false;
  TColor transparentColor_ = 0;
  bool stretch_ = false;
  int rotation_ = 0;
  int opacity_ = 255;
  bool rotated_ = false;  // displayed_ is source_ turned by rotation_, keyed by its corner
  mutable QImage shown_;
};

}  // namespace tavolin
