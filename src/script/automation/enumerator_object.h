#pragma once
// Enumerator: walks the items of an automation collection.

#include <memory>

#include "script/automation/automation_server.h"
#include "script/core/object.h"

namespace scrivel {

class TJEnumeratorObject : public TJObject {
 public:
  // (collection): a vtDispatch value or an ActiveXObject that is a collection.
  TJEnumeratorObject(TJBaseEngine* engine, TJValueList* args);
  static constexpr bool kHasGlobalInstance = false;

  const TJMethodTable* Methods() const override;
  // An element access without a name is the current item.
  bool GetIndexedValue(const TJValue& key, TJValue& out, TJValueList* indexArgs) override;
  void ReleaseHeldValues() override;

 private:
  void Fetch();
  void DoAtEnd(TJValueList* args, TJValue& result);
  void DoItem(TJValueList* args, TJValue& result);
  void DoMoveFirst(TJValueList* args, TJValue& result);
  void DoMoveNext(TJValueList* args, TJValue& result);

  std::unique_ptr<automation::TEnumeration> items_;
  automation::TVariant current_;
  bool atEnd_ = true;
};

}  // namespace scrivel
