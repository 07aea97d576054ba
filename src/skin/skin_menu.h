#pragma once

#include <QMenu>

#include <array>
#include <functional>
#include <string_view>

namespace tavolin {

enum class TSkinMenuItem {
  Close, Skin, Settings, General, Font, Transparency, PinToDesktop, Snap, Through, DoubleSize, Log, Exit
};

// The captions of the skin window menu (UTF-8), in one place.
struct TSkinMenuCaption {
  TSkinMenuItem item;
  const char* name;  // the object name of the item
  std::string_view caption;
};
inline constexpr std::array<TSkinMenuCaption, 12> kSkinMenuCaptions{{
    {TSkinMenuItem::Close, "N2", QT_TRANSLATE_NOOP("Tavolin", "閉じる")},
    {TSkinMenuItem::Skin, "NSkin", QT_TRANSLATE_NOOP("Tavolin", "スキン")},
    {TSkinMenuItem::Settings, "N3", QT_TRANSLATE_NOOP("Tavolin", "スキンの設定")},
    {TSkinMenuItem::General, "NSetting", QT_TRANSLATE_NOOP("Tavolin", "一般")},
    {TSkinMenuItem::Font, "N5", QT_TRANSLATE_NOOP("Tavolin", "フォント")},
    {TSkinMenuItem::Transparency, "NTrans", QT_TRANSLATE_NOOP("Tavolin", "透明度")},
    {TSkinMenuItem::PinToDesktop, "NPinDesktop", QT_TRANSLATE_NOOP("Tavolin", "デスクトップに貼付")},
    {TSkinMenuItem::Snap, "NSnap", QT_TRANSLATE_NOOP("Tavolin", "画面端に張り付く")},
    {TSkinMenuItem::Through, "NThrough", QT_TRANSLATE_NOOP("Tavolin", "マウスイベントの透過")},
    {TSkinMenuItem::DoubleSize, "NDoubleSize", QT_TRANSLATE_NOOP("Tavolin", "2倍で表示")},
    {TSkinMenuItem::Log, "NLog", QT_TRANSLATE_NOOP("Tavolin", "ログ")},
    {TSkinMenuItem::Exit, "N1", QT_TRANSLATE_NOOP("Tavolin", "終了")},
}};

// The opacity items carry tags 10, 20, ... 100 (their percentage).
inline constexpr int kOpacitySteps = 10;
// The constant opacity of a "透明度" item: tag × 255 / 100, the fraction dropped.
constexpr int OpacityForTag(int tag) { return tag * 255 / 100; }
// The tag of the item nearest to a constant opacity (0 to 255).
constexpr int TagForOpacity(int opacity) {
  const int step = (opacity * kOpacitySteps + 127) / 255;
  return (step < 1 ? 1 : step > kOpacitySteps ? kOpacitySteps : step) * 10;
}

// The context menu of a skin window. It knows only its items; the window connects
// the handlers and keeps the check marks in step with its state.
class TSkinMenu : public QMenu {
 public:
  explicit TSkinMenu(QWidget* parent);

  QAction* Action(TSkinMenuItem item) const;
  // The "透明度" item with this tag (10 ... 100).
  QAction* OpacityAction(int tag) const;
  // Checks the item with this tag and unchecks the other nine; 0 unchecks all.
  void CheckOpacity(int tag);
  QMenu* SkinListMenu() const { return skinList_; }

  std::function<void()> onClose, onGeneral, onFont, onThrough, onLog, onExit;
  std::function<void(int tag)> onOpacity;
  std::function<void(bool checked)> onPinToDesktop, onSnap, onDoubleSize;
  // Fills the "スキン" sub-menu each time it opens.
  std::function<void(QMenu& skins)> onSkinListShown;

 private:
  QAction* AddItem(QMenu& menu, TSkinMenuItem item);
  QMenu* AddSubMenu(QMenu& menu, TSkinMenuItem item);

  std::array<QAction*, kSkinMenuCaptions.size()> actions_{};
  std::array<QAction*, kOpacitySteps> opacity_{};
  QMenu* skinList_ = nullptr;
};

}  // namespace tavolin
