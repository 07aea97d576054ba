#pragma once
// Dialog: the file and folder choosers, shown by the host (Qt dialogs in Tavolin, the
// terminal in scrivel without a display). `filters` holds alternating description and
// pattern lines ("Text files", "*.txt;*.log"); each argument of `new Dialog` adds one.

#include <string>
#include <vector>

#include "script/core/dialog_requests.h"
#include "script/core/object.h"

namespace scrivel {

class TJStringsObject;

class TJDialogObject : public TJObject {
 public:
  TJDialogObject(TJBaseEngine* engine, TJValueList* args);
  ~TJDialogObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;

  TJObject* Filters() const;

 protected:
  void OnNotify(TJNotify* dying) override;

 private:
  void DoOpenFile(TJValueList* args, TJValue& result);
  void DoOpenFiles(TJValueList* args, TJValue& result);
  void DoSaveFile(TJValueList* args, TJValue& result);
  void DoOpenFolder(TJValueList* args, TJValue& result);

  std::vector<std::string> Show(FileDialogRequest::Kind kind, TJValueList* args);
  // A chooser's single answer, or null when cancelled.
  void ShowForOne(FileDialogRequest::Kind kind, TJValueList* args, TJValue& result);

  TJStringsObject* filters_ = nullptr;
};

}  // namespace scrivel
