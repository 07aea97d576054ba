#include "app/main_form.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/about_form.h"
#include "app/error_mark.h"
#include "app/log_book.h"
#include "app/log_window.h"
#include "app/menu_captions.h"
#include "app/notice_box.h"
#include "app/relative_path.h"
#include "app/skin_check.h"
#include "app/skin_watcher.h"
#include "platform/desktop_window.h"
#include "skin/picture_file.h"
#include "skin/qt_text.h"
#include "skin/skin_form.h"
#include "skin/setting_cipher.h"
#include "skin/script_watchdog.h"
#include "skin/skin_loader.h"
#include "skin/skin_settings.h"
#include "skin/ui_text.h"

namespace tavolin {

namespace {

QString caption(const char* text) { return UiText(text); }

// How often a deferred close or exit looks again whether the scripts have returned.
constexpr int kScriptWaitMs = 20;

// The seconds of the configuration's ScriptTimeLimit; anything but a positive number
// keeps the default.
std::chrono::milliseconds configuredTimeLimit(const TSetting& store) {
  const std::string text = store.ReadValue("ScriptTimeLimit");
  char* end = nullptr;
  const long seconds = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || seconds <= 0 || seconds > 24 * 3600) return kDefaultScriptTimeLimit;
  return std::chrono::seconds(seconds);
}

// A dialog's own event loop runs (the font dialog of a skin's menu, a script's dialog just
// ended): the code that opened it is still on the stack and returns into its window once
// the loop ends, so no window is destroyed before.
bool insideNestedLoop() { return QThread::currentThread()->loopLevel() > 1; }

// Counts FormCreate and OpenSkin on the stack: the exit waits until they are done.
class OpeningScope {
 public:
  explicit OpeningScope(int& depth) : depth_(depth) { ++depth_; }
  ~OpeningScope() { --depth_; }
  OpeningScope(const OpeningScope&) = delete;
  OpeningScope& operator=(const OpeningScope&) = delete;

 private:
  int& depth_;
};

void endModalDialogs() {
  // A dialog that refuses to go would keep this loop spinning: a bounded number of rounds.
  for (int rounds = 0; rounds < 64; ++rounds) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }
}

// A blue card with a "T": the program has no picture files of its own.
QIcon applicationIcon() {
  QPixmap icon(32, 32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x2E, 0x6B, 0xB8));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
  QFont font = painter.font();
  font.setPixelSize(22);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(icon.rect(), Qt::AlignCenter, QStringLiteral("T"));
  painter.end();
  return QIcon(icon);
}

// What the loader ignores in the skin goes to the log, for its author.
void LogSkinWarnings(const std::string& path) {
  const std::string file = scrivel::codepage::toUtf8(path);
  for (const TCheckFinding& finding : CheckSkin(file, CheckDepth::FileOnly)) {
    if (finding.severity == CheckSeverity::Warning) {
      TLogBook::Instance().Add(path, LogLevel::Warning, FormatFinding(file, finding));
    }
  }
}

}  // namespace

TShellServices DesktopShellServices() {
  TShellServices services;
  services.createWindow = [](const std::string& path) { return std::make_unique<TSkinForm>(path); };
  services.showError = [](const std::string& message) {
    // Tavolin's own notices come as their Japanese source text: shown in the user's language.
    ShowNoticeBox(QMessageBox::Warning, UiText(message.c_str()));
  };
  services.showAbout = [] { TAboutForm().exec(); };
  services.quit = [] { QCoreApplication::quit(); };
  services.fileExists = [](const std::string& path) { return FileExists(path); };
  services.trayAvailable = [] { return platform::IsTrayAvailable(); };
  services.endDialogs = endModalDialogs;
  return services;
}

