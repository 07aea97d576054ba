/*
 * Turns a form into text and back by way of Qt's property metadata. Saving walks the component
 * tree with Writer, which compares plain property values with those of an unchanged object of the
 * same class. Loading goes the other way: Lexer cuts the text into tokens, and Reader parses them
 * with one token of lookahead, making, placing and filling each component as its block is read.
 * Nothing is collected beforehand, so when a load throws, what was already assigned stays on the
 * form.
 */
#include "script/gui/vcl/vcl_form_file.h"

#include <QHash>
#include <QMetaProperty>

#include <cctype>
#include <stdexcept>
#include <vector>

#include "script/gui/qt_text.h"
#include "script/gui/vcl/vcl_bridge.h"
#include "script/gui/vcl/vcl_class_registry.h"
#include "script/gui/vcl/vcl_form.h"
#include "script/gui/vcl/vcl_menus.h"
#include "script/gui/vcl/vcl_tabs.h"

namespace scrivel::gui::vcl {
namespace {

// ---- what a component holds in the file

QList<TVclComponent*> fileChildren(TVclComponent* component) {
  QList<TVclComponent*> out;
  // Menu entries hang on the menu or item object itself, so they come from its item list and the
  // widget scan below is skipped.
  if (auto* menu = qobject_cast<TVclMenu*>(component)) {
    for (TVclMenuItem* item : menu->items()->items()) out << item;
    return out;
  }
  if (auto* item = qobject_cast<TVclMenuItem*>(component)) {
    for (TVclMenuItem* child : item->items()) out << child;
    return out;
  }
  // Pages go in first, in page index order. The scan below may meet them again, and out.contains
  // then keeps each to one entry.
  if (auto* pages = qobject_cast<TVclPageControl*>(component)) {
    for (int i = 0; i < pages->pageCount(); ++i) out << pages->page(i);
  }
  auto* control = qobject_cast<TVclWinControl*>(component);
  if (!control) return out;
  // Children can sit on the control's outer widget or on its client widget, so both are searched.
  for (QWidget* holder : {control->widget(), control->clientWidget()}) {
    for (QObject* child : holder->children()) {
      TVclComponent* c = componentOf(child);
      if (!c || c == component || out.contains(c)) continue;
      auto* childControl = qobject_cast<TVclControl*>(c);
      // A control made of several widgets can be found through an inner one; it counts only when
      // the child is the control's own widget.
      if (childControl && childControl->widget() != child) continue;
      out << c;
    }
    if (control->widget() == control->clientWidget()) break;
  }
  return out;
}

// A new object of each class, to leave out what has not changed. They are kept for the
// program's life: widgets may not be destroyed once the application is gone.
QObject* defaults(const QMetaObject* meta) {
  static QHash<const QMetaObject*, TVclComponent*> made;
  // A class not seen before gets a null slot here. If no object can be made for it the slot stays
  // null, and Properties then has nothing to compare with.
  TVclComponent*& d = made[meta];
  if (!d) d = MakeComponent(VclClassName(meta));
  return d;
}

// ---- writing

std::string quoted(const QString& text) {
  // Works byte by byte, closing the quotes around each control character: a, line feed, b becomes
  // 'a'#10'b', and it's becomes 'it''s'. Since text after a code starts with a new quote, a digit
  // there cannot be read as part of the code.
  const std::string bytes = fromQt(text);
  std::string out;
  bool open = false;
  for (unsigned char c : bytes) {
    if (c < 32) {
      if (open) out += '\'';
      open = false;
      out += '#' + std::to_string(c);
      continue;
    }
    if (!open) out += '\'';
    open = true;
    if (c == '\'') out += '\'';
    out += static_cast<char>(c);
  }
  if (open) out += '\'';
  return out.empty() ? "''" : out;
}

std::string valueText(const QMetaProperty& p, const QVariant& v) {
  // Flags must be tested before enumerations, because Qt counts a flag type as an enumeration type
  // too. The keys akLeft|akTop come out as [akLeft, akTop], and no flags as [].
  if (p.isFlagType()) {
    QByteArray keys = p.enumerator().valueToKeys(v.toInt());
    return "[" + (keys == "0" ? std::string() : keys.replace("|", ", ").toStdString()) + "]";
  }
  if (p.isEnumType()) return p.enumerator().valueToKey(v.toInt());
  switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool() ? "True" : "False";
    case QMetaType::Int: return std::to_string(v.toInt());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15).toStdString();
    default: return quoted(v.toString());
  }
}

