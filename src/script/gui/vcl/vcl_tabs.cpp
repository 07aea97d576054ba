/*
 * Builds the tab controls on Qt's own widgets and leaves order and selection to them. A sheet
 * finds its page control by walking up the widget parents, so moving the widget is what changes
 * its owner. Placement runs from setParentControl() through setPageControl() to addSheet(), which
 * applies the caption and visibility the sheet has stored.
 */
#include "script/gui/vcl/vcl_tabs.h"

#include <QVBoxLayout>

namespace scrivel::gui::vcl {

TVclTabControl::TVclTabControl(TVclWinControl* parent) : TVclWinControl(new QWidget, parent) {
  bar_ = new QTabBar(widget());
  client_ = new QWidget(widget());
  auto* layout = new QVBoxLayout(widget());
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  layout->addWidget(client_, 1);
  widget()->resize(289, 193);
  tabs_ = new TVclStrings(
      [this] {
        QStringList l;
        for (int i = 0; i < bar_->count(); ++i) l << bar_->tabText(i);
        return l;
      },
      [this](const QStringList& l) {
        // Removing and adding tabs moves the current index, so signals are blocked to keep a
        // rebuild from raising OnChange.
        QSignalBlocker block(bar_);
        int index = bar_->currentIndex();
        while (bar_->count()) bar_->removeTab(0);
        for (const QString& t : l) bar_->addTab(t);
        // Keeps the selected position where it still exists: with tab 3 selected, a new list of
        // two tabs selects tab 1.
        bar_->setCurrentIndex(qMin(index, bar_->count() - 1));
      },
      this);
  connect(bar_, &QTabBar::currentChanged, this, [this] { notify(&TVclTabControl::OnChange); });
  watchClient();
}

// The base gets no parent because a virtual call made during its constructor would not reach this
// class's setParentControl(); placement waits for the body.
TVclTabSheet::TVclTabSheet(TVclWinControl* parent) : TVclWinControl(new QWidget, nullptr) {
  watchClient();
  if (parent) setParentControl(parent);
}

TVclPageControl* TVclTabSheet::pageControl() const {
  // QTabWidget puts pages inside an inner stacked widget, so the direct parent is not the page
  // control.
  for (QWidget* w = widget()->parentWidget(); w; w = w->parentWidget()) {
    if (auto* pages = qobject_cast<TVclPageControl*>(componentOf(w))) return pages;
  }
  return nullptr;
}

void TVclTabSheet::setPageControl(TVclPageControl* pages) {
  // removeTab() neither deletes nor reparents the page, so with no new page control the widget
  // must be detached explicitly. Passing the current page control moves the sheet to the end.
  if (TVclPageControl* old = pageControl()) old->tabs()->removeTab(pageIndex());
  if (pages) pages->addSheet(this); else widget()->setParent(nullptr);
}

void TVclTabSheet::setParentControl(TVclWinControl* parent) {
  if (auto* pages = qobject_cast<TVclPageControl*>(parent)) setPageControl(pages); else TVclWinControl::setParentControl(parent);
}

TVclWinControl* TVclTabSheet::pageControlObject() const { return pageControl(); }

void TVclTabSheet::setPageControlObject(TVclWinControl* pages) { setPageControl(qobject_cast<TVclPageControl*>(pages)); }

int TVclTabSheet::pageIndex() const {
  TVclPageControl* pages = pageControl();
  return pages ? pages->tabs()->indexOf(widget()) : -1;
}

void TVclTabSheet::setCaption(const QString& caption) {
  caption_ = caption;
  // Off a page control only the stored caption changes; addSheet() uses it later.
  if (TVclPageControl* pages = pageControl()) pages->tabs()->setTabText(pageIndex(), caption);
}

void TVclTabSheet::setTabVisible(bool on) {
  tabVisible_ = on;
  if (TVclPageControl* pages = pageControl()) pages->tabs()->setTabVisible(pageIndex(), on);
}

TVclPageControl::TVclPageControl(TVclWinControl* parent) : TVclWinControl(new QTabWidget, parent) {
  widget()->resize(289, 193);
  connect(tabs(), &QTabWidget::currentChanged, this, [this] { notify(&TVclPageControl::OnChange); });
}

TVclTabSheet* TVclPageControl::page(int index) const {
  return qobject_cast<TVclTabSheet*>(componentOf(tabs()->widget(index)));
}

void TVclPageControl::setActivePage(TVclTabSheet* sheet) {
  if (sheet && sheet->pageControl() == this) tabs()->setCurrentWidget(sheet->widget());
}

void TVclPageControl::addSheet(TVclTabSheet* sheet) {
  tabs()->addTab(sheet->widget(), sheet->caption());
  tabs()->setTabVisible(tabs()->indexOf(sheet->widget()), sheet->tabVisible());
}

TVclTabSheet* TVclPageControl::findNextPage(TVclTabSheet* from, bool forward) const {
  const int n = pageCount();
  if (n == 0) return nullptr;
  int start = from ? from->pageIndex() : (forward ? -1 : n);
  // With 3 pages, forward from 2 gives 0 and back from 0 gives (-1 + 3) % 3 = 2; adding n is
  // needed because % keeps the minus sign. Without a starting page, start is -1 or n, which leads
  // to the first or last page.
  int index = ((start + (forward ? 1 : -1)) % n + n) % n;
  return page(index);
}

void TVclPageControl::selectNextPage(bool forward) { setActivePage(findNextPage(activePage(), forward)); }

}  // namespace scrivel::gui::vcl
