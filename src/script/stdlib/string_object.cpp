/*
 * Binds the script names of string properties and methods to handlers that work on one stored
 * text. A handler takes its arguments from a TJValueList, passes the text to the stringtext, code
 * page, Japanese code, width or RegExp helpers, and writes the outcome to its result parameter.
 * Handlers leave the stored text alone; after construction it changes through the property setter,
 * Rebind and indexed assignment. Several handlers return early when a needed argument is missing,
 * and result then keeps whatever the caller put there. The pattern methods share PatternFrom,
 * whose reference must be released once per call.
 */
#include "script/stdlib/string_object.h"

#include <array>

#include "script/core/base_engine.h"
#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/stdlib/des_crypt.h"
#include "script/stdlib/japanese_code.h"
#include "script/stdlib/kana_width.h"
#include "script/stdlib/regexp_object.h"
#include "script/stdlib/string_text.h"

namespace scrivel {
namespace {


using stringtext::LetterCase;
using stringtext::TrimSide;

// One row of the HTML wrapper table. DoWrap tests whether attribute is empty to decide if the
// script call needs an argument.
struct HtmlWrapper {
  std::string_view tag;
  std::string_view attribute;  // empty: the wrapper takes no argument
};
// The array is indexed by WrapperIndex, so both lists must keep the same order. FONT and A each
// appear twice because a row is a pair of tag and attribute, not a tag alone.
constexpr std::array<HtmlWrapper, 13> kWrappers = {{
    {"A", "NAME"}, {"BIG", ""}, {"BLINK", ""}, {"B", ""}, {"TT", ""}, {"FONT", "COLOR"}, {"FONT", "SIZE"},
    {"I", ""}, {"A", "HREF"}, {"SMALL", ""}, {"STRIKE", ""}, {"SUB", ""}, {"SUP", ""},
}};
// Each enumerator is the row number of its wrapper: kFontColor is 5, which selects the FONT row
// with COLOR. A row added in the middle needs its enumerator at the same place, or every later
// method would write the wrong tag.
enum WrapperIndex : std::size_t { kAnchor, kBig, kBlink, kBold, kFixed, kFontColor, kFontSize, kItalics, kLink,
                                  kSmall, kStrike, kSub, kSup };

// The text as UTF-16 (little-endian) bytes up to the first zero byte.
std::string toWide(std::string_view text) {
  // Going through UTF-8 first means that a single decoder serves whatever code page the process
  // uses.
  const std::string utf8 = codepage::toUtf8(text);
  std::string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The sequence length follows from the lead byte, and 0x7F >> n then keeps its payload bits:
    // 0x1F for two bytes, 0x0F for three, 0x07 for four.
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    // The bound on i + k keeps a sequence cut off at the end of the text from reading past it.
    for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += n;
    std::array<std::uint16_t, 2> units{static_cast<std::uint16_t>(cp), 0};
    std::size_t count = 1;
    // Code points above 0xFFFF need a surrogate pair. For U+1F600 the offset is 0xF600, its upper
    // bits give 0xD83D and its low ten bits 0xDE00.
    if (cp > 0xFFFF) {
      units = {static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10)),
               static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
      count = 2;
    }
    for (std::size_t u = 0; u < count; ++u)
      for (unsigned char byte : {static_cast<unsigned char>(units[u] & 0xFF), static_cast<unsigned char>(units[u] >> 8)}) {
        // Low byte goes first, so U+3042 adds 0x42 and then 0x30. A zero in either half ends the
        // whole conversion, not just the current unit.
        if (byte == 0) return out;
        out += static_cast<char>(byte);
      }
  }
  return out;
}

// These adapters fix the target or mode argument of the shared converters, giving each the plain
// text-to-text signature that DoMap takes as its template argument.
std::string toJis(std::string_view s) { return ConvertJapaneseCode(s, JapaneseTarget::Jis); }
std::string toSjis(std::string_view s) { return ConvertJapaneseCode(s, JapaneseTarget::Sjis); }
std::string toEuc(std::string_view s) { return ConvertJapaneseCode(s, JapaneseTarget::Euc); }
std::string toUtf8(std::string_view s) { return codepage::toUtf8(s); }
std::string fromUtf8(std::string_view s) { return codepage::fromUtf8(s); }
std::string toZenkaku(std::string_view s) { return MapWidth(s, WidthMapping::FullWidth); }
std::string toHankaku(std::string_view s) { return MapWidth(s, WidthMapping::HalfWidth); }
std::string toHiragana(std::string_view s) { return MapWidth(s, WidthMapping::Hiragana); }
std::string toKatakana(std::string_view s) { return MapWidth(s, WidthMapping::Katakana); }
std::string trimBoth(std::string_view s) { return stringtext::trim(s, TrimSide::Both); }
std::string trimLeft(std::string_view s) { return stringtext::trim(s, TrimSide::Left); }
std::string trimRight(std::string_view s) { return stringtext::trim(s, TrimSide::Right); }
std::string lower(std::string_view s) { return stringtext::changeCase(s, LetterCase::Lower); }
std::string upper(std::string_view s) { return stringtext::changeCase(s, LetterCase::Upper); }

