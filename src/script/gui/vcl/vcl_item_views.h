/*
 * Presents the state of a QTreeWidget as properties on small objects for rows, columns and views.
 * Most accessors forward straight to Qt, so there is little to keep in step. Properties marked
 * STORED false are passed over by the form text writer. TVclItemView holds the shared mapping from
 * Qt items to row objects, and its subclasses choose the row type through makeItem, which their
 * casts depend on.
 */
#pragma once
// Tree and list views on QTreeWidget. Their rows are persistent objects made on demand,
// one per row, that go with their row.

#include <QHash>
#include <QTreeWidget>

#include "script/gui/vcl/vcl_control.h"
#include "script/gui/vcl/vcl_strings.h"

namespace scrivel::gui::vcl {

// Rows and collections are declared before the view, so their members that cast to it are defined
// in the source file, where the type is complete.
class TVclItemView;

// One row of a tree or list view.
class TVclViewItem : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TViewItem")
  Q_PROPERTY(QString Text READ text WRITE setText)
  Q_PROPERTY(bool Selected READ selected WRITE setSelected STORED false)
  Q_PROPERTY(int Index READ index STORED false)
  Q_PROPERTY(int Count READ count STORED false)
 public:
  // The item must not be null, as the accessors use it unchecked. The view becomes the parent of
  // this object.
  TVclViewItem(QTreeWidgetItem* item, TVclItemView* view);
  QTreeWidgetItem* item() const { return item_; }
  TVclItemView* view() const;
  QString text() const { return item_->text(0); }
  void setText(const QString& text) { item_->setText(0, text); }
  bool selected() const { return item_->isSelected(); }
  void setSelected(bool on) { item_->setSelected(on); }
  int index() const;
  // Direct children only, unlike TVclViewItems::count, which takes in every level.
  int count() const { return item_->childCount(); }
  // Removes the row (and this object).
  void remove();

 private:
  // The tree's item, not a copy; it must not be used after the row is deleted.
  QTreeWidgetItem* item_;
};

// Level and Parent are worked out from the Qt item on each read, so they follow the tree without
// any update.
class TVclTreeNode : public TVclViewItem {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TTreeNode")
  Q_PROPERTY(bool Expanded READ expanded WRITE setExpanded STORED false)
  Q_PROPERTY(int Level READ level STORED false)
  Q_PROPERTY(scrivel::gui::vcl::TVclTreeNode* Parent READ parentNode STORED false)
 public:
  using TVclViewItem::TVclViewItem;
  bool expanded() const { return item()->isExpanded(); }
  void setExpanded(bool on) { item()->setExpanded(on); }
  int level() const;
  TVclTreeNode* parentNode() const;
};

// Caption and Text are two names for the same column 0; SubItems covers the columns after it.
class TVclListItem : public TVclViewItem {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TListItem")
  Q_PROPERTY(QString Caption READ text WRITE setText)
  Q_PROPERTY(bool Checked READ checked WRITE setChecked)
  Q_PROPERTY(scrivel::gui::vcl::TVclStrings* SubItems READ subItems)
 public:
  TVclListItem(QTreeWidgetItem* item, TVclItemView* view);
  // A row with no stored check state reads as unchecked.
  bool checked() const { return item()->checkState(0) == Qt::Checked; }
  void setChecked(bool on) { item()->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
  TVclStrings* subItems() const { return subItems_; }

 private:
  TVclStrings* subItems_;
};

// The rows of a view: Count, and adding and finding rows.
class TVclViewItems : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TViewItems")
  Q_PROPERTY(int Count READ count STORED false)
 public:
  explicit TVclViewItems(TVclItemView* view);
  TVclItemView* view() const;
  int count() const;
};

// Adds nothing but its own class name and type, as TVclListItems does for the list view.
class TVclTreeNodes : public TVclViewItems {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TTreeNodes")
 public:
  using TVclViewItems::TVclViewItems;
};

class TVclListItems : public TVclViewItems {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TListItems")
 public:
  using TVclViewItems::TVclViewItems;
};

// Keeps just the column's number; caption and width are read from the tree. Columns are only ever
// appended here, so the number stays right.
class TVclListColumn : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TListColumn")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(int Width READ width WRITE setWidth)
 public:
  TVclListColumn(int column, TVclItemView* view);
  QString caption() const;
  void setCaption(const QString& caption);
  int width() const;
  void setWidth(int width);

 private:
  int column_;
};

class TVclListColumns : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TListColumns")
  Q_PROPERTY(int Count READ count STORED false)
 public:
  explicit TVclListColumns(TVclItemView* view);
  int count() const { return static_cast<int>(columns_.size()); }
  TVclListColumn* add();
  // An index out of range, negative ones included, gives null.
  TVclListColumn* column(int index) const { return columns_.value(index); }

 private:
  TVclItemView* view() const;
  // The position in this list equals the column's number in the tree, which add relies on.
  QList<TVclListColumn*> columns_;
};

