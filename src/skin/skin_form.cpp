#include "skin/skin_form.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFontDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>

#include "skin/screen_home.h"
#include "skin/ui_text.h"

#include <iostream>

#include "app/log_window.h"
#include "app/menu_captions.h"
#include "app/notice_box.h"
#include "platform/compositing.h"
#include "platform/desktop_window.h"
#include "platform/window_shape.h"
#include "skin/control_bounds.h"
#include "skin/edge_snap.h"
#include "skin/element_font.h"
#include "skin/qt_text.h"
#include "skin/skin_appearance.h"
#include "skin/skin_input.h"
#include "skin/skin_loader.h"
#include "skin/skin_menu.h"
#include "skin/skin_scale.h"
#include "skin/window_drag.h"
#include "skin/window_region.h"

namespace tavolin {

namespace {

// The designed default font; fontconfig finds the nearest CJK family for it.
constexpr const char* kDefaultFontFamily = "\xEF\xBC\xAD\xEF\xBC\xB3 \xEF\xBC\xB0\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF";
constexpr int kDefaultFontPixels = 12;

// Owned by the skin window: above it and centred on it, not behind a stay-on-top skin.
std::optional<QFont> AskForFont(const QFont& current, QWidget* owner) {
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, current, owner);
  return chosen ? std::optional<QFont>(font) : std::nullopt;
}

// Not modal: a skin that opens with a problem must not hold back the skins after it.
void ShowMessageBox(const QString& text, QWidget* owner) {
  ShowNoticeBox(QMessageBox::Warning, text, owner);
}

std::vector<QRect> WorkAreas() {
  std::vector<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas.push_back(screen->availableGeometry());
  return areas;
}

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
      chooseFont([this](const QFont& current) { return AskForFont(current, this); }),
      showMessage([this](const QString& text) { ShowMessageBox(text, this); }),
      skinFileName_(std::move(skinFileName)),
      menu_(new TSkinMenu(this)),
      drag_(new TWindowDrag(*this)),
      input_(new TSkinInput(*this)),
      screenHome_(new TScreenHome(*this)),
      appearance_(std::make_unique<TSkinAppearance>(*this)) {
  setWindowTitle("Tavolin");
  // Before the native window exists: per-pixel alpha needs a visual with alpha.
  setAttribute(Qt::WA_TranslucentBackground);
  platform::MakeToolWindow(*this);
  QFont font(QString::fromUtf8(kDefaultFontFamily));
  font.setPixelSize(kDefaultFontPixels);
  setFont(font);
  UseSettingCipher(std::make_shared<TSettingCipher>(kDefaultSettingPassPhrase));
  BuildMenu();
  connect(&TCompositingWatch::Instance(), &TCompositingWatch::Changed, this,
          [this](bool active) { appearance_->CompositingChanged(active); });
}

void TSkinForm::UseSettingCipher(std::shared_ptr<const TSettingCipher> cipher) {
  DecipherSetting = [cipher](const std::string& stored) { return cipher->Decipher(stored); };
  EncipherSetting = [cipher](const std::string& value) { return cipher->Encipher(value); };
}

TSkinForm::~TSkinForm() {
  eventsHeld_ = false;
  if (!Script.DestroyCode().empty() && Engine) CallScript("OnDestroy", "");
  UnloadSkin();
}

void TSkinForm::BuildMenu() {
  menu_->onClose = [this] { N2Click(); };
  menu_->onSkinListShown = [this](QMenu& skins) {
    if (onSkinListShown) onSkinListShown(skins);
  };
  menu_->onGeneral = [this] {
    if (onSettingsRequested) onSettingsRequested();
  };
  menu_->onFont = [this] { N5Click(); };
  menu_->onOpacity = [this](int tag) { NDoTransParent(tag); };
  menu_->onPinToDesktop = [this](bool on) { SetPinned(on); };
  menu_->onSnap = [this](bool on) { SetSnap(on); };
  menu_->onThrough = [this] { NThroughClick(); };
  menu_->onDoubleSize = [this](bool on) { SetDoubleSize(on); };
  menu_->onLog = [] { TLogWindow::ShowShared(); };
  menu_->onExit = [this] {
    if (onExitRequested) onExitRequested();
  };
  shellItem_ = menu_->addAction(QString::fromUtf8(captions::kApplicationTitle));
  connect(shellItem_, &QAction::triggered, this, [this] {
    if (onMenuRequested) onMenuRequested(QCursor::pos());
  });
  SetTrayAvailable(platform::IsTrayAvailable());
}

void TSkinForm::SetTrayAvailable(bool available) {
  // Without a tray, the shell's own menu is reached from every skin window, and
  // pass-through is not offered: only the tray could turn it off again.
  menu_->Action(TSkinMenuItem::Through)->setEnabled(available);
  shellItem_->setVisible(!available);
}

void TSkinForm::LoadSkin() {
  UnloadSkin();
  // The loader switches to the skin's own code page once it has read it.
  scrivel::codepage::TCodePageScope scope(codePage_);
  // A store without a file name starts empty.
  auto store = [this](const char* suffix) {
    const bool read = storedSettings_ == TStoredSettings::Used;
    return std::make_unique<TSetting>(read ? scrivel::codepage::toUtf8(SkinCompanionPath(skinFileName_, suffix)) : "");
  };
  WindowConfig = store(".config");
  DataConfig = store("_data.config");
  // Before the loader places anything: every place, size and font follows the scale.
  skinSize_ = ReadDoubleSize(*WindowConfig) ? TSkinSize::Enlarged : TSkinSize::DevicePixels;
  menu_->Action(TSkinMenuItem::DoubleSize)->setChecked(skinSize_ == TSkinSize::Enlarged);
  SetSkinScale(*this, WantedScale());
  TSkinLoader(*this).Load();
  RestoreWindowConfig();
  loaded_ = true;
  if (const TSkinEngineFactory& create = SkinEngineFactory()) Engine = create(*this);
  if (Look.layerMode) appearance_->SetUpLayer();
  menu_->Action(TSkinMenuItem::Transparency)->setEnabled(TransparencyMenuEnabled);
  menu_->Action(TSkinMenuItem::General)->setEnabled(GeneralMenuEnabled);
  input_->Attach();
  if (Look.colorKey) KeepKeyedTextSharp();
  StartScript();
}

void TSkinForm::StartScript() {
  if (!Engine) return;
  bool compiled = false;
  std::string report;
  GuardScript([&] {
    compiled = Engine->Compile(Script.Script());
    if (compiled) Engine->Run();
    report = Engine->ErrorReport();
  });
  if (!compiled) {
    showMessage(ScriptProblem(captions::kCompileFailed, report));
  } else if (!report.empty()) {
    // Creation code that fails leaves the skin half set up; its author must hear of it.
    showMessage(ScriptProblem(captions::kScriptFailed, report));
  }
  update();
}

QString TSkinForm::ScriptProblem(const char* heading, const std::string& report) const {
  const TSkinReport located = Script.Locate(report);
  std::string where = scrivel::codepage::toUtf8(skinFileName_);
  if (located.skinLine > 0) where += ":" + std::to_string(located.skinLine);
  QString text = UiText(heading) + "\n\n" + QString::fromStdString(where);
  if (!located.text.empty()) text += "\n" + ToQt(located.text);
  return text;
}

void TSkinForm::GuardScript(const std::function<void()>& work) {
  // The engine reports script errors itself; anything else escaping it must not take
  // the window or the other skins down with it.
  scrivel::codepage::TCodePageScope scope(codePage_);
  try {
    work();
  } catch (const std::exception& error) {
    std::cerr << "tavolin: " << scrivel::codepage::toUtf8(skinFileName_) << ": " << error.what() << "\n";
  }
  // Queued: the work may have come from an element that closing destroys.
  if (closePending_ && !(Engine && Engine->Busy())) {
    closePending_ = false;
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
  }
}

void TSkinForm::RestoreWindowConfig() {
  const TWindowConfig config = ReadWindowConfig(*WindowConfig);
  if (config.left) SetControlLeft(*this, *config.left);
  if (config.top) SetControlTop(*this, *config.top);
  // A window without a place of its own opens centred on the desktop.
  if (!config.left && !config.top && !testAttribute(Qt::WA_Moved)) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->availableGeometry().center() - rect().center());
  }
  // On the nearest screen while the stored one is not there; then, as for any place, within
  // reach: a window out of reach could never be dragged back.
  screenHome_->Restore(pos(), config.screen.value_or(""));
  move(KeepOnScreens(geometry(), WorkAreas()).topLeft());
  QFont font = this->font();
  if (config.fontFace) font.setFamily(ToQt(*config.fontFace));
  if (config.fontSize) SetSkinPointSize(font, *config.fontSize > 0 ? *config.fontSize : kDefaultFontSize, SkinScale(*this));
  if (config.fontColor) SetFontColor(*config.fontColor);
  if (config.fontStyle) SetFontStyleBits(font, *config.fontStyle);
  setFont(font);
  if (config.fontCharset) FontCharset = *config.fontCharset;
  if (config.transparency) Look.alphaBlendValue = *config.transparency;
  if (Look.alphaBlendValue != 255 && !Look.layerMode) Look.alphaBlend = true;
  setWindowOpacity(Look.alphaBlend ? Look.alphaBlendValue / 255.0 : 1.0);
  if (config.pinToDesktop) NPinDesktopClick();
  if (config.snap) NSnapClick();
  if (config.through && platform::IsTrayAvailable()) NThroughClick();
}

