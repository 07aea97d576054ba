/*
 * Builds the skin menu without showing it and checks its captions, its callbacks and the mark on
 * the opacity items. Actions are looked up by TSkinMenuItem or by opacity percentage and fired
 * with trigger(), which reaches the handler members assigned beforehand. The last two tests pin
 * the conversion between a percentage tag and an opacity of 0 to 255 in both directions.
 */
#include "skin/skin_menu.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

namespace tavolin {
namespace {

// Separators come out as "-", so the expected lists pin where the dividing lines stand as well as
// the order of the items.
QStringList Captions(const QMenu& menu) {
  QStringList captions;
  for (const QAction* action : menu.actions()) captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return captions;
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(TSkinMenu, HasTheItemsInOrder) {
  TSkinMenu menu(nullptr);
  EXPECT_EQ(Captions(menu), (QStringList{U("閉じる"), "-", U("スキン"), U("スキンの設定"), "-", U("ログ"), U("終了")}));
  EXPECT_EQ(Captions(*menu.Action(TSkinMenuItem::Settings)->menu()),
            (QStringList{U("一般"), U("フォント"), U("透明度"), U("デスクトップに貼付"), U("画面端に張り付く"),
                         U("マウスイベントの透過"), U("2倍で表示")}));
  QStringList steps;
  for (int tag = 10; tag <= 100; tag += 10) steps << QStringLiteral("%1%").arg(tag);
  EXPECT_EQ(Captions(*menu.Action(TSkinMenuItem::Transparency)->menu()), steps);
  EXPECT_FALSE(menu.Action(TSkinMenuItem::General)->isEnabled());
  EXPECT_EQ(menu.Action(TSkinMenuItem::PinToDesktop)->objectName(), QStringLiteral("NPinDesktop"));
}

TEST(TSkinMenu, ItemsCallTheirHandlers) {
  TSkinMenu menu(nullptr);
  // The handlers append to one shared list, so the final comparison checks the order of the calls
  // along with their arguments.
  std::vector<std::string> calls;
  menu.onClose = [&] { calls.push_back("close"); };
  menu.onOpacity = [&](int tag) { calls.push_back("opacity " + std::to_string(tag)); };
  menu.onPinToDesktop = [&](bool on) { calls.push_back(on ? "pin on" : "pin off"); };
  menu.onThrough = [&] { calls.push_back("through"); };
  menu.onDoubleSize = [&](bool on) { calls.push_back(on ? "double on" : "double off"); };
  menu.onLog = [&] { calls.push_back("log"); };
  menu.Action(TSkinMenuItem::Close)->trigger();
  menu.Action(TSkinMenuItem::Log)->trigger();
  menu.OpacityAction(50)->trigger();
  // Two triggers in a row flip the checkable item, so its handler hears true and then false.
  menu.Action(TSkinMenuItem::PinToDesktop)->trigger();
  menu.Action(TSkinMenuItem::PinToDesktop)->trigger();
  menu.Action(TSkinMenuItem::Through)->trigger();
  menu.Action(TSkinMenuItem::DoubleSize)->trigger();
  menu.Action(TSkinMenuItem::Font)->trigger();  // no handler set: nothing happens
  EXPECT_EQ(calls, (std::vector<std::string>{"close", "log", "opacity 50", "pin on", "pin off", "through",
                                               "double on"}));
}

TEST(TSkinMenu, OneOpacityItemIsChecked) {
  TSkinMenu menu(nullptr);
  menu.CheckOpacity(30);
  menu.CheckOpacity(70);
  for (int tag = 10; tag <= 100; tag += 10) EXPECT_EQ(menu.OpacityAction(tag)->isChecked(), tag == 70) << tag;
  // No item has tag 0, so this call must clear the mark left on 70 instead of keeping the last
  // choice.
  menu.CheckOpacity(0);
  for (int tag = 10; tag <= 100; tag += 10) EXPECT_FALSE(menu.OpacityAction(tag)->isChecked()) << tag;
}

TEST(TagForOpacity, FindsTheNearestItem) {
  // 128 is no step itself: tag 50 gives 127 and tag 60 gives 153, so 50 is nearest. 200 lies 4
  // from the 204 of tag 80 but 22 from the 178 of tag 70. Below the lowest step, 25, the answer
  // stays at tag 10.
  const std::pair<int, int> expected[] = {{255, 100}, {OpacityForTag(30), 30}, {128, 50}, {200, 80}, {0, 10}, {12, 10}};
  for (const auto& [opacity, tag] : expected) EXPECT_EQ(TagForOpacity(opacity), tag) << opacity;
}

TEST(OpacityForTag, DropsTheFraction) {
  // 255 * tag / 100 is cut, not rounded: tag 30 gives 76.5 and so 76, tag 50 gives 127.5 and so
  // 127.
  const std::vector<std::pair<int, int>> expected{{10, 25},  {20, 51},  {30, 76},  {40, 102}, {50, 127},
                                                  {60, 153}, {70, 178}, {80, 204}, {90, 229}, {100, 255}};
  for (const auto& [tag, opacity] : expected) EXPECT_EQ(OpacityForTag(tag), opacity) << tag;
}

}  // namespace
}  // namespace tavolin
