/*
 * Keeps trees of menu items and mirrors them into Qt menus. items_ holds an item's sub-items in
 * order, and insert(), remove() and clear() end in changedInContainer(), which climbs the parents
 * to the menu and rebuilds from there, or from the item itself when it hangs under no menu.
 * Rebuilding refills each QMenu from those lists. A triggered QAction ends in click(), which runs
 * the linked action or else raises OnClick.
 */
#include "script/gui/vcl/vcl_menus.h"

#include <QMenuBar>

#include "script/gui/vcl/vcl_form.h"

namespace scrivel::gui::vcl {

// ---- TVclMenuItem

TVclMenuItem::TVclMenuItem(QObject* parent) : TVclComponent(parent), qaction_(new QAction(this)) {
  connect(qaction_, &QAction::triggered, this, [this] { click(); });
}

TVclMenuItem::~TVclMenuItem() {
  delete subMenu_;
  // When the parent item is itself being destroyed, ~QObject deletes this child and the cast gives
  // null, so the parent's dead items_ is not touched.
  if (auto* up = qobject_cast<TVclMenuItem*>(parent())) up->items_.removeAll(this);
}

void TVclMenuItem::setCaption(const QString& caption) {
  caption_ = caption;
  qaction_->setSeparator(isLine());
  qaction_->setText(caption);
}

void TVclMenuItem::setChecked(bool on) {
  // Qt ignores a check on an action that is not checkable. Once checked, an item stays checkable
  // after it is unchecked.
  qaction_->setCheckable(on || qaction_->isCheckable());
  qaction_->setChecked(on);
  if (!on || !radioItem_) return;
  // A checked radio item unchecks the others of its menu.
  if (auto* up = qobject_cast<TVclMenuItem*>(parent())) {
    for (TVclMenuItem* sibling : up->items_) {
      if (sibling != this && sibling->radioItem_) sibling->qaction_->setChecked(false);
    }
  }
}

void TVclMenuItem::setAction(TVclAction* action) {
  action_.set(this, action, [this] {
    TVclAction* a = action_.action();
    setCaption(a->caption());
    setChecked(a->checked());
    setEnabled(a->enabled());
    setVisible(a->visible());
    setHint(a->hint());
  });
}

int TVclMenuItem::menuIndex() const {
  auto* up = qobject_cast<TVclMenuItem*>(parent());
  return up ? up->indexOf(const_cast<TVclMenuItem*>(this)) : -1;
}

void TVclMenuItem::insert(int index, TVclMenuItem* item) {
  if (!item || item == this) return;
  // Leaving the old list comes first, so the index is bounded by the count without the item: with
  // a, b, c, insert(3, a) is cut to 2 and gives b, c, a.
  if (auto* old = qobject_cast<TVclMenuItem*>(item->parent())) old->items_.removeAll(item);
  item->setParent(this);
  items_.insert(qBound(0, index, count()), item);
  changedInContainer();
}

void TVclMenuItem::remove(TVclMenuItem* item) {
  if (!items_.removeAll(item)) return;
  // The item is only detached, not deleted; the caller has to keep or free it.
  item->setParent(nullptr);
  changedInContainer();
}

void TVclMenuItem::clear() {
  // Works on a copy with items_ already empty, so whatever release() sets off cannot disturb the
  // loop.
  const QList<TVclMenuItem*> old = items_;
  items_.clear();
  for (TVclMenuItem* item : old) item->release();
  changedInContainer();
}

TVclMenuItem* TVclMenuItem::find(const QString& caption) const {
  QString plain = caption;
  // Accelerator marks and case do not count: "file" finds "&File". Only direct sub-items are
  // searched.
  plain.remove(QLatin1Char('&'));
  for (TVclMenuItem* item : items_) {
    QString c = item->caption();
    if (c.remove(QLatin1Char('&')).compare(plain, Qt::CaseInsensitive) == 0) return item;
  }
  return nullptr;
}

TVclMenu* TVclMenuItem::parentMenu() const {
  for (QObject* o = parent(); o; o = o->parent()) {
    if (auto* menu = qobject_cast<TVclMenu*>(o)) return menu;
  }
  return nullptr;
}

void TVclMenuItem::click() {
  if (autoCheck_) setChecked(!checked());
  if (TVclAction* a = action_.action()) {
    a->execute();
    return;
  }
  raiseEvent(this, &TVclMenuItem::OnClick);
}

void TVclMenuItem::rebuild() {
  if (items_.isEmpty()) {
    qaction_->setMenu(nullptr);
    delete subMenu_;
    subMenu_ = nullptr;
    return;
  }
  if (!subMenu_) {
    subMenu_ = new QMenu;
    qaction_->setMenu(subMenu_);
  }
  // Clearing leaves the items' QActions alive, since each belongs to its TVclMenuItem and not to
  // the QMenu.
  subMenu_->clear();
  for (TVclMenuItem* item : items_) {
    item->rebuild();
    subMenu_->addAction(item->qaction());
  }
}

void TVclMenuItem::changedInContainer() {
  if (TVclMenu* menu = parentMenu()) menu->rebuild(); else rebuild();
}

// ---- menus

TVclMenu::TVclMenu(QObject* parent) : TVclComponent(parent), items_(new TVclMenuItem(this)) {}

namespace {

TVclMenuItem* findIn(const TVclMenuItem* item, const QString& caption) {
  // All items of one level are tried before any sub-menu is entered.
  if (TVclMenuItem* found = item->find(caption)) return found;
  for (TVclMenuItem* child : item->items()) {
    if (TVclMenuItem* found = findIn(child, caption)) return found;
  }
  return nullptr;
}

}  // namespace

TVclMenuItem* TVclMenu::findItem(const QString& caption) const { return findIn(items_, caption); }

TVclMainMenu::TVclMainMenu(QObject* parent) : TVclMenu(parent) {}

void TVclMainMenu::placeOn(TVclWinControl* owner) {
  TVclMenu::placeOn(owner);
  auto* form = qobject_cast<TVclForm*>(owner);
  if (form && !form->menu()) form->setMenu(this);
}

void TVclMainMenu::rebuild() {
  for (QObject* o = parent(); o; o = o->parent()) {
    auto* form = qobject_cast<TVclForm*>(componentOf(o));
    if (!form) continue;
    // A form that shows another menu keeps its bar as it is.
    if (form->menu() != this) return;
    QMenuBar* bar = form->menuBar();
    bar->clear();
    QList<TVclMenuItem*> top = items()->items();
    for (const auto& other : merged_) {
      if (other) top += other->items()->items();
    }
    for (TVclMenuItem* item : top) {
      item->rebuild();
      bar->addAction(item->qaction());
    }
    return;
  }
}

void TVclMainMenu::merge(TVclMainMenu* other) {
  if (other && other != this && !merged_.contains(other)) merged_.append(other);
  rebuild();
}

void TVclMainMenu::unmerge(TVclMainMenu* other) {
  merged_.removeAll(other);
  rebuild();
}

TVclPopupMenu::TVclPopupMenu(QObject* parent) : TVclMenu(parent), menu_(new QMenu) {}

TVclPopupMenu::~TVclPopupMenu() { delete menu_; }

void TVclPopupMenu::rebuild() {
  menu_->clear();
  for (TVclMenuItem* item : items()->items()) {
    item->rebuild();
    menu_->addAction(item->qaction());
  }
}

void TVclPopupMenu::popup(QPoint at) {
  // OnPopup runs before the rebuild, so items its handler adds or changes are already in the menu
  // shown.
  raiseEvent(this, &TVclPopupMenu::OnPopup);
  rebuild();
  menu_->popup(at);
}

}  // namespace scrivel::gui::vcl