class Writer {
 public:
  std::string Take() { return std::move(out_); }

  // Writes a block: header, own properties, nested blocks, end. Each depth adds two spaces. A
  // component without a name gives "object : TEdit", which Header accepts.
  void Component(TVclComponent* c, int depth) {
    const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
    out_ += pad + "object " + fromQt(c->objectName()) + ": " + c->vclClassName().toStdString() + "\n";
    Properties(c, defaults(c->metaObject()), "", pad + "  ");
    for (TVclComponent* child : fileChildren(c)) Component(child, depth + 1);
    out_ += pad + "end\n";
  }

 private:
  // Goes through the properties of an object and, by recursion, of its parts; prefix collects the
  // path, so a part's property is written as Part.Name.
  void Properties(QObject* o, QObject* d, const std::string& prefix, const std::string& pad) {
    const QMetaObject* meta = o->metaObject();
    // Starting at this count skips what TVclPersistent and its bases declare.
    for (int i = TVclPersistent::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
      QMetaProperty p = meta->property(i);
      // The name is already in the block's header. A property declared again in a derived class
      // has two indexes; indexOfProperty finds the most derived one, so only that is written.
      if (!p.isStored() || qstrcmp(p.name(), "Name") == 0 || meta->indexOfProperty(p.name()) != i) continue;
      const QVariant mine = p.read(o), theirs = d ? p.read(d) : QVariant();
      const std::string name = prefix + p.name();
      // Writability tells the two kinds of object property apart: a read-only one is a part owned
      // by this object and is descended into.
      if (p.metaType().flags() & QMetaType::PointerToQObject) {
        if (p.isWritable()) continue;  // a reference to another component
        QObject* part = mine.value<QObject*>();
        QObject* partDefault = theirs.value<QObject*>();
        if (auto* lines = qobject_cast<TVclStrings*>(part)) {
          Lines(lines, name, pad);
        } else if (part) {
          Properties(part, partDefault, name + ".", pad);
        }
        continue;
      }
      if (!p.isWritable() || mine == theirs) continue;
      out_ += pad + name + " = " + valueText(p, mine) + "\n";
    }
  }

  void Lines(TVclStrings* lines, const std::string& name, const std::string& pad) {
    const QStringList l = lines->lines();
    // An empty list has no line in the file at all.
    if (l.isEmpty()) return;
    out_ += pad + name + ".Strings = (";
    for (const QString& line : l) out_ += "\n" + pad + "  " + quoted(line);
    out_ += ")\n";
  }

  std::string out_;
};

// ---- reading

struct Token {
  // End is the default, so a token returned at the end of the text needs only its line set.
  enum Kind { End, Identifier, Number, Text, Symbol } kind = End;
  std::string text;
  int line = 0;
};

class Lexer {
 public:
  explicit Lexer(const std::string& text) : text_(text) {}

  Token Next() {
    SkipSpace();
    Token t;
    t.line = line_;
    if (pos_ >= text_.size()) return t;
    const unsigned char c = text_[pos_];
    if (std::isalpha(c) || c == '_') {
      t.kind = Token::Identifier;
      // Dots belong to identifiers, so a path such as Items.Strings arrives as one token and is
      // split later by Assign.
      while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_' || text_[pos_] == '.')) {
        t.text += text_[pos_++];
      }
    } else if (std::isdigit(c) || (c == '-' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
      t.kind = Token::Number;
      t.text += text_[pos_++];
      while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
        t.text += text_[pos_++];
      }
    } else if (c == '\'' || c == '#') {
      t.kind = Token::Text;
      t.text = QuotedText();
    } else {
      t.kind = Token::Symbol;
      t.text = std::string(1, static_cast<char>(c));
      ++pos_;
    }
    return t;
  }

  // No token spans a line break, so after Next this line is the one of the token just read.
  [[noreturn]] void Fail(const std::string& message) const {
    throw std::runtime_error("form text line " + std::to_string(line_) + ": " + message);
  }

 private:
  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) {
      if (text_[pos_] == '\n') ++line_;
      ++pos_;
    }
  }

  // 'text' and #n pieces, joined.
  std::string QuotedText() {
    // Pieces join only when they touch: 'a'#10'b' is one text of three characters, while 'a' 'b'
    // gives two tokens. The lists of texts rely on this, having no other separator.
    std::string out;
    while (pos_ < text_.size()) {
      if (text_[pos_] == '\'') {
        ++pos_;
        for (;;) {
          // Text cannot run over a line end, so a missing quote is reported on its own line.
          if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("unterminated text");
          if (text_[pos_] == '\'') {
            if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
              out += '\'';
              pos_ += 2;
              continue;
            }
            ++pos_;
            break;
          }
          out += text_[pos_++];
        }
      } else if (text_[pos_] == '#') {
        ++pos_;
        int code = 0;
        bool any = false;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
          code = code * 10 + (text_[pos_++] - '0');
          any = true;
        }
        if (!any || code > 255) Fail("bad character code");
        out += static_cast<char>(code);
      } else {
        break;
      }
    }
    return out;
  }

  // Not a copy: the caller's string must outlive the lexer.
  const std::string& text_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

