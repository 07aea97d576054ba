#include "skin/skin_form.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWindow>

#include "platform/desktop_window.h"
#include "platform/window_shape.h"
#include "skin/qt_text.h"
#include "skin/skin_loader.h"
#include "skin/window_region.h"

namespace tavolin {

namespace {

// The designed default font; fontconfig finds the nearest CJK family for it.
constexpr const char* kDefaultFontFamily = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
constexpr int kDefaultFontPixels = 12;

}  // namespace

std::string SkinCompanionPath(const std::string& skinFileName, const std::string& suffix) {
  std::size_t slash = skinFileName.rfind('/');
  std::size_t dot = skinFileName.rfind('.');
  bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  return (hasExtension ? skinFileName.substr(0, dot) : skinFileName) + suffix;
}

TSkinForm::TSkinForm(std::string skinFileName)
    : FormRgn(new TFormRgn(this)),
      Script(skinFileName),
      SettingCipher(std::make_shared<TSettingCipher>(kDefaultSettingPassPhrase)),
      skinFileName_(std::move(skinFileName)) {
  setWindowTitle("Tavolin");
  platform::MakeToolWindow(*this);
  QFont font(QString::fromUtf8(kDefaultFontFamily));
  font.setPixelSize(kDefaultFontPixels);
  setFont(font);
}

TSkinForm::~TSkinForm() = default;

void TSkinForm::LoadSkin() {
  DataConfig = std::make_unique<TSetting>(scrivel::codepage::toUtf8(SkinCompanionPath(skinFileName_, "_data.config")));
  TSkinLoader(*this).Load();
}

void TSkinForm::ShowSkin() {
  show();
  UpdateShape();
}

void TSkinForm::SetWindowColor(TColor colour) {
  windowColor_ = colour;
  QPalette look = palette();
  look.setColor(QPalette::Window, ToQColor(colour));
  setPalette(look);
  setAutoFillBackground(true);
}

void TSkinForm::UpdateShape() {
  if (Look.layerMode) return;
  bool region = FormRgn->HasPicture();
  if (!region && !Look.colorKey) {
    clearMask();
    return;
  }
  auto keyed = [this](TColor key) {
    return BuildRegion(grab().toImage().convertToFormat(QImage::Format_RGB32), ToQColor(key).rgb());
  };
  QRegion shape = region ? BuildRegion(FormRgn->Picture(), ToQColor(FormRgn->RegionColor()).rgb())
                         : keyed(Look.colorKeyValue);
  if (region && Look.colorKey) shape &= keyed(Look.colorKeyValue);
  SetWindowMask(*this, shape);
}

void TSkinForm::resizeEvent(QResizeEvent* event) {
  FormRgn->resize(size());
  QWidget::resizeEvent(event);
}

// Dragging anywhere but in a text area moves the window.
void TSkinForm::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove()) return;
  QWidget::mousePressEvent(event);
}

void TSkinForm::contextMenuEvent(QContextMenuEvent* event) {
  if (onMenuRequested) onMenuRequested(event->globalPos());
}

}  // namespace tavolin
