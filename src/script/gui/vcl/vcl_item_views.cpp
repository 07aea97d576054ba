/*
 * Implements rows, columns and views as thin objects over one QTreeWidget, which holds the texts,
 * widths and check states. A view makes a row's object when itemFor first asks for it and keeps it
 * in a map by the Qt item, so the same row gives the same object again. Rows, columns and
 * collections have the view as their QObject parent and reach the tree through it.
 */
#include "script/gui/vcl/vcl_item_views.h"

#include <QHeaderView>

namespace scrivel::gui::vcl {

// ---- rows

TVclViewItem::TVclViewItem(QTreeWidgetItem* item, TVclItemView* view) : TVclPersistent(view), item_(item) {}

TVclItemView* TVclViewItem::view() const { return static_cast<TVclItemView*>(parent()); }

int TVclViewItem::index() const {
  // Qt gives a top-level item no parent, so its position has to be asked of the tree.
  QTreeWidgetItem* up = item_->parent();
  return up ? up->indexOfChild(item_) : view()->tree()->indexOfTopLevelItem(item_);
}

void TVclViewItem::remove() {
  TVclItemView* v = view();
  QTreeWidgetItem* item = item_;
  // The map is keyed by address, and a later row may get this one's address, so the entry goes
  // before the item does.
  v->forget(item);
  delete item;  // also its children, whose objects stay detached until the view goes
  deleteLater();
}

int TVclTreeNode::level() const {
  // Counts the ancestors: a top-level node is 0, its child 1.
  int n = 0;
  for (QTreeWidgetItem* up = item()->parent(); up; up = up->parent()) ++n;
  return n;
}

TVclTreeNode* TVclTreeNode::parentNode() const {
  // For a top-level node the parent is null, and itemFor passes that on as null.
  return static_cast<TVclTreeNode*>(view()->itemFor(item()->parent()));
}

TVclListItem::TVclListItem(QTreeWidgetItem* row, TVclItemView* view) : TVclViewItem(row, view) {
  subItems_ = new TVclStrings(
      [row] {
        QStringList l;
        // Column 0 is the caption, so sub item 0 is column 1.
        for (int c = 1; c < row->columnCount(); ++c) l << row->text(c);
        return l;
      },
      [row](const QStringList& l) {
        // Clearing first matters when the new list is shorter: setting one text over three would
        // otherwise leave the second and third.
        for (int c = 1; c < row->columnCount(); ++c) row->setText(c, QString());
        for (int i = 0; i < l.size(); ++i) row->setText(i + 1, l[i]);
      },
      this);
}

TVclViewItems::TVclViewItems(TVclItemView* view) : TVclPersistent(view) {}
TVclItemView* TVclViewItems::view() const { return static_cast<TVclItemView*>(parent()); }

int TVclViewItems::count() const {
  int n = 0;
  // The iterator visits nested rows too: one node with two children counts as 3.
  for (QTreeWidgetItemIterator it(view()->tree()); *it; ++it) ++n;
  return n;
}

// ---- columns

TVclListColumn::TVclListColumn(int column, TVclItemView* view) : TVclPersistent(view), column_(column) {}

QString TVclListColumn::caption() const {
  return static_cast<TVclItemView*>(parent())->tree()->headerItem()->text(column_);
}

void TVclListColumn::setCaption(const QString& caption) {
  static_cast<TVclItemView*>(parent())->tree()->headerItem()->setText(column_, caption);
}

int TVclListColumn::width() const { return static_cast<TVclItemView*>(parent())->tree()->columnWidth(column_); }

void TVclListColumn::setWidth(int width) { static_cast<TVclItemView*>(parent())->tree()->setColumnWidth(column_, width); }

TVclListColumns::TVclListColumns(TVclItemView* view) : TVclPersistent(view) {}
TVclItemView* TVclListColumns::view() const { return static_cast<TVclItemView*>(parent()); }

TVclListColumn* TVclListColumns::add() {
  QTreeWidget* tree = view()->tree();
  // The new column's number is the count before adding. A tree widget starts with one column, so
  // the first add takes that one over.
  const int column = count();
  tree->setColumnCount(column + 1);
  // Replaces any heading Qt supplies, so a new column's caption starts empty.
  tree->headerItem()->setText(column, QString());
  auto* c = new TVclListColumn(column, view());
  columns_.append(c);
  return c;
}

// ---- views

TVclItemView::TVclItemView(TVclWinControl* parent) : TVclWinControl(new QTreeWidget, parent) {
  widget()->resize(121, 97);
  connect(tree(), &QTreeWidget::currentItemChanged, this, [this] { notify(&TVclItemView::OnChange); });
  connect(tree(), &QTreeWidget::itemClicked, this, [this] { notify(&TVclControl::OnClick); });
  connect(tree(), &QTreeWidget::itemDoubleClicked, this, [this] { notify(&TVclControl::OnDblClick); });
}

TVclViewItem* TVclItemView::itemFor(QTreeWidgetItem* item) {
  if (!item) return nullptr;
  // A reference into the map, so makeItem must not add to the map itself; that could move the
  // slot.
  TVclViewItem*& made = items_[item];
  if (!made) made = makeItem(item);
  return made;
}

TVclTreeView::TVclTreeView(TVclWinControl* parent) : TVclItemView(parent), items_(new TVclTreeNodes(this)) {
  tree()->setHeaderHidden(true);
}

TVclTreeNode* TVclTreeView::add(TVclTreeNode* sibling, const QString& text) {
  // With no sibling, or one at the top level, the node goes at the top level.
  QTreeWidgetItem* up = sibling ? sibling->item()->parent() : nullptr;
  auto* item = up ? new QTreeWidgetItem(up) : new QTreeWidgetItem(tree());
  item->setText(0, text);
  return static_cast<TVclTreeNode*>(itemFor(item));
}

TVclTreeNode* TVclTreeView::addChild(TVclTreeNode* parent, const QString& text) {
  if (!parent) return add(nullptr, text);
  auto* item = new QTreeWidgetItem(parent->item());
  item->setText(0, text);
  return static_cast<TVclTreeNode*>(itemFor(item));
}

TVclListView::TVclListView(TVclWinControl* parent)
    : TVclItemView(parent), items_(new TVclListItems(this)), columns_(new TVclListColumns(this)) {
  tree()->setRootIsDecorated(false);
  // Also needed for the default style, since the tree shows its header until told otherwise.
  setViewStyle(vsIcon);
}

void TVclListView::setViewStyle(TViewStyle style) {
  viewStyle_ = style;
  // Only vsReport shows the header; the other styles are stored and look alike here.
  tree()->setHeaderHidden(style != vsReport);
}

void TVclListView::setCheckboxes(bool on) {
  checkboxes_ = on;
  for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = tree()->topLevelItem(i);
    // Qt draws a box only where a check state is stored. Writing back the state read adds a box
    // and keeps an existing tick; clearing the data removes both, so switching off and on again
    // leaves all rows unchecked.
    if (on) row->setCheckState(0, row->checkState(0)); else row->setData(0, Qt::CheckStateRole, QVariant());
  }
}

TVclListItem* TVclListView::insert(int index) {
  auto* row = new QTreeWidgetItem;
  // The index is clamped: with three rows, -1 inserts at 0 and 10 at 3.
  tree()->insertTopLevelItem(qBound(0, index, tree()->topLevelItemCount()), row);
  if (checkboxes_) row->setCheckState(0, Qt::Unchecked);
  return static_cast<TVclListItem*>(itemFor(row));
}

}  // namespace scrivel::gui::vcl
