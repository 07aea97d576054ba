/*
 * Edits lines that live elsewhere: each change reads the whole list through the reader, alters a
 * copy and hands the complete list to the writer. No lines are kept here, so both functions must
 * be set; calling an empty std::function throws.
 */
#include "script/gui/vcl/vcl_strings.h"

namespace scrivel::gui::vcl {

TVclStrings::TVclStrings(Reader read, Writer write, QObject* parent)
    : TVclPersistent(parent), read_(std::move(read)), write_(std::move(write)) {}

QString TVclStrings::text() const {
  QString out;
  for (const QString& line : lines()) out += line + QLatin1String("\r\n");
  return out;
}

void TVclStrings::setText(const QString& text) {
  QString t = text;
  // CR LF goes first; replacing lone CRs first would turn each pair into two breaks.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList l = t.split(QLatin1Char('\n'));
  // "a\nb\n" splits into a, b and an empty tail; dropping the tail leaves two lines, and empty
  // text leaves none.
  if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  setLines(l);
}

QString TVclStrings::commaText() const {
  QStringList quoted;
  for (const QString& line : lines()) {
    // An empty line is quoted too, since setCommaText() drops unquoted empty items. The line x"y
    // becomes "x""y".
    bool plain = !line.isEmpty() && !line.contains(QLatin1Char(',')) && !line.contains(QLatin1Char(' ')) &&
                 !line.contains(QLatin1Char('"'));
    QString q = line;
    quoted << (plain ? line : QLatin1Char('"') + q.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"'));
  }
  return quoted.join(QLatin1Char(','));
}

void TVclStrings::setCommaText(const QString& text) {
  QStringList out;
  QString item;
  // any records that an item has begun even if it has no characters, so "" yields an empty line
  // while the blank in "a, b" yields nothing.
  bool quoted = false, any = false;
  for (int i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        item += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        item += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = any = true;
    } else if (c == QLatin1Char(',') || c == QLatin1Char(' ')) {
      if (!item.isEmpty() || any) out << item;
      item.clear();
      any = false;
    } else {
      item += c;
      any = true;
    }
  }
  // The last item has no separator after it; an unclosed quote also ends here.
  if (!item.isEmpty() || any) out << item;
  setLines(out);
}

int TVclStrings::add(const QString& line) {
  QStringList l = lines();
  l << line;
  setLines(l);
  return static_cast<int>(l.size()) - 1;
}

void TVclStrings::insert(int index, const QString& line) {
  QStringList l = lines();
  // Out-of-range positions are clamped: with 3 lines, -5 inserts at 0 and 99 appends at 3.
  l.insert(qBound(0, index, static_cast<int>(l.size())), line);
  setLines(l);
}

void TVclStrings::remove(int index) {
  QStringList l = lines();
  if (index < 0 || index >= l.size()) return;
  l.removeAt(index);
  setLines(l);
}

int TVclStrings::indexOf(const QString& line) const {
  return static_cast<int>(lines().indexOf(line));
}

bool TVclStrings::assign(TVclPersistent* source) {
  auto* other = qobject_cast<TVclStrings*>(source);
  if (!other) return false;
  setLines(other->lines());
  return true;
}

}  // namespace scrivel::gui::vcl
