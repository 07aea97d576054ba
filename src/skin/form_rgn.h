#pragma once
// The background control of a skin window: it fills the window with the background
// picture and carries the window element's id and event bodies.

#include <QWidget>

#include "skin/picture_file.h"
#include "skin/skin_events.h"

namespace tavolin {

class TFormRgn : public QWidget {
  Q_OBJECT
 public:
  explicit TFormRgn(QWidget* window);

  // Loads the background (a full code-page path) and notes the colour the window region
  // leaves out: a PNG's own transparent colour, magenta for everything else.
  void LoadBackground(const std::string& path);
  bool HasPicture() const { return !picture_.isNull(); }
  const QImage& Picture() const { return picture_; }
  const std::string& BackgroundPath() const { return backgroundPath_; }
  TColor RegionColor() const { return regionColor_; }

  TElementScript script;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string backgroundPath_;
  QImage picture_;
  TColor regionColor_ = kMagenta;
};

}  // namespace tavolin