TMainForm::TMainForm(TBaseDirectory base, TShellServices services)
    : base_(std::move(base)), services_(std::move(services)) {
  QGuiApplication::setWindowIcon(applicationIcon());
  BuildTrayMenu();
  SetApplicationSkinList(&skinList_);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !exited_) {
    actExitExecute();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

TMainForm::~TMainForm() {
  TAboutForm::SetLanguageStore(nullptr);
  if (topMostHandler_) disconnect(topMostHandler_);
  if (!exited_) SaveConfiguration();
  skinList_.Clear();
  SetApplicationSkinList(nullptr);
}

void TMainForm::SaveConfiguration() {
  if (!appConfig_) return;
  try {
    QDir().mkpath(QFileInfo(ToQt(base_.configFile)).absolutePath());
    appConfig_->Save();
  } catch (const std::exception& error) {
    std::cerr << "tavolin: the configuration could not be saved: " << error.what() << "\n";
  }
}

void TMainForm::BuildTrayMenu() {
  skinMenu_ = trayMenu_.addMenu(caption(captions::kSkin));
  skinMenu_->addAction(QString())->setVisible(false);  // keeps the entry a sub-menu
  connect(skinMenu_, &QMenu::aboutToShow, this, [this] { actSkinExecute(*skinMenu_); });
  trayMenu_.addSeparator();
  topMostItem_ = trayMenu_.addAction(caption(captions::kTopMost));
  topMostItem_->setCheckable(true);
  // The click itself toggles the check; NTopMostClick toggles it again, so undo Qt's.
  connect(topMostItem_, &QAction::triggered, this, [this] {
    topMostItem_->setChecked(!topMostItem_->isChecked());
    NTopMostClick();
  });
  connect(trayMenu_.addAction(caption(captions::kNoThrough)), &QAction::triggered, this, &TMainForm::NNoThroughClick);
  if (services_.autostartEnabled && services_.setAutostart) {
    autostartItem_ = trayMenu_.addAction(caption(captions::kAutostart));
    autostartItem_->setCheckable(true);
    // The entry on disk is the state: the user may also remove it in the session settings.
    connect(&trayMenu_, &QMenu::aboutToShow, this, [this] { autostartItem_->setChecked(services_.autostartEnabled()); });
    connect(autostartItem_, &QAction::triggered, this, &TMainForm::NAutostartClick);
  }
  trayMenu_.addSeparator();
  connect(trayMenu_.addAction(caption(captions::kLog)), &QAction::triggered, this, [] { TLogWindow::ShowShared(); });
  autoReloadItem_ = trayMenu_.addAction(caption(captions::kAutoReload));
  autoReloadItem_->setCheckable(true);
  connect(autoReloadItem_, &QAction::triggered, this, &TMainForm::NAutoReloadClick);
  trayMenu_.addSeparator();
  connect(trayMenu_.addAction(caption(captions::kAbout)), &QAction::triggered, this, &TMainForm::NAboutClick);
  connect(trayMenu_.addAction(caption(captions::kExit)), &QAction::triggered, this, &TMainForm::actExitExecute);
}

void TMainForm::ShowTrayIcon() {
  if (!services_.trayAvailable()) {
    std::cerr << "tavolin: no system tray is available; right-click a skin window for the menu\n";
  }
  // Shown also without a tray: Qt docks it when a tray host starts later, and the skin
  // windows then hand the shell's menu over to it.
  platform::OnTrayChanged(*this, [this] {
    const bool available = services_.trayAvailable();
    for (std::size_t i = 0; i < skinList_.size(); ++i) skinList_[i].SetTrayAvailable(available);
  });
  trayIcon_ = new QSystemTrayIcon(applicationIcon(), this);
  trayIcon_->setToolTip(caption(captions::kApplicationTitle));
  trayIcon_->setContextMenu(&trayMenu_);
  connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Trigger) TrayIconClick();
  });
  trayIcon_->show();
}

void TMainForm::FormCreate() {
  OpeningScope opening(opening_);
  bool firstStart = !services_.fileExists(base_.configFile);
  appConfig_ = std::make_unique<TAppConfig>(scrivel::codepage::toUtf8(base_.configFile));
  SetScriptTimeLimit(configuredTimeLimit(appConfig_->Store()));
  TAboutForm::SetLanguageStore(&appConfig_->Store());
  ShowTrayIcon();
  autoReloadItem_->setChecked(authorMode_ || appConfig_->AutoReload());
  SkinItem().setEnabled(false);
  // A skin not opened because the program is leaving stays recorded for the next start.
  for (const std::string& value : appConfig_->StoredWindows()) {
    if (leaving_) {
      notOpened_.push_back(value);
    } else {
      OpenSkin(StoredSkinPath(base_.base, value, services_.fileExists));
    }
  }
  bool unreachable = skinList_.size() == 0 && !services_.trayAvailable();
  if ((firstStart || unreachable) && services_.fileExists(base_.base + kFirstSkin)) {
    if (leaving_) {
      notOpened_.push_back(kFirstSkin);
    } else {
      OpenSkin(base_.base + kFirstSkin);
    }
  }
  if (leaving_) return;
  ALLSkinMenuVisible(true);
  if (appConfig_->TopMost()) NTopMostClick();
}

