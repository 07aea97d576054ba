#pragma once
// Win32: waiting, starting programs and the millisecond clock, on Linux terms (see
// process_launch.h; shellExecute "open" goes through xdg-open).

#include "script/core/object.h"

namespace scrivel {

class TJWin32Object : public TJObject {
 public:
  TJWin32Object(TJBaseEngine* engine, TJValueList* args);
  const TJMethodTable* Methods() const override;

 private:
  void DoSleep(TJValueList* args, TJValue& result);
  void DoWinExec(TJValueList* args, TJValue& result);
  void DoShellExecute(TJValueList* args, TJValue& result);
  void DoGetTickCount(TJValueList* args, TJValue& result);
};

}  // namespace scrivel