void TSkinForm::SaveWindowConfig() {
  TWindowConfig config;
  // The home place, also while the window waits on another screen for its own.
  config.left = screenHome_->Position().x();
  config.top = screenHome_->Position().y();
  if (!screenHome_->Screen().empty()) config.screen = FromQt(QString::fromStdString(screenHome_->Screen()));
  config.fontFace = FromQt(font().family());
  config.fontSize = SkinPointSize(font(), SkinScale(*this));
  config.fontColor = Look.fontColor;
  config.fontStyle = FontStyleBits(font());
  config.fontCharset = FontCharset;
  config.transparency = Look.alphaBlendValue;
  WriteWindowConfig(*WindowConfig, config);
  WindowConfig->Save();
}

void TSkinForm::SaveSettingValues() {
  for (const TSettingData& setting : Settings) {
    const bool cipher = setting.cryptography == "true" && EncipherSetting;
    DataConfig->WriteValue(setting.id + ".value", cipher ? EncipherSetting(setting.value) : setting.value);
  }
  DataConfig->Save();
}

void TSkinForm::UnloadSkin() {
  Labels = {};
  Images = {};
  Timers = {};
  Memos = {};
  WebBrowsers = {};
  appearance_->ClearLayer();
  Look.layerMode = false;
  menu_->Action(TSkinMenuItem::Transparency)->setEnabled(true);
  // Teardown may run in the destructor: a store that cannot be written is reported, not thrown.
  scrivel::codepage::TCodePageScope scope(codePage_);
  try {
    const bool save = loaded_ && storeWriting_ == TStoreWriting::OnTeardown;
    if (WindowConfig && save) SaveWindowConfig();
    if (DataConfig && save) SaveSettingValues();
  } catch (const std::exception& error) {
    std::cerr << "tavolin: " << skinFileName_ << ": the configuration could not be saved: " << error.what() << "\n";
  }
  loaded_ = false;
  Settings = {};
  WindowConfig.reset();
  DataConfig.reset();
  Script = TSkinScript(skinFileName_);
  Engine.reset();
}

