/*
 * Carries the script methods exec, test, replace and split to the wrapped expression and publishes
 * what they find. The Do methods unpack the arguments and supply defaults. Exec(), Test() and
 * Replace() go through Run(), which clears the old match here and in the shared object, searches,
 * and on success sets the $ members and copies the state to the shared object. Split() bypasses
 * Run(), so it leaves the $ members and the shared object alone.
 */
#include "script/stdlib/regexp_object.h"

#include <string>

#include "script/core/base_engine.h"

namespace scrivel {
namespace {

// Longer flag texts are ignored as a whole.
constexpr std::size_t kMaxFlagText = 3;

TJString dollarName(std::size_t n) { return TJString("$" + std::to_string(n)); }

}  // namespace

TJRegExpObject::TJRegExpObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("RegExp");
  SetTag(TJObjectTag::RegExp);
  const TJValue& pattern = ArgOrUndefined(args, 0);
  // A regular-expression literal brings its own flags, so a second argument is not looked at.
  if (pattern.IsRegExp()) {
    Load(pattern.StrValue(), pattern.RegExpFlags());
    return;
  }
  if (ArgCount(args) > 0) expression_.setSource(pattern.ToString().Std());
  if (ArgCount(args) > 1) {
    const TJString flags = args->Get(1).ToString();
    // The length is tested, not the letters: "gimg" sets no flag, while "gg" simply sets global.
    if (flags.Size() <= kMaxFlagText) {
      const auto f = TJRegExp::parseFlags(flags);
      SetIgnoreCase(f.ignoreCase);
      SetGlobal(f.global);
      SetMultiline(f.multiline);
    }
  }
}

const TJPropertyTable* TJRegExpObject::Properties() const {
  using T = TJRegExpObject;
  // Built on the first call and shared by all objects of the class. The entries from index on are
  // given no setter.
  static const TJPropertyTable table{
      prop::Boolean<T>("ignoreCase", &T::IgnoreCase, &T::SetIgnoreCase),
      prop::Boolean<T>("global", &T::Global, &T::SetGlobal),
      prop::String<T>("source", &T::Source, &T::SetSource),
      prop::Boolean<T>("multiline", &T::Multiline, &T::SetMultiline),
      prop::String<T>("input", &T::Input, &T::SetInput),
      prop::Integer<T>("index", &T::Index),
      prop::Integer<T>("lastIndex", &T::LastIndex),
      prop::String<T>("lastMatch", &T::LastMatch),
      prop::String<T>("lastParen", &T::LastParen),
      prop::String<T>("leftContext", &T::LeftContext),
      prop::String<T>("rightContext", &T::RightContext),
  };
  return &table;
}

