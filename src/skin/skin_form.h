#pragma once
// The window of one open skin: holds what the loader builds from the skin file (the
// background control, the element registries, the settings records and the generated
// script) and shows it as a borderless desktop window.

#include <QWidget>

#include <memory>
#include <string>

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
#include "skin/skin_script.h"
#include "skin/skin_values.h"

namespace tavolin {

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

class TSkinForm : public QWidget, public TSkinWindow {
  Q_OBJECT
 public:
  // `skinFileName` is the full code-page path; nothing is read until LoadSkin.
  explicit TSkinForm(std::string skinFileName);
  ~TSkinForm() override;

  const std::string& SkinFileName() const override { return skinFileName_; }
  // Opens the setting values store and builds the window from the skin file. Throws
  // SkinLoadError (or XmlParseError for a broken store).
  void LoadSkin() override;
  void ShowSkin() override;
  void SetSkinVisible(bool visible) override { setVisible(visible); }
  void SetStackingLayer(TStackingLayer layer) override { tavolin::SetStackingLayer(*this, layer); }
  void SetSkinMenuEnabled(bool enabled) override { skinMenuEnabled_ = enabled; }
  bool SkinMenuEnabled() const { return skinMenuEnabled_; }
  // Pass-through arrives with the window configuration; until then it is never on.
  void ClearThrough() override {}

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
  std::unique_ptr<TSetting> DataConfig;
  // Deciphers the setting values marked for it; the shell gives the configured one.
  std::shared_ptr<const TSettingCipher> SettingCipher;
  bool TransparencyMenuEnabled = true;  // the window menu's "透明度"
  bool GeneralMenuEnabled = false;      // the window menu's "一般"

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  std::string skinFileName_;
  TColor windowColor_ = 0;
  bool skinMenuEnabled_ = true;
};

// `<skin path without extension><suffix>`: where a skin's stores live.
std::string SkinCompanionPath(const std::string& skinFileName, const std::string& suffix);

}  // namespace tavolin
