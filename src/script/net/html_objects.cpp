/*
 * Exposes the HTML splitter to scripts as two kinds of object. The parser object keeps the last
 * source text beside the document split from it and builds a fresh tag object each time an index
 * is read, so what a script changes on a tag does not reach the stored tags. A tag's attributes
 * become ordinary members, and its text form is rebuilt from the current property list, not cut
 * from the source.
 */
#include "script/net/html_objects.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "script/core/code_page.h"

namespace scrivel {
namespace {

// A key written as a decimal integer.
bool tagIndex(const TJValue& key, std::int64_t& index) {
  if (key.IsNumeric()) {
    index = key.ToInteger();
    return true;
  }
  const TJString text = key.ToString();
  const std::string_view digits = text.View();
  // The end check makes the whole text count: "12" gives 12, while "12px", an empty key or a
  // number beyond 64 bits is left to the member lookup.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

TJHtmlTagObject::TJHtmlTagObject(TJBaseEngine* engine, TJValueList*) : TJObject(engine) { SetClassName("HtmlTag"); }

const TJPropertyTable* TJHtmlTagObject::Properties() const {
  static const TJPropertyTable table{prop::String<TJHtmlTagObject>("name", &TJHtmlTagObject::Name)};
  return &table;
}

void TJHtmlTagObject::Fill(const net::THtmlTag& tag) {
  name_ = tag.name;
  for (const auto& [name, value] : tag.attributes) DefineMember(TJString(name), TJValue::String(TJString(value)));
}

TJString TJHtmlTagObject::ToString(const TJValue*) {
  std::string out = "<" + name_ + " ";
  std::vector<TJString> names;
  GetPropertyList(names);
  for (const TJString& n : names) {
    TJValue value;
    GetValue(n, value);
    const std::string text = value.ToString().Std();
    // An empty value is written as the bare name, so an attribute given as alt="" comes out as
    // alt.
    out += text.empty() ? n.Std() + " " : n.Std() + "=\"" + text + "\" ";
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return TJString(out + ">");
}

TJHtmlParserObject::TJHtmlParserObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("HtmlParser");
  if (ArgCount(args) > 0) Parse(args->Get(0).ToString().Std());
}

const TJPropertyTable* TJHtmlParserObject::Properties() const {
  using T = TJHtmlParserObject;
  static const TJPropertyTable table{
      prop::String<T>("text", &T::Text),
      prop::String<T>("html", &T::Html),
      prop::Integer<T>("count", &T::Count),
      prop::Integer<T>("length", &T::Count),
  };
  return &table;
}

const TJMethodTable* TJHtmlParserObject::Methods() const {
  using T = TJHtmlParserObject;
  static const TJMethodTable table{{
                                       {"parse", &T::DoParse},
                                       {"parseFile", &T::DoParseFile},
                                       {"clear", &T::DoClear},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJHtmlParserObject::Parse(std::string source) {
  source_ = std::move(source);
  document_.Parse(source_);
}

void TJHtmlParserObject::GetItem(std::int32_t index, TJValue& out) {
  if (index < 0 || index >= Count()) {
    out = TJValue::Null();
    return;
  }
  TJHtmlTagObject* tag = NewObject<TJHtmlTagObject>(Engine());
  tag->Fill(document_.Tags()[static_cast<std::size_t>(index)]);
  out.SetObject(tag);
}

bool TJHtmlParserObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  std::int64_t index = 0;
  if (!tagIndex(key, index)) return TJObject::GetIndexedValue(key, out, indexArgs);
  // Values outside 32 bits become -1 before the narrowing cast, so 4294967296 gives null and does
  // not wrap round to tag 0.
  GetItem(index < 0 || index > INT32_MAX ? -1 : static_cast<std::int32_t>(index), out);
  return true;
}

void TJHtmlParserObject::DoParse(TJValueList* args, TJValue& result) {
  if (ArgCount(args) > 0) Parse(args->Get(0).ToString().Std());
  result.SetObject(this);
}

void TJHtmlParserObject::DoParseFile(TJValueList* args, TJValue& result) {
  // Set before the early returns, so a missing argument or a file that cannot be opened still
  // yields the parser, with its earlier content untouched.
  result.SetObject(this);
  if (ArgCount(args) == 0) return;
  std::ifstream file(codepage::toUtf8(args->Get(0).ToString().View()), std::ios::binary);
  if (!file) return;
  std::ostringstream text;
  text << file.rdbuf();
  Parse(text.str());
}

void TJHtmlParserObject::DoClear(TJValueList*, TJValue& result) {
  // Only the tags go: count drops to 0, while text and html still return what they held.
  document_.ClearTags();
  result.SetObject(this);
}

}  // namespace scrivel