void TSkinForm::ShowSkin() {
  show();
  UpdateShape();
  appearance_->CheckTranslucency();
  appearance_->UpdateInputRegion();
}

void TSkinForm::SetSkinMenuEnabled(bool enabled) {
  skinMenuEnabled_ = enabled;
  menu_->Action(TSkinMenuItem::Skin)->setEnabled(enabled);
}

void TSkinForm::CallScript(std::string_view name, std::string_view argument) {
  if (Engine && !eventsHeld_) GuardScript([&] { Engine->CallFunction(name, argument); });
}

void TSkinForm::ComposeLayer() { appearance_->ComposeLayer(); }

void TSkinForm::SetWindowColor(TColor colour) {
  windowColor_ = colour;
  windowColorSet_ = true;
  update();
}

void TSkinForm::SetFontColor(TColor colour) {
  Look.fontColor = colour;
  SetControlTextColor(*this, QPalette::WindowText, ToQColor(colour));
  SetControlTextColor(*this, QPalette::Text, ToQColor(colour));
}

void TSkinForm::UpdateShape() {
  if (Look.layerMode) return;
  bool region = FormRgn->HasPicture();
  if (!region && !Look.colorKey) {
    clearMask();
    return;
  }
  // In skin pixels; Qt's mask holds it in logical ones, which cannot tell every change.
  auto keyed = [this](TColor key) { return BuildRegion(DrawnImage(), ToQColor(key).rgb()); };
  QRegion shape = region ? BuildRegion(FormRgn->Picture(), ToQColor(FormRgn->RegionColor()).rgb())
                         : keyed(Look.colorKeyValue);
  if (region && Look.colorKey) shape &= keyed(Look.colorKeyValue);
  if (Look.colorKey) shape |= InputPanes();
  const qreal scale = SkinScale(*this);
  if (scale != 1.0 || shape != mask()) SetWindowMask(*this, shape, scale);
}

