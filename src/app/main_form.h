#pragma once
// The application shell: the tray icon and its menu, the skin list, the open skin
// windows and the application configuration. It has no window of its own on screen.

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/base_directory.h"
#include "app/skin_catalog.h"
#include "app/skin_list.h"

namespace tavolin {

// What the shell does outside itself, replaceable in tests.
struct TShellServices {
  std::function<std::unique_ptr<TSkinWindow>(const std::string& skinFileName)> createWindow;
  // Tells the user of a problem (UTF-8 text) without waiting for an answer.
  std::function<void(const std::string& message)> showError;
  std::function<void()> showAbout;
  std::function<void()> quit;
  std::function<bool(const std::string& path)> fileExists;
  std::function<bool()> trayAvailable;
  // Ends every modal dialog that is open (the program is leaving); may be empty.
  std::function<void()> endDialogs;
  // The autostart entry; without these the tray menu offers no autostart switch.
  std::function<bool()> autostartEnabled;
  std::function<void(bool on)> setAutostart;  // throws naming the file when it fails
};

// The standard services: TSkinForm windows, Qt message boxes, the about box.
TShellServices DesktopShellServices();

class TMainForm : public QObject {
  Q_OBJECT
 public:
  // The first sample skin, opened when there is no configuration yet, and when there is
  // no tray and nothing else to open (its window then carries the menu).
  static constexpr const char* kFirstSkin = "skin/welcome/welcome.xml";

  TMainForm(TBaseDirectory base, TShellServices services);
  // Saves the configuration unless the exit did, then destroys the skin windows still open.
  ~TMainForm() override;

  // Reads the configuration and reopens the skins recorded in it. Throws XmlParseError
  // for a broken configuration file.
  void FormCreate();
  // Opens skin files named on a command line (UTF-8 paths) that are not open yet.
  void OpenSkinFiles(const std::vector<std::string>& paths);
  // Opens a skin and appends it to the skin list, or puts it at `position` in the list.
  void OpenSkin(const std::string& path, std::optional<std::size_t> position = std::nullopt);
  // Closes the skin and opens its new version in its place, when the new version passes
  // the checks; otherwise the old one stays and the log says why.
  void ReloadSkin(const std::string& path);
  // Reloading follows the "自動再読み込み" switch, which is on from the start while
  // skin authors run Tavolin with --log.
  void SetAuthorMode(bool on) { authorMode_ = on; }
  void NAutoReloadClick(bool checked);
  void ALLSkinMenuVisible(bool enabled);
  // Fills `target` with the skin files, checking the open ones.
  void actSkinExecute(QMenu& target);
  void actSelectSkinExecute(const TSkinMenuEntry& entry);
  void TrayIconClick();
  void NTopMostClick();
  void SetTopMost(bool on);
  void RestoreTopMost();
  void NNoThroughClick();
  // The tray's "ログイン時に起動": writes or removes the autostart entry.
  void NAutostartClick();
  void NAboutClick();
  // Ends the dialogs, stops running scripts and, once every script call has returned and
  // no skin is opening, records the open skins, tears each one down in list order
  // (OnDestroy, its stores), saves the configuration and quits.
  void actExitExecute();
  // The exit has finished (the event loop need not run any more).
  bool Exited() const { return exited_; }
  // Destroys the window, once its running script call has returned.
  void CloseSkin(TSkinWindow* window);

  TFormList& SkinList() { return skinList_; }
  TAppConfig& AppConfig() { return *appConfig_; }
  QMenu& TrayMenu() { return trayMenu_; }
  QAction& SkinItem() { return *skinMenu_->menuAction(); }
  QAction& TopMostItem() { return *topMostItem_; }
  QAction* AutostartItem() { return autostartItem_; }
  QAction& AutoReloadItem() { return *autoReloadItem_; }

 protected:
  // A quit the platform asks for (the session manager at log-out) takes the exit's way:
  // Qt's own would close the skin windows without their teardown.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildTrayMenu();
  void ShowTrayIcon();
  void Attach(TSkinWindow& window);
  void FinishExit();
  void SaveConfiguration();
  // Adds or removes the file watcher of each open skin as the switch says.
  void WatchSkin(TSkinWindow& window);

  TBaseDirectory base_;
  TShellServices services_;
  TFormList skinList_;
  std::unique_ptr<TAppConfig> appConfig_;
  QMenu trayMenu_;
  QMenu* skinMenu_ = nullptr;
  QAction* topMostItem_ = nullptr;
  QAction* autostartItem_ = nullptr;
  QAction* autoReloadItem_ = nullptr;
  bool authorMode_ = false;
  QPointer<QSystemTrayIcon> trayIcon_;
  QMetaObject::Connection topMostHandler_;
  bool skinsShown_ = true;
  int opening_ = 0;  // FormCreate or OpenSkin on the stack
  bool leaving_ = false;
  std::vector<std::string> notOpened_;  // stored skins the start-up left for the exit
  bool exited_ = false;
};

}  // namespace tavolin
