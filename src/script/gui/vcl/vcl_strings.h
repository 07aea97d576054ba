#pragma once
// TStrings: the lines of a list, a memo or a menu of choices, read from and written to
// the control that shows them.

#include <QStringList>

#include <functional>

#include "script/gui/vcl/vcl_component.h"

namespace scrivel::gui::vcl {

class TVclStrings : public TVclPersistent {
  Q_OBJECT
  Q_CLASSINFO("VclClass", "TStrings")
  Q_PROPERTY(QString Text READ text WRITE setText)
  Q_PROPERTY(QString CommaText READ commaText WRITE setCommaText)
  Q_PROPERTY(int Count READ count)
 public:
  using Reader = std::function<QStringList()>;
  using Writer = std::function<void(const QStringList&)>;
  TVclStrings(Reader read, Writer write, QObject* parent);

  QStringList lines() const { return read_(); }
  void setLines(const QStringList& lines) { write_(lines); }
  QString text() const;
  void setText(const QString& text);
  QString commaText() const;
  void setCommaText(const QString& text);
  int count() const { return static_cast<int>(lines().size()); }

  int add(const QString& line);
  void insert(int index, const QString& line);
  void remove(int index);
  int indexOf(const QString& line) const;
  bool assign(TVclPersistent* source) override;

 private:
  Reader read_;
  Writer write_;
};

}  // namespace scrivel::gui::vcl