const TJMethodTable* TJRegExpObject::Methods() const {
  using T = TJRegExpObject;
  static const TJMethodTable table{{
                                       {"exec", &T::DoExec},
                                       {"test", &T::DoTest},
                                       {"replace", &T::DoReplace},
                                       {"split", &T::DoSplit},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJRegExpObject::RegisterConstants() {
  TJObject::RegisterConstants();
  // Runs at construction and when the engine resets its long-lived objects: either way
  // the object starts without a match.
  expression_.reset();
  ClearDollars();
}

void TJRegExpObject::ConnectToShared(TJObject* created, TJRegExpObject* shared) {
  // The first test keeps the shared object from being connected to itself; the tag must be checked
  // before the cast.
  if (created != shared && created->Tag() == TJObjectTag::RegExp)
    static_cast<TJRegExpObject*>(created)->ConnectShared(shared);
}

bool TJRegExpObject::TestLiteral(TJObject* shared, const TJValue& literal, const TJValue& subject) {
  if (shared == nullptr || shared->Tag() != TJObjectTag::RegExp) return false;
  auto* re = static_cast<TJRegExpObject*>(shared);
  // Loading replaces the shared object's pattern and flags, so after such a `case` RegExp.source
  // is the pattern of the literal.
  re->Load(literal.StrValue(), literal.RegExpFlags());
  return re->Test(subject.ToString());
}

TJString TJRegExpObject::ToString(const TJValue*) { return TJString(expression_.toString()); }

void TJRegExpObject::Assign(TJObject* source) {
  if (source == nullptr || source == this || source->Tag() != TJObjectTag::RegExp) return;
  auto* other = static_cast<TJRegExpObject*>(source);
  // The connection to the shared object is not part of the copied state.
  expression_.copyFrom(other->expression_);
  SetDollars();
}

void TJRegExpObject::Load(const TJString& source, std::string_view flags) {
  const auto f = TJRegExp::parseFlags(flags);
  expression_.setSource(source.Std());
  SetIgnoreCase(f.ignoreCase);
  SetGlobal(f.global);
  SetMultiline(f.multiline);
}

void TJRegExpObject::ClearDollars() {
  for (std::size_t n = 0; n <= 9; ++n) DefineMember(dollarName(n), TJValue::String(TJString()));
}

void TJRegExpObject::SetDollars() {
  // Writes one member per recorded text: a match whose highest group is 2 sets $0, $1 and $2 and
  // touches no others. Run() therefore calls ForgetMatch() on both objects first.
  for (std::size_t n = 0; n < expression_.subMatches.size(); ++n)
    DefineMember(dollarName(n), TJValue::String(TJString(expression_.subMatches[n])));
}

void TJRegExpObject::ForgetMatch() {
  expression_.reset();
  ClearDollars();
}

std::vector<std::string> TJRegExpObject::Run(const TJString& text) {
  ForgetMatch();
  // When the search then fails, the shared object stays without a match but keeps its earlier
  // pattern and input, since only a success reaches Assign().
  if (shared_) shared_->ForgetMatch();
  std::vector<std::string> whole = expression_.run(text);
  if (!whole.empty()) {
    SetDollars();
    if (shared_) shared_->Assign(this);
  }
  return whole;
}

bool TJRegExpObject::Test(const TJString& text) { return !Run(text).empty(); }

template <class Text>
TJValue TJRegExpObject::NewArray(const std::vector<Text>& items) {
  TJValueList list;
  list.SetCount(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) list.Set(i, TJValue::String(TJString(items[i])));
  return TJValue::Object(Engine()->NewArray(list));
}

std::string TJRegExpObject::Replacement(const TJValue& replacement, const RegexMatch& match,
                                        std::string_view subject) {
  if (!replacement.IsFunction() || Engine() == nullptr)
    return TJRegExp::expandTemplate(replacement.ToString(), match, subject);
  TJValueList args;
  // The function gets the whole match, the groups up to the highest that took part, the byte
  // offset and the full text. For (b)(c)? on "abd" that is "b", "b", 1, "abd", so the number of
  // arguments varies with the match.
  for (std::size_t k = 0; k <= match.highest(); ++k) args.AddString(TJString(match.text(subject, k)));
  args.AddInteger(static_cast<std::int32_t>(match.begin()));
  args.AddString(TJString(subject));
  return Engine()->CallValue(replacement, &args, this).ToString().Std();
}

TJValue TJRegExpObject::Exec(const TJString& text) {
  const std::vector<std::string> whole = Run(text);
  // The array holds whole matches, not groups: (a)n with global on "banana" gives "an", "an", and
  // the group text is read from $1.
  return whole.empty() ? TJValue::Null() : NewArray(whole);
}

TJString TJRegExpObject::Replace(const TJString& text, const TJValue& replacement) {
  // This pass resets the state, sets the input and publishes the $ members. The replacing pass
  // below records into expression_ alone, so with a template the $ members and the shared object
  // keep what was set here.
  Test(text);
  // A replacement function may drop the last reference to us; stay alive until done.
  AddRef();
  // Releasing in a destructor gives the reference back even when the replacement function throws.
  struct Hold {
    TJObject* self;
    ~Hold() { self->Release(); }
  } hold{this};
  const auto replaced = expression_.replace(text, [&](const RegexMatch& match, std::string_view subject) {
    return Replacement(replacement, match, subject);
  });
  // An invalid pattern gives "", while a valid one without a match gives the text unchanged.
  return replaced.value_or(TJString());
}

TJValue TJRegExpObject::Split(const TJString& text, std::int32_t limit) {
  // The pieces view the expression's input, so they are turned into script strings at once. An
  // invalid pattern gives an empty array.
  return NewArray(expression_.split(text, limit).value_or(std::vector<std::string_view>()));
}

void TJRegExpObject::DoExec(TJValueList* args, TJValue& result) {
  // Without an argument the text is the shared object's input, read before any reset.
  result = Exec(ArgCount(args) > 0 ? args->Get(0).ToString()
                : shared_          ? shared_->expression_.input
                                   : TJString());
}

void TJRegExpObject::DoTest(TJValueList* args, TJValue& result) {
  // Without an argument the result is false and the last match stays as it was.
  result.SetBool(ArgCount(args) > 0 && Test(args->Get(0).ToString()));
}

void TJRegExpObject::DoReplace(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) {
    result.SetString(TJString());
    return;
  }
  // A missing replacement counts as "", which removes the matches.
  result.SetString(Replace(args->Get(0).ToString(), ArgCount(args) > 1 ? args->Get(1) : TJValue::String(TJString())));
}

void TJRegExpObject::DoSplit(TJValueList* args, TJValue& result) {
  result = ArgCount(args) > 0 ? Split(args->Get(0).ToString(), ArgCount(args) > 1 ? args->Get(1).ToInteger() : -1)
                              : NewArray(std::vector<std::string_view>());
}

}  // namespace scrivel