QRegion TSkinForm::InputPanes() const {
  QRegion panes;
  for (const auto& memo : Memos) {
    if (memo->isVisibleTo(this)) panes += SkinBounds(*memo);
  }
  for (const auto& web : WebBrowsers) {
    if (web->isVisibleTo(this)) panes += SkinBounds(*web);
  }
  return panes;
}

void TSkinForm::KeepKeyedTextSharp() {
  // A smoothed glyph edge mixes the text colour with the key colour: such a pixel is
  // neither cut out nor the text's, and shows as a fringe.
  auto sharpen = [](QWidget& control) {
    if (control.font().styleStrategy() & QFont::NoAntialias) return;
    QFont font = control.font();
    font.setStyleStrategy(QFont::NoAntialias);
    control.setFont(font);
  };
  sharpen(*this);
  for (const auto& label : Labels) sharpen(*label);
  for (const auto& memo : Memos) sharpen(*memo);
}

QImage TSkinForm::DrawnImage() {
  // The whole window, also where the current mask cuts it: what is drawn decides the key.
  // One image pixel per skin pixel.
  const qreal scale = SkinScale(*this);
  QImage drawn(scale == 1.0 ? size() : SkinBounds(*this).size(), QImage::Format_RGB32);
  drawn.setDevicePixelRatio(1.0 / scale);
  drawn.fill(Qt::black);
  shaping_ = true;
  render(&drawn, QPoint(), QRegion(), DrawWindowBackground | DrawChildren | IgnoreMask);
  shaping_ = false;
  return drawn;
}

void TSkinForm::ScheduleShapeUpdate() {
  if (shapePending_ || shaping_) return;
  shapePending_ = true;
  QMetaObject::invokeMethod(
      this, [this] {
        shapePending_ = false;
        if (Look.colorKey) KeepKeyedTextSharp();
        UpdateShape();
        appearance_->UpdateInputRegion();
      },
      Qt::QueuedConnection);
}

void TSkinForm::N2Click() { RequestClose(); }

void TSkinForm::N5Click() {
  // The dialog offers the font at its skin size.
  const qreal scale = SkinScale(*this);
  const std::optional<QFont> chosen = chooseFont(ScaledFont(font(), 1.0 / scale));
  if (!chosen) return;
  setFont(ScaledFont(*chosen, scale));
  ComposeLayer();
}

void TSkinForm::NDoTransParent(int tag) {
  Look.alphaBlend = tag != 100;
  Look.alphaBlendValue = OpacityForTag(tag);
  setWindowOpacity(Look.alphaBlend ? Look.alphaBlendValue / 255.0 : 1.0);
  menu_->CheckOpacity(tag);
  appearance_->CheckTranslucency();
}

void TSkinForm::NPinDesktopClick() { SetPinned(!pinned_); }

void TSkinForm::SetPinned(bool on) {
  pinned_ = on;
  menu_->Action(TSkinMenuItem::PinToDesktop)->setChecked(on);
  tavolin::SetStackingLayer(*this, on ? TStackingLayer::Desktop : TStackingLayer::Normal);
  if (WindowConfig) WriteSwitch(*WindowConfig, config_key::kPinToDesktop, on);
}

