#pragma once
// Menus: TMenuItem trees under a TMainMenu (the form's menu bar) or a TPopupMenu. Each
// item is a QAction; an item with sub-items also has a QMenu, rebuilt when they change.

#include <QAction>
#include <QMenu>

#include "script/gui/vcl/vcl_action.h"

namespace scrivel::gui::vcl {

class TVclMenu;

class TVclMenuItem : public TVclComponent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TMenuItem")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(bool Checked READ checked WRITE setChecked)
  Q_PROPERTY(bool Enabled READ enabled WRITE setEnabled)
  Q_PROPERTY(bool Visible READ visible WRITE setVisible)
  Q_PROPERTY(bool RadioItem READ radioItem WRITE setRadioItem)
  Q_PROPERTY(bool AutoCheck READ autoCheck WRITE setAutoCheck)
  Q_PROPERTY(QString ShortCut READ shortCut WRITE setShortCut)
  Q_PROPERTY(QString Hint READ hint WRITE setHint)
  Q_PROPERTY(int Count READ count STORED false)
  Q_PROPERTY(int MenuIndex READ menuIndex STORED false)
  Q_PROPERTY(scrivel::gui::vcl::TVclAction* Action READ action WRITE setAction STORED false)
 public:
  explicit TVclMenuItem(QObject* parent = nullptr);
  ~TVclMenuItem() override;
  QAction* qaction() const { return qaction_; }

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  bool checked() const { return qaction_->isChecked(); }
  void setChecked(bool on);
  bool enabled() const { return qaction_->isEnabled(); }
  void setEnabled(bool on) { qaction_->setEnabled(on); }
  bool visible() const { return qaction_->isVisible(); }
  void setVisible(bool on) { qaction_->setVisible(on); }
  bool radioItem() const { return radioItem_; }
  void setRadioItem(bool on) { radioItem_ = on; }
  bool autoCheck() const { return autoCheck_; }
  void setAutoCheck(bool on) { autoCheck_ = on; }
  QString shortCut() const { return qaction_->shortcut().toString(); }
  void setShortCut(const QString& keys) { qaction_->setShortcut(QKeySequence(keys)); }
  QString hint() const { return qaction_->statusTip(); }
  void setHint(const QString& hint) { qaction_->setStatusTip(hint); }
  TVclAction* action() const { return action_.action(); }
  void setAction(TVclAction* action);

  // The item (or menu) it hangs under.
  QObject* container() const { return parent(); }
  const QList<TVclMenuItem*>& items() const { return items_; }
  int count() const { return static_cast<int>(items_.size()); }
  int menuIndex() const;
  void insert(int index, TVclMenuItem* item);
  void add(TVclMenuItem* item) { insert(count(), item); }
  void remove(TVclMenuItem* item);
  void clear();
  int indexOf(TVclMenuItem* item) const { return static_cast<int>(items_.indexOf(item)); }
  TVclMenuItem* find(const QString& caption) const;
  bool isLine() const { return caption_ == QLatin1String("-"); }
  TVclMenu* parentMenu() const;
  void click();
  // The sub-menu that shows the items (none without items).
  QMenu* subMenu() const { return subMenu_; }
  void rebuild();

 signals:
  void OnClick(scrivel::gui::vcl::TVclEvent* event);

 private:
  void changedInContainer();
  QAction* qaction_;
  QMenu* subMenu_ = nullptr;
  QList<TVclMenuItem*> items_;
  TVclActionLink action_;
  QString caption_;
  bool radioItem_ = false;
  bool autoCheck_ = false;
};

// The root of a menu tree: its Items hold the top items.
class TVclMenu : public TVclComponent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TMenu")
  Q_PROPERTY(scrivel::gui::vcl::TVclMenuItem* Items READ items)
 public:
  explicit TVclMenu(QObject* parent);
  TVclMenuItem* items() const { return items_; }
  // Shows the tree again after a change below it.
  virtual void rebuild() = 0;
  // The item whose Caption is `caption` anywhere in the tree (none: null).
  TVclMenuItem* findItem(const QString& caption) const;

 private:
  TVclMenuItem* items_;
};

class TVclMainMenu : public TVclMenu {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TMainMenu")
 public:
  // On a form, the menu becomes the form's menu when it has none yet.
  explicit TVclMainMenu(QObject* parent = nullptr);
  void placeOn(TVclWinControl* owner) override;
  void rebuild() override;
  // Adds (or takes away) the top items of another menu.
  void merge(TVclMainMenu* other);
  void unmerge(TVclMainMenu* other);

 private:
  QList<QPointer<TVclMainMenu>> merged_;
};

class TVclPopupMenu : public TVclMenu {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TPopupMenu")
  Q_PROPERTY(bool AutoPopup READ autoPopup WRITE setAutoPopup)
 public:
  explicit TVclPopupMenu(QObject* parent = nullptr);
  ~TVclPopupMenu() override;
  void rebuild() override;
  bool autoPopup() const { return autoPopup_; }
  void setAutoPopup(bool on) { autoPopup_ = on; }
  QMenu* menu() const { return menu_; }
  // Shows the menu at a screen position.
  void popup(QPoint at);

 signals:
  void OnPopup(scrivel::gui::vcl::TVclEvent* event);

 private:
  QMenu* menu_;
  bool autoPopup_ = true;
};

}  // namespace scrivel::gui::vcl