// Does not check that the argument exists, so callers test ArgCount first.
std::int32_t intArg(TJValueList* args, std::size_t i) { return args->Get(i).ToInteger(); }
// Keeps an omitted argument apart from a zero: for "hello", substr(1) gives "ello" while substr(1,
// 0) gives an empty text.
std::optional<std::int64_t> optionalIntArg(TJValueList* args, std::size_t i) {
  if (ArgCount(args) <= i) return std::nullopt;
  return intArg(args, i);
}

// An index key must be a whole integer literal; anything else that reads as a number is
// a bad index rather than a member name.
enum class IndexKey { Integer, BadNumber, Name };
// Sets index for the caller, who may use it only when the answer is Integer. The integer test has
// to come before the float test, since a whole number also reads as a float. The key "2" is
// Integer, "1.5" is BadNumber and "length" is Name.
IndexKey classifyIndex(const TJValue& key, const TJString& text, std::int32_t& index) {
  if (key.IsInteger()) return index = key.IntValue(), IndexKey::Integer;
  if (ParseIntegerLiteral(text.View(), index)) return IndexKey::Integer;
  double ignored = 0;
  return ParseFloatLiteral(text.View(), ignored) ? IndexKey::BadNumber : IndexKey::Name;
}

// Releases the reference PatternFrom handed out.
struct HeldRegExp {
  // Owns exactly one reference. Copying a HeldRegExp would release the same reference twice, so it
  // is built in place from PatternFrom and stays local to the handler. The destructor also covers
  // the case where a RegExp call throws.
  TJRegExpObject* re;
  ~HeldRegExp() { re->Release(); }
  TJRegExpObject* operator->() const { return re; }
};

}  // namespace

// Without arguments the text stays empty. Arguments after the first are ignored.
TJStringObject::TJStringObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("String");
  SetTag(TJObjectTag::String);
  if (ArgCount(args) > 0) text_ = args->Get(0).ToString();
}

// A count of characters, not bytes; DoSizeOf reports the bytes.
std::int32_t TJStringObject::Length() const { return static_cast<std::int32_t>(stringtext::length(text_)); }

const TJPropertyTable* TJStringObject::Properties() const {
  using T = TJStringObject;
  // Built on the first call and shared by all string objects, so the returned pointer stays valid.
  // The length entry has no setter, while "text" and "str" are two names for the same accessors.
  static const TJPropertyTable table{
      prop::Integer<T>("length", &T::Length),
      prop::String<T>("text", &T::GetText, &T::SetText),
      prop::String<T>("str", &T::GetText, &T::SetText),
  };
  return &table;
}