void TMainForm::Attach(TSkinWindow& window) {
  window.onMenuRequested = [this](QPoint at) { trayMenu_.popup(at); };
  window.onCloseRequested = [this, &window] { CloseSkin(&window); };
  window.onSkinListShown = [this](QMenu& skins) { actSkinExecute(skins); };
  // Queued: the reload destroys the window, and with it this handler and its copy of the path.
  window.onReloadRequested = [this, path = window.SkinFileName()] {
    QMetaObject::invokeMethod(this, [this, path] { ReloadSkin(path); }, Qt::QueuedConnection);
  };
  // Queued: the request comes from the window's own menu, which the exit destroys.
  window.onExitRequested = [this] { QMetaObject::invokeMethod(this, &TMainForm::actExitExecute, Qt::QueuedConnection); };
  if (auto* form = dynamic_cast<TSkinForm*>(&window)) {
    new TErrorMark(*form, form->SkinFileName());
    AttachSkinSettings(*form, appConfig_ ? SettingPassPhrase(appConfig_->Store()) : std::string(kDefaultSettingPassPhrase));
  }
}

void TMainForm::OpenSkin(const std::string& path, std::optional<std::size_t> position) {
  if (leaving_) return;
  OpeningScope opening(opening_);
  ALLSkinMenuVisible(false);
  TSkinWindow& window = skinList_.Add(services_.createWindow(path), position);
  Attach(window);
  try {
    window.LoadSkin();
    window.ShowSkin();
    LogSkinWarnings(path);
    WatchSkin(window);
  } catch (const std::exception& error) {
    const std::string detail = ErrorTextUtf8(error);
    std::cerr << "tavolin: " << detail << "\n";
    TLogBook::Instance().Add(path, LogLevel::Error, detail);
    skinList_.Remove(&window);
    services_.showError(std::string(captions::kBrokenSkin) + "\n\n" + detail);
  }
  ALLSkinMenuVisible(true);
}

void TMainForm::OpenSkinFiles(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    const std::string skin = scrivel::codepage::fromUtf8(path);
    if (!skinList_.FindBySkinFile(skin)) OpenSkin(skin);
  }
}

void TMainForm::ReloadSkin(const std::string& path) {
  TSkinWindow* old = leaving_ ? nullptr : skinList_.FindBySkinFile(path);
  if (!old) return;
  if (old->ScriptRunning() || insideNestedLoop()) {
    QTimer::singleShot(kScriptWaitMs, this, [this, path] { ReloadSkin(path); });
    return;
  }
  bool broken = false;
  for (const TCheckFinding& finding : CheckSkin(scrivel::codepage::toUtf8(path))) {
    if (finding.severity != CheckSeverity::Error) continue;
    broken = true;
    TLogBook::Instance().Add(path, LogLevel::Error, FormatFinding(scrivel::codepage::toUtf8(path), finding));
  }
  if (broken) return;  // the running version stays
  const std::size_t position = skinList_.IndexOf(old);
  // Its teardown runs the skin's ondestroy and saves its stores, which the new version
  // then reads: position, settings and stored values carry over.
  skinList_.Remove(old);
  OpenSkin(path, position);
}

void TMainForm::NAutoReloadClick(bool checked) {
  appConfig_->SetAutoReload(checked);
  for (std::size_t i = 0; i < skinList_.size(); ++i) WatchSkin(skinList_[i]);
}

void TMainForm::WatchSkin(TSkinWindow& window) {
  auto* form = dynamic_cast<TSkinForm*>(&window);
  if (!form) return;
  delete form->findChild<TSkinWatcher*>(QString(), Qt::FindDirectChildrenOnly);
  if (!autoReloadItem_->isChecked()) return;
  std::vector<std::string> pictures;
  if (!form->FormRgn->BackgroundPath().empty()) pictures.push_back(scrivel::codepage::toUtf8(form->FormRgn->BackgroundPath()));
  for (const auto& image : form->Images) pictures.push_back(scrivel::codepage::toUtf8(image->PicturePath()));
  auto* watcher = new TSkinWatcher(scrivel::codepage::toUtf8(form->SkinFileName()), pictures, form);
  const std::string path = form->SkinFileName();
  // Queued: the reload destroys the window that owns the watcher.
  connect(watcher, &TSkinWatcher::changed, this, [this, path] { ReloadSkin(path); }, Qt::QueuedConnection);
}

void TMainForm::ALLSkinMenuVisible(bool enabled) {
  SkinItem().setEnabled(enabled);
  for (std::size_t i = 0; i < skinList_.size(); ++i) skinList_[i].SetSkinMenuEnabled(enabled);
}