struct FileValue {
  // Stays End for a set or a list, so Convert's tests on the kind refuse those where a single
  // value is needed.
  Token::Kind kind = Token::End;
  std::string text;                // a single value
  std::vector<std::string> items;  // a set or a list
  bool list = false, set = false;
};

class Reader {
 public:
  // Reads the first token at once; from here on token_ is always the next one not yet consumed.
  explicit Reader(const std::string& text) : lexer_(text) { Advance(); }

  void Form(TVclForm* form) {
    Expect("object");
    // The class in the top header is parsed but not compared, as the form already exists.
    form->setObjectName(toQt(Header().first));
    Body(form);
    if (token_.kind != Token::End) lexer_.Fail("text after the form's end");
  }

 private:
  void Advance() { token_ = lexer_.Next(); }
  // Words match in any letter case, and only as identifiers, so a quoted 'end' never closes a
  // block.
  bool Is(const char* word) const {
    return token_.kind == Token::Identifier && qstricmp(token_.text.c_str(), word) == 0;
  }
  bool IsSymbol(char c) const { return token_.kind == Token::Symbol && token_.text[0] == c; }
  void Expect(const char* word) {
    if (!Is(word)) lexer_.Fail(std::string("'") + word + "' expected");
    Advance();
  }
  void ExpectSymbol(char c) {
    if (!IsSymbol(c)) lexer_.Fail(std::string("'") + c + "' expected");
    Advance();
  }

  // header -> [Name] ':' Class
  std::pair<std::string, std::string> Header() {
    std::string name;
    if (token_.kind == Token::Identifier) {
      name = token_.text;
      Advance();
    }
    ExpectSymbol(':');
    if (token_.kind != Token::Identifier) lexer_.Fail("class name expected");
    std::string cls = token_.text;
    Advance();
    return {name, cls};
  }

  // body -> { property | object } 'end'
  void Body(TVclComponent* target) {
    while (!Is("end")) {
      if (token_.kind == Token::End) lexer_.Fail("'end' expected");
      if (Is("object")) {
        Advance();
        Child(target);
        continue;
      }
      if (token_.kind != Token::Identifier) lexer_.Fail("property name expected");
      const std::string path = token_.text;
      // Value reads on past the property, so its line is kept now for Fail to report.
      line_ = token_.line;
      Advance();
      ExpectSymbol('=');
      Assign(target, path, Value());
    }
    Advance();
  }

  void Child(TVclComponent* parent) {
    const int line = token_.line;
    auto [name, cls] = Header();
    TVclComponent* child = MakeComponent(QString::fromStdString(cls));
    if (!child) throw std::runtime_error("form text line " + std::to_string(line) + ": unknown class " + cls);
    child->setObjectName(toQt(name));
    // Placed before its body is read, so its properties are set and its own children made with the
    // parent already in place.
    Place(child, parent);
    Body(child);
  }

  // Menu items go into a menu or another item; other components, and items under neither, go onto
  // a windowed control. With no fitting parent nothing is done.
  static void Place(TVclComponent* child, TVclComponent* parent) {
    auto* item = qobject_cast<TVclMenuItem*>(child);
    if (item) {
      if (auto* menu = qobject_cast<TVclMenu*>(parent)) return menu->items()->add(item);
      if (auto* up = qobject_cast<TVclMenuItem*>(parent)) return up->add(item);
    }
    if (auto* on = qobject_cast<TVclWinControl*>(parent)) child->placeOn(on);
  }