const TJMethodTable* TJStringObject::Methods() const {
  using T = TJStringObject;
  // Also built once and shared, so an entry may hold nothing that belongs to a single object.
  // Entries that use DoMap or DoWrap differ only in the template argument, which picks the
  // conversion or the wrapper row at compile time.
  static const TJMethodTable table{{
                                       {"charAt", &T::DoCharAt},
                                       {"anchor", &T::DoWrap<kAnchor>},
                                       {"big", &T::DoWrap<kBig>},
                                       {"blink", &T::DoWrap<kBlink>},
                                       {"bold", &T::DoWrap<kBold>},
                                       {"charCodeAt", &T::DoCharCodeAt},
                                       {"concat", &T::DoConcat},
                                       {"fixed", &T::DoWrap<kFixed>},
                                       {"fontcolor", &T::DoWrap<kFontColor>},
                                       {"fontsize", &T::DoWrap<kFontSize>},
                                       {"fromCharCode", &T::DoFromCharCode},
                                       {"indexOf", &T::DoIndexOf},
                                       {"italics", &T::DoWrap<kItalics>},
                                       {"lastIndexOf", &T::DoLastIndexOf},
                                       {"link", &T::DoWrap<kLink>},
                                       {"match", &T::DoMatch},
                                       {"replace", &T::DoReplace},
                                       {"search", &T::DoSearch},
                                       {"slice", &T::DoSlice},
                                       {"small", &T::DoWrap<kSmall>},
                                       {"split", &T::DoSplit},
                                       {"strike", &T::DoWrap<kStrike>},
                                       {"sub", &T::DoWrap<kSub>},
                                       {"substr", &T::DoSubstr},
                                       {"substring", &T::DoSubstring},
                                       {"sup", &T::DoWrap<kSup>},
                                       {"localeCompare", &T::DoLocaleCompare},
                                       {"reverse", &T::DoMap<stringtext::reverse>},
                                       {"multiply", &T::DoMultiply},
                                       {"toLowerCase", &T::DoMap<lower>},
                                       {"toUpperCase", &T::DoMap<upper>},
                                       {"toJIS", &T::DoMap<toJis>},
                                       {"toSJIS", &T::DoMap<toSjis>},
                                       {"toEUC", &T::DoMap<toEuc>},
                                       {"toWide", &T::DoMap<toWide>},
                                       {"toUTF8", &T::DoMap<toUtf8>},
                                       {"toZenkaku", &T::DoMap<toZenkaku>},
                                       {"toHankaku", &T::DoMap<toHankaku>},
                                       {"toHiragana", &T::DoMap<toHiragana>},
                                       {"toKatakana", &T::DoMap<toKatakana>},
                                       {"fromJIStoSJIS", &T::DoMap<JisToSjis>},
                                       {"fromJIStoEUC", &T::DoMap<JisToEuc>},
                                       {"fromEUCtoSJIS", &T::DoMap<EucToSjis>},
                                       {"fromEUCtoJIS", &T::DoMap<EucToJis>},
                                       {"fromSJIStoEUC", &T::DoMap<SjisToEuc>},
                                       {"fromSJIStoJIS", &T::DoMap<SjisToJis>},
                                       {"fromUTF8toSJIS", &T::DoMap<fromUtf8>},
                                       {"crypt", &T::DoCrypt},
                                       {"trim", &T::DoMap<trimBoth>},
                                       {"trimLeft", &T::DoMap<trimLeft>},
                                       {"trimRight", &T::DoMap<trimRight>},
                                       {"sizeOf", &T::DoSizeOf},
                                   },
                                   TJObject::Methods()};
  return &table;
}

bool TJStringObject::GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) {
  // Two index arguments select the range form, which follows slice: on "abcde", s[1, 3] gives "bc"
  // and s[-2, 5] gives "de". Ends outside the text are clamped, so this form does not raise an
  // index error.
  if (ArgCount(indexArgs) >= 2) {
    out.SetString(stringtext::slice(text_, intArg(indexArgs, 0), intArg(indexArgs, 1)));
    return true;
  }
  const TJString text = key.ToString();
  std::int32_t index = 0;
  const IndexKey kind = classifyIndex(key, text, index);
  if (kind == IndexKey::Integer) {
    if (auto c = stringtext::element(text_, index)) {
      out.SetString(TJString(*c));
      return true;
    }
  } else if (kind == IndexKey::Name && GetValue(text, out, indexArgs)) {
    return true;
  }
  // Reached by an integer outside the text, by a number that is not whole, and by a name that
  // GetValue does not find. The message carries the key as the script wrote it.
  throw EJThrow(errors::kIndexError, text.Std());
}

void TJStringObject::PutIndexedValue(const TJValue& key, const TJValue& value, TJValueList* indexArgs) {
  if (ArgCount(indexArgs) >= 2) {
    // The edit runs on a copy that is then stored as a new TJString. On "abcde", s[1, 3] = "X"
    // leaves "aXde".
    std::string text = text_.Std();
    stringtext::replaceRange(text, intArg(indexArgs, 0), intArg(indexArgs, 1), value.ToString());
    text_ = TJString(text);
    return;
  }
  const TJString text = key.ToString();
  std::int32_t index = 0;
  switch (classifyIndex(key, text, index)) {
    case IndexKey::Integer: {
      std::string updated = text_.Std();
      // The throw comes before the assignment to text_, so a failed write leaves the text
      // unchanged. The value may have any length, so writing one element can lengthen or shorten
      // the text.
      if (!stringtext::replaceElement(updated, index, value.ToString())) throw EJThrow(errors::kIndexError, text.Std());
      text_ = TJString(updated);
      return;
    }
    case IndexKey::BadNumber:
      throw EJThrow(errors::kIndexError, text.Std());
    case IndexKey::Name:
      // A name is an ordinary member write and goes to the base class with the original key, not
      // its text form.
      TJObject::PutIndexedValue(key, value, indexArgs);
      return;
  }
}

