#pragma once
// DynaCall: loads shared libraries and turns their exports into script functions
// (`dc.register("libm.so.6", "cos", "i=d", "r=d"); dc.cos(0)`), and copies or fills raw
// memory. Window messages have no counterpart here: sendMessage gives 0 and postMessage
// false.

#include <map>
#include <memory>
#include <string>

#include "script/core/object.h"

namespace scrivel {

class TNativeLibrary;

class TJDynaCallObject : public TJObject {
 public:
  TJDynaCallObject(TJBaseEngine* engine, TJValueList* args);
  ~TJDynaCallObject() override;

  const TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;

 private:
  void DoRegister(TJValueList* args, TJValue& result);
  void DoSendMessage(TJValueList* args, TJValue& result);
  void DoPostMessage(TJValueList* args, TJValue& result);
  void DoCopyMemory(TJValueList* args, TJValue& result);
  void DoFillMemory(TJValueList* args, TJValue& result);

  // Libraries by the name they were registered under.
  std::map<std::string, std::shared_ptr<TNativeLibrary>> libraries_;
};

}  // namespace scrivel
