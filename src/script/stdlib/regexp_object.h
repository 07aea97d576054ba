#pragma once
// TJRegExpObject: the script class "RegExp". It wraps a TJRegExp and exposes its match
// state as properties and as the members $0 ... $n. Every RegExp object made through the
// class registry is connected to its engine's shared RegExp object, which each match
// updates, so `RegExp.$1` and `RegExp.lastMatch` describe the most recent match of any.

#include <string_view>

#include "script/core/object.h"
#include "script/stdlib/regexp.h"

namespace scrivel {

class TJRegExpObject : public TJObject {
 public:
  TJRegExpObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  // $0 ... $9 start as "" (again after ClearMembers, which also forgets the last match).
  void RegisterConstants() override;

  TJString ToString(const TJValue* arg = nullptr) override;
  void Assign(TJObject* source) override;

  // Makes `shared` the object this one resets before and updates after each match, and
  // whose input `exec()` without argument reads. Not called on the shared object itself.
  void ConnectShared(TJRegExpObject* shared) noexcept { shared_ = shared; }
  // For the engine's new-object hook: connects `created` when it is a RegExp object.
  static void ConnectToShared(TJObject* created, TJRegExpObject* shared);
  // A `case` with a regular-expression literal: the literal is loaded into the shared
  // object, which tests the switch value.
  static bool TestLiteral(TJObject* shared, const TJValue& literal, const TJValue& subject);

  // Loads a pattern with flag letters, as a regular-expression literal gives them.
  void Load(const TJString& source, std::string_view flags);
  // The script methods, for native callers (the String methods, `switch`).
  // exec: an Array of whole-match texts, or null.
  TJValue Exec(const TJString& text);
  // test: state, $ members and the shared object updated.
  bool Test(const TJString& text);
  // replace: a function replacement is called per match, anything else is a template.
  TJString Replace(const TJString& text, const TJValue& replacement);
  // split: an Array of pieces; a negative limit is no limit.
  TJValue Split(const TJString& text, std::int32_t limit);

  TJRegExp& Expression() noexcept { return expression_; }

  // Accessors of the published properties.
  bool IgnoreCase() const { return expression_.flags().ignoreCase; }
  void SetIgnoreCase(bool on) { expression_.setIgnoreCase(on); }
  bool Global() const { return expression_.flags().global; }
  void SetGlobal(bool on) { expression_.setGlobal(on); }
  bool Multiline() const { return expression_.flags().multiline; }
  void SetMultiline(bool on) { expression_.setMultiline(on); }
  std::string Source() const { return expression_.source(); }
  void SetSource(const std::string& source) { expression_.setSource(source); }
  std::string Input() const { return expression_.input.Std(); }
  void SetInput(const std::string& input) { expression_.input = TJString(input); }
  std::int32_t Index() const { return static_cast<std::int32_t>(expression_.index); }
  std::int32_t LastIndex() const { return static_cast<std::int32_t>(expression_.lastIndex); }
  std::string LastMatch() const { return expression_.lastMatch(); }
  std::string LastParen() const { return expression_.lastParen; }
  std::string LeftContext() const { return expression_.leftContext(); }
  std::string RightContext() const { return expression_.rightContext(); }

 private:
  // Resets, runs, sets $ members and updates the shared object; the whole-match texts.
  std::vector<std::string> Run(const TJString& text);
  void ClearDollars();
  void SetDollars();
  void ForgetMatch();
  template <class Text>
  TJValue NewArray(const std::vector<Text>& items);
  std::string Replacement(const TJValue& replacement, const RegexMatch& match, std::string_view subject);

  void DoExec(TJValueList* args, TJValue& result);
  void DoTest(TJValueList* args, TJValue& result);
  void DoReplace(TJValueList* args, TJValue& result);
  void DoSplit(TJValueList* args, TJValue& result);

  TJRegExp expression_;
  TJRegExpObject* shared_ = nullptr;  // the engine's shared object; outlives this one
};

}  // namespace scrivel