// Unlike GetIndexedValue, a negative or too large index gives an empty text here, with no counting
// from the end and no error.
void TJStringObject::GetItem(std::int32_t index, TJValue& out) {
  out.SetString(TJString(stringtext::charAt(text_, index)));
}

template <std::string (*Map)(std::string_view)>
void TJStringObject::DoMap(TJValueList*, TJValue& result) {
  // Map is a template argument, so each conversion in the method table gets its own instance of
  // this handler and needs no lookup at run time. Script arguments are ignored.
  result.SetString(TJString(Map(text_)));
}

template <std::size_t Wrapper>
void TJStringObject::DoWrap(TJValueList* args, TJValue& result) {
  constexpr HtmlWrapper w = kWrappers[Wrapper];
  std::string out = "<" + std::string(w.tag);
  if (!w.attribute.empty()) {
    // A wrapper with an attribute needs its value; without one, result is left untouched. With it,
    // "x".fontcolor("red") gives <FONT COLOR="red">x</FONT>.
    if (ArgCount(args) == 0) return;
    out += " " + std::string(w.attribute) + "=\"" + args->Get(0).ToString().Std() + "\"";
  }
  out += ">" + text_.Std() + "</" + std::string(w.tag) + ">";
  result.SetString(TJString(out));
}

void TJStringObject::DoCharAt(TJValueList* args, TJValue& result) {
  result.SetString(ArgCount(args) > 0 ? TJString(stringtext::charAt(text_, intArg(args, 0))) : TJString());
}

void TJStringObject::DoCharCodeAt(TJValueList* args, TJValue& result) {
  // A missing argument and a position without a character both end up as nullopt and so as NaN,
  // which a script can tell from a real code 0.
  const auto code = ArgCount(args) > 0 ? stringtext::charCodeAt(text_, intArg(args, 0)) : std::nullopt;
  if (code)
    result.SetInteger(static_cast<std::int32_t>(*code));
  else
    result.SetNaN();
}

void TJStringObject::DoConcat(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  // Appends to a copy, so the object's own text does not grow.
  TJString out = text_;
  for (std::size_t i = 0; i < args->Count(); ++i) out.Append(args->Get(i).ToString());
  result.SetString(std::move(out));
}

void TJStringObject::DoFromCharCode(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  std::string out;
  // Builds its result from the arguments alone; the object's text plays no part. Each code adds
  // one or two bytes.
  for (std::size_t i = 0; i < args->Count(); ++i) stringtext::appendCharCode(out, intArg(args, i));
  result.SetString(TJString(out));
}

void TJStringObject::DoIndexOf(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  const std::int64_t from = ArgCount(args) > 1 ? intArg(args, 1) : 0;
  result.SetInteger(static_cast<std::int32_t>(stringtext::indexOf(text_, args->Get(0).ToString(), from)));
}

void TJStringObject::DoLastIndexOf(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  result.SetInteger(
      static_cast<std::int32_t>(stringtext::lastIndexOf(text_, args->Get(0).ToString(), optionalIntArg(args, 1))));
}

// The caller must make sure that there is at least one argument. When the first is already a
// RegExp object it is used as it is, and constructorArgs and the later arguments have no effect
// here.
TJRegExpObject* TJStringObject::PatternFrom(TJValueList* args, std::size_t constructorArgs) {
  const TJValue& first = args->Get(0);
  TJRegExpObject* re = nullptr;
  if (IsRegExpObject(first)) {
    re = static_cast<TJRegExpObject*>(first.ObjectValue());
  } else {
    TJValueList construct;
    for (std::size_t i = 0; i < constructorArgs && i < args->Count(); ++i) construct.Add(args->Get(i));
    // An object without an engine cannot ask for the registered class, so it builds the RegExp
    // directly and marks it as unregistered.
    TJObject* created = Engine() ? Engine()->CreateObject("RegExp", &construct)
                                 : NewObject<TJRegExpObject>(nullptr, &construct, TJRegistration::Unregistered);
    re = static_cast<TJRegExpObject*>(created);
  }
  // Taken for an existing and a new object alike, so that callers can release in the same way
  // without knowing which one they got.
  re->AddRef();
  return re;
}