void TSkinForm::NSnapClick() { SetSnap(!snap_); }

void TSkinForm::SetSnap(bool on) {
  snap_ = on;
  menu_->Action(TSkinMenuItem::Snap)->setChecked(on);
  drag_->adjust = nullptr;
  if (on) {
    drag_->adjust = [this](const QRect& proposed) {
      QScreen* at = screen() ? screen() : QGuiApplication::primaryScreen();
      return KeepOnScreens(at ? SnapToEdges(proposed, at->availableGeometry()) : proposed, WorkAreas());
    };
  }
  if (WindowConfig) WriteSwitch(*WindowConfig, config_key::kSnap, on);
}

void TSkinForm::NThroughClick() {
  through_ = true;
  menu_->Action(TSkinMenuItem::Through)->setChecked(true);
  appearance_->UpdateInputRegion();
  if (WindowConfig) WriteSwitch(*WindowConfig, config_key::kThrough, true);
}

void TSkinForm::ClearThrough() {
  through_ = false;
  menu_->Action(TSkinMenuItem::Through)->setChecked(false);
  appearance_->UpdateInputRegion();
  if (WindowConfig) WriteSwitch(*WindowConfig, config_key::kThrough, false);
}

void TSkinForm::SetDoubleSize(bool on) {
  skinSize_ = on ? TSkinSize::Enlarged : TSkinSize::DevicePixels;
  menu_->Action(TSkinMenuItem::DoubleSize)->setChecked(on);
  if (WindowConfig) WriteSwitch(*WindowConfig, config_key::kDoubleSize, on);
  if (WantedScale() != SkinScale(*this)) RequestReload();
}

qreal TSkinForm::WantedScale() const {
  const QScreen* at = screen();
  return ScaleForScreen(skinSize_, at ? at->devicePixelRatio() : 1.0);
}

void TSkinForm::RequestReload() {
  QMetaObject::invokeMethod(
      this, [this] {
        if (onReloadRequested) onReloadRequested();
      },
      Qt::QueuedConnection);
}

void TSkinForm::RequestClose() {
  QMetaObject::invokeMethod(
      this, [this] {
        if (onCloseRequested) onCloseRequested();
      },
      Qt::QueuedConnection);
}

void TSkinForm::resizeEvent(QResizeEvent* event) {
  FormRgn->resize(size());
  QWidget::resizeEvent(event);
}

void TSkinForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (appearance_->LayerActive()) {
    appearance_->PaintLayer(painter);
  } else if (windowColorSet_) {
    // A translucent window gets no background of its own; its colour is painted here.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), ToQColor(windowColor_));
    // Text areas and web panes take clicks on their whole rectangle, so that much stays
    // in a colour-keyed shape; instead of the key colour they get a backing that is all
    // but clear with a compositing manager (dark without one).
    if (Look.colorKey) {
      for (const QRect& pane : InputPanes()) painter.fillRect(ShownRect(pane, SkinScale(*this)), QColor(0, 0, 0, 1));
    }
  }
  // What a colour key cuts out follows what the window draws (texts typed or set by
  // scripts), and pass-through follows text areas that scripts move.
  if (Look.colorKey || through_) ScheduleShapeUpdate();
}

void TSkinForm::contextMenuEvent(QContextMenuEvent* event) {
  if (through_) return;
  // The opacity may come from the configuration or a script as well as from the menu.
  menu_->CheckOpacity(TagForOpacity(Look.alphaBlend ? Look.alphaBlendValue : 255));
  // Both sizes are the same on a screen without a higher density.
  menu_->Action(TSkinMenuItem::DoubleSize)->setEnabled(screen() && screen()->devicePixelRatio() > 1.0);
  menu_->popup(event->globalPos());
}

void TSkinForm::closeEvent(QCloseEvent* event) {
  // The script still runs inside a call that waits: the window closes when it returns,
  // and no event may start another call before.
  if (ScriptRunning()) {
    HoldScriptEvents();
    closePending_ = true;
    event->ignore();
    return;
  }
  UnloadSkin();
  QWidget::closeEvent(event);
  RequestClose();
}

}  // namespace tavolin
