/*
 * Loads and paints a window's background picture and records the colour its region leaves out.
 */
#include "skin/form_rgn.h"

#include <QPainter>

#include "skin/skin_scale.h"

namespace tavolin {

TFormRgn::TFormRgn(QWidget* window) : QWidget(window) {}

void TFormRgn::LoadBackground(const std::string& path) {
  backgroundPath_ = path;
  // A throw here keeps the old picture and colour, although the path is already replaced.
  TPicture picture = LoadPictureFile(path);
  regionColor_ = picture.format == PictureFormat::Png && picture.png.any ? picture.png.colour : kMagenta;
  picture_ = picture.image;
  update();
}

void TFormRgn::paintEvent(QPaintEvent*) {
  if (picture_.isNull()) return;
  QPainter(this).drawImage(0, 0, ShownImage(picture_, SkinScale(*this)));
}

}  // namespace tavolin