bool TJStringObject::IsRegExpObject(const TJValue& v) {
  // The tag check is what makes the static_cast in PatternFrom valid, and IsObject must come first
  // because ObjectValue is read next.
  return v.IsObject() && v.ObjectValue()->Tag() == TJObjectTag::RegExp;
}

void TJStringObject::DoMatch(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) {
    result.SetNull();
    return;
  }
  HeldRegExp re{PatternFrom(args, 2)};
  result = re->Exec(text_);
}

void TJStringObject::DoSearch(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) {
    result.SetInteger(-1);
    return;
  }
  HeldRegExp re{PatternFrom(args, 2)};
  // Exec is called for the match state it leaves in the RegExp object; Index reads that state, so
  // the order matters.
  re->Exec(text_);
  result.SetInteger(re->Index());
}

void TJStringObject::DoReplace(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  // With exactly two arguments the second is both the flags and the replacement.
  const std::size_t at = IsRegExpObject(args->Get(0)) || args->Count() < 3 ? 1 : 2;
  const TJValue replacement = args->Count() > at ? args->Get(at) : TJValue::String(TJString());
  HeldRegExp re{PatternFrom(args, 2)};
  result.SetString(re->Replace(text_, replacement));
}

void TJStringObject::DoSplit(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  // Zero can stand for "no limit" because position 0 always holds the pattern. split(",", 3) finds
  // the limit at 1, split(",", "g", 3) at 2, and split(",", "g") has none and passes -1.
  std::size_t limitAt = 0;  // 0: no limit
  if (IsRegExpObject(args->Get(0)))
    limitAt = args->Count() > 1 ? 1 : 0;
  else if (args->Count() > 1)
    limitAt = args->Get(1).IsNumeric() ? 1 : args->Count() > 2 ? 2 : 0;
  HeldRegExp re{PatternFrom(args, 2)};
  result = re->Split(text_, limitAt > 0 ? intArg(args, limitAt) : -1);
}

void TJStringObject::DoSlice(TJValueList* args, TJValue& result) {
  result.SetString(ArgCount(args) > 0 ? TJString(stringtext::slice(text_, intArg(args, 0), optionalIntArg(args, 1)))
                                      : TJString());
}

void TJStringObject::DoSubstr(TJValueList* args, TJValue& result) {
  result.SetString(ArgCount(args) > 0 ? TJString(stringtext::substr(text_, intArg(args, 0), optionalIntArg(args, 1)))
                                      : TJString());
}

void TJStringObject::DoSubstring(TJValueList* args, TJValue& result) {
  result.SetString(ArgCount(args) > 0
                       ? TJString(stringtext::substring(text_, intArg(args, 0), optionalIntArg(args, 1)))
                       : TJString());
}

void TJStringObject::DoLocaleCompare(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  result.SetInteger(stringtext::localeCompare(text_, args->Get(0).ToString()));
}

void TJStringObject::DoMultiply(TJValueList* args, TJValue& result) {
  // The argument is a 32-bit integer, and widening it lets the size product below be formed in 64
  // bits before it is compared with the limit. A zero, negative or missing count skips both checks
  // and gives an empty text.
  const std::int64_t count = ArgCount(args) > 0 ? intArg(args, 0) : 0;
  // Refused before building the repeated text, which would exhaust memory first.
  if (count > 0 && text_.Size() * static_cast<std::uint64_t>(count) > kMaxStringBytes)
    throw EJThrow(errors::kRangeError, "String.multiply: the result would exceed " + std::to_string(kMaxStringBytes) + " bytes");
  // The budget is asked after the fixed limit and before the allocation, with the exact byte size
  // that the result will have.
  if (count > 0) TJMemoryBudget::Check(text_.Size() * static_cast<std::size_t>(count));
  result.SetString(TJString(stringtext::multiply(text_, count)));
}

void TJStringObject::DoCrypt(TJValueList* args, TJValue& result) {
  const TJString salt = ArgCount(args) > 0 ? args->Get(0).ToString() : TJString();
  result.SetString(TJString(DesCrypt(text_, salt)));
}

// Counts bytes: a text of two double-byte characters has length 2 and sizeOf 4.
void TJStringObject::DoSizeOf(TJValueList*, TJValue& result) { result.SetInteger(static_cast<std::int32_t>(text_.Size())); }

}  // namespace scrivel
