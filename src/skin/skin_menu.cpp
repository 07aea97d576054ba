/*
 * Builds a skin window's context menu in the constructor and turns each chosen entry into a call
 * of the matching handler. AddItem and AddSubMenu file every captioned entry in actions_ under its
 * enum value, so Action() finds an entry only once it has been added. The lambdas read the
 * handlers when a signal fires, so the window may set or replace them after construction.
 */
#include "skin/skin_menu.h"

#include <string>
#include <utility>

#include "skin/ui_text.h"

namespace tavolin {
namespace {

// Lookups use the item's value as an index and never search, so a row out of place would give an
// entry another one's caption and object name.
constexpr bool CaptionsFollowTheItemOrder() {
  for (std::size_t i = 0; i < kSkinMenuCaptions.size(); ++i) {
    if (static_cast<std::size_t>(kSkinMenuCaptions[i].item) != i) return false;
  }
  return true;
}
static_assert(CaptionsFollowTheItemOrder(), "kSkinMenuCaptions is indexed by TSkinMenuItem");

QString Caption(TSkinMenuItem item) {
  const TSkinMenuCaption& entry = kSkinMenuCaptions[static_cast<std::size_t>(item)];
  // The temporary string supplies the terminating null that a string_view does not promise, and it
  // lives until the call returns.
  return UiText(std::string(entry.caption).c_str());
}

// Calls a handler the window may not have set.
template <typename Handler, typename... Args>
void Call(const Handler& handler, Args&&... args) {
  if (handler) handler(std::forward<Args>(args)...);
}

}  // namespace

TSkinMenu::TSkinMenu(QWidget* parent) : QMenu(parent) {
  connect(AddItem(*this, TSkinMenuItem::Close), &QAction::triggered, this, [this] { Call(onClose); });
  addSeparator();
  skinList_ = AddSubMenu(*this, TSkinMenuItem::Skin);
  // The handler gets the sub-menu with this hidden action still in it the first time, so one that
  // rebuilds the list has to reckon with it.
  skinList_->addAction(QString())->setVisible(false);
  connect(skinList_, &QMenu::aboutToShow, this, [this] { Call(onSkinListShown, *skinList_); });

  QMenu* settings = AddSubMenu(*this, TSkinMenuItem::Settings);
  QAction* general = AddItem(*settings, TSkinMenuItem::General);
  general->setEnabled(false);
  connect(general, &QAction::triggered, this, [this] { Call(onGeneral); });
  connect(AddItem(*settings, TSkinMenuItem::Font), &QAction::triggered, this, [this] { Call(onFont); });
  QMenu* opacity = AddSubMenu(*settings, TSkinMenuItem::Transparency);
  for (int step = 1; step <= kOpacitySteps; ++step) {
    const int tag = step * 10;
    QAction* action = opacity->addAction(QStringLiteral("%1%").arg(tag));
    action->setCheckable(true);
    action->setData(tag);
    // Qt toggles only the clicked item: choosing 50% while 70% is checked leaves both checked
    // until CheckOpacity runs.
    connect(action, &QAction::triggered, this, [this, tag] { Call(onOpacity, tag); });
    opacity_[static_cast<std::size_t>(step - 1)] = action;
  }
  for (TSkinMenuItem item :
       {TSkinMenuItem::PinToDesktop, TSkinMenuItem::Snap, TSkinMenuItem::Through, TSkinMenuItem::DoubleSize}) {
    AddItem(*settings, item)->setCheckable(true);
  }
  // Action() works here because the loop above has just filled these slots; `checked` is the state
  // after Qt's toggle.
  connect(Action(TSkinMenuItem::PinToDesktop), &QAction::triggered, this,
          [this](bool checked) { Call(onPinToDesktop, checked); });
  connect(Action(TSkinMenuItem::Snap), &QAction::triggered, this, [this](bool checked) { Call(onSnap, checked); });
  connect(Action(TSkinMenuItem::Through), &QAction::triggered, this, [this] { Call(onThrough); });
  connect(Action(TSkinMenuItem::DoubleSize), &QAction::triggered, this,
          [this](bool checked) { Call(onDoubleSize, checked); });
  addSeparator();
  connect(AddItem(*this, TSkinMenuItem::Log), &QAction::triggered, this, [this] { Call(onLog); });
  connect(AddItem(*this, TSkinMenuItem::Exit), &QAction::triggered, this, [this] { Call(onExit); });
}

QAction* TSkinMenu::Action(TSkinMenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }

QAction* TSkinMenu::OpacityAction(int tag) const {
  // Tag 70 gives step 7 and slot 6; 75 fails the remainder test, and 0 or 110 falls outside the
  // steps.
  const int step = tag / 10;
  return step >= 1 && step <= kOpacitySteps && tag % 10 == 0 ? opacity_[static_cast<std::size_t>(step - 1)]
                                                              : nullptr;
}

void TSkinMenu::CheckOpacity(int tag) {
  // setChecked emits toggled but not triggered, so syncing the marks does not call onOpacity
  // again.
  for (QAction* action : opacity_) action->setChecked(action->data().toInt() == tag);
}

QAction* TSkinMenu::AddItem(QMenu& menu, TSkinMenuItem item) {
  QAction* action = menu.addAction(Caption(item));
  action->setObjectName(QString::fromLatin1(kSkinMenuCaptions[static_cast<std::size_t>(item)].name));
  actions_[static_cast<std::size_t>(item)] = action;
  return action;
}

QMenu* TSkinMenu::AddSubMenu(QMenu& menu, TSkinMenuItem item) {
  QMenu* sub = menu.addMenu(Caption(item));
  sub->menuAction()->setObjectName(QString::fromLatin1(kSkinMenuCaptions[static_cast<std::size_t>(item)].name));
  // A sub-menu is filed by its menuAction, so Action() serves plain entries and sub-menus alike.
  actions_[static_cast<std::size_t>(item)] = sub->menuAction();
  return sub;
}

}  // namespace tavolin
