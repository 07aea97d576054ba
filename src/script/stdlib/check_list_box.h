#pragma once
// CheckListBox: a list of items, each with a check mark, shown as a check-list dialog by
// `execute`. The items are a Strings object the check list owns; the marks follow the
// item count (leading marks kept, new items unchecked).

#include <vector>

#include "script/core/object.h"

namespace scrivel {

class TJStringsObject;

class TJCheckListBox : public TJObject {
 public:
  TJCheckListBox(TJBaseEngine* engine, TJValueList* args);
  ~TJCheckListBox() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;

  TJObject* Items() const;
  std::int32_t Count() const;
  std::int32_t Index() const { return index_; }

 protected:
  void OnNotify(TJNotify* dying) override;

 private:
  void DoGetChecked(TJValueList* args, TJValue& result);
  void DoSetChecked(TJValueList* args, TJValue& result);
  void DoExecute(TJValueList* args, TJValue& result);
  // The marks resized to the current item count.
  std::vector<bool>& Checks();
  std::size_t CheckedIndex(TJValueList* args, const char* message);

  TJStringsObject* items_ = nullptr;
  std::vector<bool> checks_;
  std::int32_t index_ = -1;
};

}  // namespace scrivel