void TMainForm::actSkinExecute(QMenu& target) {
  const QList<QAction*> items = target.actions();
  for (qsizetype i = items.size() - 1; i >= 1; --i) {
    target.removeAction(items[i]);
    items[i]->deleteLater();
  }
  for (const TSkinMenuEntry& entry : SkinMenuEntries(FindSkinFiles(base_.SkinFolder()), skinList_.SkinFileNames())) {
    QAction* item = target.addAction(ToQt(entry.file.caption));
    item->setStatusTip(ToQt(entry.file.path));
    item->setToolTip(ToQt(entry.file.path));
    item->setCheckable(entry.openIndex >= 0);
    item->setChecked(entry.openIndex >= 0);
    connect(item, &QAction::triggered, this, [this, entry] { actSelectSkinExecute(entry); });
  }
}

void TMainForm::actSelectSkinExecute(const TSkinMenuEntry& entry) {
  if (entry.openIndex >= 0 && static_cast<std::size_t>(entry.openIndex) < skinList_.size()) {
    // The item may sit in the closing window's own menu, which must outlive this click.
    TSkinWindow* window = &skinList_[static_cast<std::size_t>(entry.openIndex)];
    QMetaObject::invokeMethod(this, [this, window] { CloseSkin(window); }, Qt::QueuedConnection);
  } else {
    OpenSkin(entry.file.path);
  }
}

void TMainForm::TrayIconClick() {
  skinsShown_ = !skinsShown_;
  for (std::size_t i = 0; i < skinList_.size(); ++i) skinList_[i].SetSkinVisible(skinsShown_);
}

void TMainForm::NAutostartClick() {
  try {
    services_.setAutostart(!services_.autostartEnabled());
  } catch (const std::exception& error) {
    services_.showError(scrivel::codepage::fromUtf8(error.what()));
  }
  autostartItem_->setChecked(services_.autostartEnabled());
}

void TMainForm::NTopMostClick() {
  topMostItem_->setChecked(!topMostItem_->isChecked());
  appConfig_->SetTopMost(topMostItem_->isChecked());
  SetTopMost(topMostItem_->isChecked());
}

void TMainForm::SetTopMost(bool on) {
  if (topMostHandler_) disconnect(topMostHandler_);
  if (on) {
    topMostHandler_ = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
      if (state != Qt::ApplicationActive) RestoreTopMost();
    });
    RestoreTopMost();
    return;
  }
  for (std::size_t i = 0; i < skinList_.size(); ++i) skinList_[i].SetStackingLayer(TStackingLayer::Normal);
}

void TMainForm::RestoreTopMost() {
  for (std::size_t i = 0; i < skinList_.size(); ++i) skinList_[i].SetStackingLayer(TStackingLayer::TopMost);
}

void TMainForm::NNoThroughClick() {
  for (std::size_t i = 0; i < skinList_.size(); ++i) skinList_[i].ClearThrough();
}

void TMainForm::NAboutClick() { services_.showAbout(); }

void TMainForm::CloseSkin(TSkinWindow* window) {
  if (!skinList_.Contains(window)) return;
  window->HoldScriptEvents();
  if (window->ScriptRunning() || insideNestedLoop()) {
    QTimer::singleShot(kScriptWaitMs, this, [this, window] { CloseSkin(window); });
    return;
  }
  skinList_.Remove(window);
}

void TMainForm::actExitExecute() {
  // A second request (another signal while a skin's OnDestroy shows a dialog) only ends
  // the dialogs again.
  if (services_.endDialogs) services_.endDialogs();
  if (leaving_) return;
  leaving_ = true;
  SetScriptAbortRequested(true);
  FinishExit();
}

void TMainForm::FinishExit() {
  if (opening_ > 0 || skinList_.AnyScriptRunning() || insideNestedLoop()) {
    QTimer::singleShot(kScriptWaitMs, this, &TMainForm::FinishExit);
    return;
  }
  SetScriptAbortRequested(false);
  if (appConfig_) {
    std::vector<std::string> relative;
    for (const std::string& path : skinList_.SkinFileNames()) relative.push_back(RelativeSkinPath(base_.base, path));
    relative.insert(relative.end(), notOpened_.begin(), notOpened_.end());
    appConfig_->RecordWindows(relative);
  }
  skinList_.Clear();
  SaveConfiguration();
  exited_ = true;
  services_.quit();
}

}  // namespace tavolin
