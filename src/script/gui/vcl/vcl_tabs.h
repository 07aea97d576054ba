/*
 * Declares a tab row over one shared area, and a page control whose sheets each have their own
 * widget. The Qt widgets hold the tab texts, the page order and the selection, and the accessors
 * ask them each time instead of caching. A sheet stores its own caption and visibility because a
 * tab exists only while it is on a page control.
 */
#pragma once
// Tabs: TTabControl (a row of tabs over one client area), TPageControl with its
// TTabSheet pages.

#include <QTabBar>
#include <QTabWidget>

#include "script/gui/vcl/vcl_control.h"
#include "script/gui/vcl/vcl_strings.h"

namespace scrivel::gui::vcl {

class TVclTabControl : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TTabControl")
  Q_PROPERTY(scrivel::gui::vcl::TVclStrings* Tabs READ tabs)
  Q_PROPERTY(int TabIndex READ tabIndex WRITE setTabIndex)
 public:
  explicit TVclTabControl(TVclWinControl* parent = nullptr);
  // Returns the area below the bar, not the whole widget, so content placed there stays clear of
  // the tabs.
  QWidget* clientWidget() const override { return client_; }
  QTabBar* bar() const { return bar_; }
  TVclStrings* tabs() const { return tabs_; }
  int tabIndex() const { return bar_->currentIndex(); }
  // QTabBar ignores an index that is out of range.
  void setTabIndex(int index) { bar_->setCurrentIndex(index); }
  // The point is in the bar's coordinates; -1 means no tab is there.
  int indexOfTabAt(QPoint point) const { return bar_->tabAt(point); }
  QRect tabRect(int index) const { return bar_->tabRect(index); }

 signals:
  void OnChange(scrivel::gui::vcl::TVclEvent* event);

 private:
  QTabBar* bar_;
  QWidget* client_;
  // Its reader and writer work directly on bar_, so changing these lines rebuilds the tabs.
  TVclStrings* tabs_;
};

// The sheet and the page control refer to each other, so one must be declared ahead.
class TVclPageControl;

class TVclTabSheet : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TTabSheet")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(scrivel::gui::vcl::TVclWinControl* PageControl READ pageControlObject WRITE setPageControlObject STORED false)
  Q_PROPERTY(int PageIndex READ pageIndex STORED false)
  Q_PROPERTY(bool TabVisible READ tabVisible WRITE setTabVisible)
 public:
  explicit TVclTabSheet(TVclWinControl* parent = nullptr);
  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  TVclPageControl* pageControl() const;
  void setPageControl(TVclPageControl* pages);
  // The property's face: any windowed control, taken when it is a page control.
  TVclWinControl* pageControlObject() const;
  // A control that is not a page control counts as null here and takes the sheet off its pages.
  void setPageControlObject(TVclWinControl* pages);
  // A sheet is always placed on a page control, whatever parent it is given.
  void setParentControl(TVclWinControl* parent) override;
  // Gives -1 while the sheet is on no page control.
  int pageIndex() const;
  bool tabVisible() const { return tabVisible_; }
  void setTabVisible(bool on);

 private:
  QString caption_;
  bool tabVisible_ = true;
};

class TVclPageControl : public TVclWinControl {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TPageControl")
  Q_PROPERTY(scrivel::gui::vcl::TVclTabSheet* ActivePage READ activePage WRITE setActivePage STORED false)
  Q_PROPERTY(int ActivePageIndex READ activePageIndex WRITE setActivePageIndex)
  Q_PROPERTY(int PageCount READ pageCount STORED false)
 public:
  explicit TVclPageControl(TVclWinControl* parent = nullptr);
  // The cast holds because the constructor always passes a QTabWidget to the base.
  QTabWidget* tabs() const { return static_cast<QTabWidget*>(widget()); }
  TVclTabSheet* page(int index) const;
  int pageCount() const { return tabs()->count(); }
  TVclTabSheet* activePage() const { return page(activePageIndex()); }
  // Ignores null and sheets that belong to another page control.
  void setActivePage(TVclTabSheet* sheet);
  // Gives -1 when there are no pages.
  int activePageIndex() const { return tabs()->currentIndex(); }
  void setActivePageIndex(int index) { tabs()->setCurrentIndex(index); }
  // The next (or previous) page after `from`, wrapping around; none when there is none.
  TVclTabSheet* findNextPage(TVclTabSheet* from, bool forward) const;
  void selectNextPage(bool forward);
  void addSheet(TVclTabSheet* sheet);

 signals:
  void OnChange(scrivel::gui::vcl::TVclEvent* event);
};

}  // namespace scrivel::gui::vcl
