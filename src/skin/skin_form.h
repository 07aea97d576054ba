#pragma once
// The window of one open skin: holds what the loader builds from the skin file (the
// background control, the element registries, the settings records and the generated
// script), restores and saves its own configuration, runs the skin's script in its
// engine, offers the skin menu and shows it all as a borderless desktop window.

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/setting.h"
#include "app/skin_window.h"
#include "skin/element_list.h"
#include "skin/ex_image.h"
#include "skin/ex_label.h"
#include "skin/ex_memo.h"
#include "skin/ex_timer.h"
#include "skin/ex_web.h"
#include "skin/form_rgn.h"
#include "skin/setting_cipher.h"
#include "skin/setting_data.h"
#include "skin/skin_engine.h"
#include "skin/skin_scale.h"
#include "skin/skin_script.h"
#include "skin/skin_values.h"
#include "skin/window_configuration.h"
#include "script/core/code_page.h"

namespace tavolin {

class TSkinAppearance;
class TSkinInput;
class TSkinMenu;
class TWindowDrag;

// Whole-window drawing switches the `window` element sets.
struct TWindowLook {
  bool layerMode = false;          // per-pixel alpha
  bool alphaBlend = false;         // constant opacity on
  int alphaBlendValue = 255;
  bool colorKey = false;           // colour keying on
  TColor colorKeyValue = kMagenta;
  bool colorKeyGiven = false;      // `transparentcolor` appeared
  std::string colorAlpha;          // the `coloralpha` list as written
  bool hasAlphaSource = false;
  TColor fontColor = 0;
};

// Whether closing the window writes its two stores; tools that only look at a skin
// leave the user's files alone.
enum class TStoreWriting { OnTeardown, Never };
// Whether opening the window reads its two stores, or starts from the skin file alone.
enum class TStoredSettings { Used, Ignored };

class TScreenHome;

class TSkinForm : public QWidget, public TSkinWindow {
  Q_OBJECT
 public:
  // `skinFileName` is the full code-page path; nothing is read until LoadSkin.
  explicit TSkinForm(std::string skinFileName);
  // Runs OnDestroy when the skin has destruction code, then tears the skin down.
  ~TSkinForm() override;

  const std::string& SkinFileName() const override { return skinFileName_; }
  // Opens both stores, builds the window from the skin file, restores the window
  // configuration, creates the engine and runs the script. Throws SkinLoadError,
  // SkinValueError (an unreadable Font.Color) or XmlParseError (a broken store).
  void LoadSkin() override;
  void ShowSkin() override;
  void SetSkinVisible(bool visible) override { setVisible(visible); }
  // The shell's top-most switch; a window pinned to the desktop stays beneath the others.
  void SetStackingLayer(TStackingLayer layer) override {
    if (!pinned_) tavolin::SetStackingLayer(*this, layer);
  }
  void SetSkinMenuEnabled(bool enabled) override;
  bool SkinMenuEnabled() const { return skinMenuEnabled_; }
  // The tray's "マウス透過解除": pass-through off, written as `Through` = "0".
  void ClearThrough() override;
  bool ScriptRunning() const override { return Engine && Engine->Busy(); }
  void HoldScriptEvents() override { eventsHeld_ = true; }
  void SetTrayAvailable(bool available) override;
  // Frees the elements, settings and engine after saving both stores (only those of a
  // skin that loaded: a failed load leaves the user's files as they were); safe to repeat.
  void UnloadSkin();
  void SetStoreWriting(TStoreWriting writing) { storeWriting_ = writing; }
  void SetStoredSettings(TStoredSettings stored) { storedSettings_ = stored; }
  // The code page of the skin's script and texts: the skin file's `codepage`, else the
  // program's. Everything the skin does runs with it current.
  scrivel::CodePage CodePage() const { return codePage_; }
  void SetCodePage(scrivel::CodePage page) { codePage_ = page; }

  // Calls a generated script function with one argument, if the window has an engine.
  void CallScript(std::string_view name, std::string_view argument);
  bool Through() const { return through_; }
  bool PinnedToDesktop() const { return pinned_; }
  bool Snapping() const { return snap_; }
  TWindowDrag& Drag() { return *drag_; }
  TSkinMenu& Menu() { return *menu_; }
  TSkinAppearance& Appearance() { return *appearance_; }
  // Recomposes the per-pixel-alpha image (after a font change or a script's request).
  void ComposeLayer();