  // value -> text | number | identifier | '[' identifiers ']' | '(' texts ')'
  FileValue Value() {
    FileValue v;
    if (IsSymbol('[')) {
      v.set = true;
      Advance();
      // Commas are skipped, not required. The end of the text is neither a member nor a comma, so
      // an unclosed set fails instead of looping.
      while (!IsSymbol(']')) {
        if (token_.kind == Token::Identifier) v.items.push_back(token_.text);
        else if (!IsSymbol(',')) lexer_.Fail("set member expected");
        Advance();
      }
      Advance();
      return v;
    }
    if (IsSymbol('(')) {
      v.list = true;
      Advance();
      while (!IsSymbol(')')) {
        if (token_.kind != Token::Text) lexer_.Fail("text expected in the list");
        v.items.push_back(token_.text);
        Advance();
      }
      Advance();
      return v;
    }
    if (token_.kind != Token::Text && token_.kind != Token::Number && token_.kind != Token::Identifier) {
      lexer_.Fail("value expected");
    }
    v.kind = token_.kind;
    v.text = token_.text;
    Advance();
    return v;
  }

  // Takes the path one part at a time: for Font.Size the head Font is read from the target, and
  // Size is assigned on the object found there.
  void Assign(QObject* target, const std::string& path, const FileValue& value) {
    const std::size_t dot = path.find('.');
    const std::string head = path.substr(0, dot);
    const QMetaObject* meta = target->metaObject();
    int index = -1;
    // Searched by hand because Qt's own lookup by name is case-sensitive and names in the file are
    // not.
    for (int i = 0; i < meta->propertyCount() && index < 0; ++i) {
      if (qstricmp(meta->property(i).name(), head.c_str()) == 0) index = i;
    }
    if (index < 0) Fail("unknown property " + path);
    QMetaProperty p = meta->property(index);
    if (dot != std::string::npos) {
      QObject* part = p.read(target).value<QObject*>();
      if (!part) Fail(head + " has no parts");
      const std::string rest = path.substr(dot + 1);
      auto* lines = qobject_cast<TVclStrings*>(part);
      if (lines && qstricmp(rest.c_str(), "Strings") == 0) {
        if (!value.list) Fail("a list of texts expected for " + path);
        QStringList l;
        for (const std::string& item : value.items) l << toQt(item);
        // Replaces all the lines at once.
        lines->setLines(l);
        return;
      }
      return Assign(part, rest, value);
    }
    QVariant v;
    // The write also reports false for a read-only property, so that ends in the same error.
    if (!Convert(p, value, v) || !p.write(target, v)) Fail("invalid value for " + path);
  }

  // Gives false when the value's form does not suit the property's type. By then out may already
  // be filled, so it counts only when the result is true.
  static bool Convert(const QMetaProperty& p, const FileValue& value, QVariant& out) {
    if (p.isFlagType()) {
      if (!value.set) return false;
      QByteArray keys;
      for (const std::string& item : value.items) keys += (keys.isEmpty() ? "" : "|") + QByteArray::fromStdString(item);
      bool ok = true;
      // The members akLeft and akTop are looked up as akLeft|akTop. An empty set is zero without a
      // lookup.
      int bits = keys.isEmpty() ? 0 : p.enumerator().keysToValue(keys, &ok);
      // The variant must carry the property's own flag type, so it is built from the raw bits and
      // not from a plain int.
      out = QVariant(p.metaType(), &bits);
      return ok;
    }
    if (p.isEnumType()) {
      // Unlike True and False, enumeration members must match in letter case.
      bool ok = false;
      int v = p.enumerator().keyToValue(value.text.c_str(), &ok);
      out = QVariant(p.metaType(), &v);
      return ok && value.kind == Token::Identifier;
    }
    switch (p.metaType().id()) {
      case QMetaType::Bool:
        if (value.kind != Token::Identifier) return false;
        out = qstricmp(value.text.c_str(), "True") == 0;
        return out.toBool() || qstricmp(value.text.c_str(), "False") == 0;
      case QMetaType::Int:
        out = std::atoi(value.text.c_str());
        return value.kind == Token::Number;
      case QMetaType::Double:
        out = std::atof(value.text.c_str());
        return value.kind == Token::Number;
      case QMetaType::QString:
        out = toQt(value.text);
        return value.kind == Token::Text;
      default:
        return false;
    }
  }

  // A fault in a property's value names the line of the property.
  [[noreturn]] void Fail(const std::string& message) const {
    throw std::runtime_error("form text line " + std::to_string(line_) + ": " + message);
  }

  Lexer lexer_;
  Token token_;
  int line_ = 1;
};

}  // namespace

// The reader lives only for this call, so its reference to the text stays valid.
void LoadFormText(TVclForm* form, const std::string& text) { Reader(text).Form(form); }

std::string SaveFormText(TVclForm* form) {
  Writer w;
  w.Component(form, 0);
  return w.Take();
}

}  // namespace scrivel::gui::vcl