class TVclItemView : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TCustomItemView")
 public:
  explicit TVclItemView(TVclWinControl* parent);
  // The cast holds because the constructor always hands a new QTreeWidget to the base class.
  QTreeWidget* tree() const { return static_cast<QTreeWidget*>(widget()); }
  // The object of a row (made on first use); none for no row.
  TVclViewItem* itemFor(QTreeWidgetItem* item);
  // Drops the map entry only; the row and its object are left to the caller, as in
  // TVclViewItem::remove.
  void forget(QTreeWidgetItem* item) { items_.remove(item); }
  // Goes by Qt's current item, which is not the same as its selection. Not const, because the
  // row's object may have to be made.
  TVclViewItem* selectedItem() { return itemFor(tree()->currentItem()); }
  // Null leaves the tree with no current item.
  void setSelectedItem(TVclViewItem* item) { tree()->setCurrentItem(item ? item->item() : nullptr); }

 signals:
  void OnChange(scrivel::gui::vcl::TVclEvent* event);

 protected:
  // Called by itemFor once for a row it has no object for. A tree view must return a TVclTreeNode
  // and a list view a TVclListItem, because callers cast without checking.
  virtual TVclViewItem* makeItem(QTreeWidgetItem* item) = 0;
  // OnClick and OnDblClick are raised from the tree's item signals, connected in the constructor.
  bool clicksByMouse() const override { return false; }

 private:
  // Holds only rows that have been asked for, not every row of the tree.
  QHash<QTreeWidgetItem*, TVclViewItem*> items_;
};

class TVclTreeView : public TVclItemView {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TTreeView")
  Q_PROPERTY(scrivel::gui::vcl::TVclTreeNodes* Items READ items)
  Q_PROPERTY(scrivel::gui::vcl::TVclTreeNode* Selected READ selected WRITE setSelected STORED false)
 public:
  explicit TVclTreeView(TVclWinControl* parent = nullptr);
  TVclTreeNodes* items() const { return items_; }
  TVclTreeNode* selected() { return static_cast<TVclTreeNode*>(selectedItem()); }
  void setSelected(TVclTreeNode* node) { setSelectedItem(node); }
  // A new node after `sibling`'s last sibling (or at the top), or as the last child.
  TVclTreeNode* add(TVclTreeNode* sibling, const QString& text);
  TVclTreeNode* addChild(TVclTreeNode* parent, const QString& text);

 protected:
  TVclViewItem* makeItem(QTreeWidgetItem* item) override { return new TVclTreeNode(item, this); }

 private:
  // The collection object for Items, separate from the base class's private map of the same name.
  TVclTreeNodes* items_;
};

class TVclListView : public TVclItemView {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TListView")
  Q_PROPERTY(scrivel::gui::vcl::TVclListItems* Items READ items)
  Q_PROPERTY(scrivel::gui::vcl::TVclListColumns* Columns READ columns)
  Q_PROPERTY(scrivel::gui::vcl::TVclListItem* Selected READ selected WRITE setSelected STORED false)
  Q_PROPERTY(TViewStyle ViewStyle READ viewStyle WRITE setViewStyle)
  Q_PROPERTY(bool Checkboxes READ checkboxes WRITE setCheckboxes)
  Q_PROPERTY(bool RowSelect READ rowSelect WRITE setRowSelect)
  Q_PROPERTY(bool GridLines READ gridLines WRITE setGridLines)
 public:
  // Registered with Q_ENUM so that form text can carry the names, as in ViewStyle = vsReport.
  enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
  Q_ENUM(TViewStyle)
  explicit TVclListView(TVclWinControl* parent = nullptr);
  TVclListItems* items() const { return items_; }
  TVclListColumns* columns() const { return columns_; }
  TVclListItem* selected() { return static_cast<TVclListItem*>(selectedItem()); }
  void setSelected(TVclListItem* item) { setSelectedItem(item); }
  TViewStyle viewStyle() const { return viewStyle_; }
  void setViewStyle(TViewStyle style);
  bool checkboxes() const { return checkboxes_; }
  void setCheckboxes(bool on);
  // Kept in the tree's selection behavior, with no field of its own.
  bool rowSelect() const { return tree()->selectionBehavior() == QAbstractItemView::SelectRows; }
  void setRowSelect(bool on) { tree()->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems); }
  bool gridLines() const { return gridLines_; }
  void setGridLines(bool on) { gridLines_ = on; }
  TVclListItem* insert(int index);

 protected:
  TVclViewItem* makeItem(QTreeWidgetItem* item) override { return new TVclListItem(item, this); }

 private:
  TVclListItems* items_;
  TVclListColumns* columns_;
  TViewStyle viewStyle_ = vsIcon;
  // insert reads this to decide whether a new row gets a check box.
  bool checkboxes_ = false;
  bool gridLines_ = false;
};

}  // namespace scrivel::gui::vcl