  // The menu handlers.
  void N2Click();
  void N5Click();
  void NDoTransParent(int tag);
  void NPinDesktopClick();
  void NSnapClick();
  void NThroughClick();
  // "2倍で表示": enlarged by the screen's device pixel ratio, or one skin pixel per device
  // pixel. A change of the scale builds the window again.
  void SetDoubleSize(bool on);
  TSkinSize SkinSize() const { return skinSize_; }

  // The window font's colour, which text controls without a colour of their own follow.
  void SetFontColor(TColor colour);
  // The window's colour, shown where the background leaves it uncovered.
  void SetWindowColor(TColor colour);
  TColor WindowColor() const { return windowColor_; }
  // Cuts what the look leaves transparent out of the window.
  void UpdateShape();

  // Built by the loader.
  TFormRgn* FormRgn;
  TLabelList Labels;
  TExImageList Images;
  TExTimerList Timers;
  TExMemoList Memos;
  TExWebList WebBrowsers;
  TSettingList Settings;
  TSkinScript Script;
  TWindowLook Look;
  std::unique_ptr<TSetting> WindowConfig;
  std::unique_ptr<TSetting> DataConfig;
  std::unique_ptr<TSkinEngine> Engine;
  // Turns a stored enciphered setting value back into its text and back (the settings cipher).
  std::function<std::string(const std::string&)> DecipherSetting;
  std::function<std::string(const std::string&)> EncipherSetting;
  // Sets both from one cipher; a new window uses the default pass phrase until the shell
  // gives the configured one, so marked values are never stored in the clear.
  void UseSettingCipher(std::shared_ptr<const TSettingCipher> cipher);
  // The settings dialog of "一般"; chooses the font of "フォント" (nothing when cancelled).
  std::function<void()> onSettingsRequested;
  std::function<std::optional<QFont>(const QFont&)> chooseFont;
  // Tells the user about the skin (UTF-8 text); a message box unless replaced.
  std::function<void(const QString&)> showMessage;
  // Kept for the configuration only: fonts here have no character set.
  int FontCharset = kDefaultFontCharset;
  bool TransparencyMenuEnabled = true;  // the window menu's "透明度"
  bool GeneralMenuEnabled = false;      // the window menu's "一般"

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // The platform's close command: tears down without OnDestroy, then the window goes; while
  // a script call runs, the shell destroys the window once it has returned.
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenu();
  void RestoreWindowConfig();
  void SaveWindowConfig();
  void SaveSettingValues();
  void StartScript();
  // `heading`, then where in the skin file the engine's report points and the report.
  QString ScriptProblem(const char* heading, const std::string& report) const;
  void GuardScript(const std::function<void()>& work);
  void SetPinned(bool on);
  void SetSnap(bool on);
  // The shell destroys the window; never while one of its own handlers runs.
  void RequestClose();
  void RequestReload();
  // The scale of the switch on the window's screen.
  qreal WantedScale() const;
  QImage DrawnImage();
  // The rectangles of the visible text areas and web panes, in skin pixels.
  QRegion InputPanes() const;
  // Turns off smoothed text on a colour-keyed window, also for fonts set since.
  void KeepKeyedTextSharp();
  void ScheduleShapeUpdate();

  std::string skinFileName_;
  TColor windowColor_ = 0;
  bool windowColorSet_ = false;
  bool shaping_ = false;
  bool shapePending_ = false;
  bool skinMenuEnabled_ = true;
  // A close that arrived while a script call waited; carried out when the call returns.
  bool closePending_ = false;
  bool through_ = false;
  bool pinned_ = false;
  bool snap_ = false;
  TSkinSize skinSize_ = TSkinSize::Enlarged;
  TStoreWriting storeWriting_ = TStoreWriting::OnTeardown;
  bool loaded_ = false;
  bool eventsHeld_ = false;
  TStoredSettings storedSettings_ = TStoredSettings::Used;
  scrivel::CodePage codePage_ = scrivel::codepage::current();
  TSkinMenu* menu_;
  QAction* shellItem_ = nullptr;  // the shell's menu, while there is no tray
  TWindowDrag* drag_;
  TSkinInput* input_;
  TScreenHome* screenHome_;
  std::unique_ptr<TSkinAppearance> appearance_;
};

// `<skin path without extension><suffix>`: where a skin's stores live.
std::string SkinCompanionPath(const std::string& skinFileName, const std::string& suffix);

}  // namespace tavolin
