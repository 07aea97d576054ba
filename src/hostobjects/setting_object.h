#pragma once
// TSettingObject, script class "setting": the current value and option text of one user
// setting record, read and written in memory.

#include "hostobjects/host_object.h"
#include "skin/setting_data.h"

namespace tavolin {

class TSettingObject : public THostObject {
 public:
  TSettingObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  std::string Option() const { return Record().option; }
  void SetOption(const std::string& option) { Record().option = option; }
  std::string Value() const { return Record().value; }
  // Throws a script error for a value longer than the store keeps.
  void SetValue(const std::string& value);
  // The bound record, or null (also once its window is closed or has reloaded its skin).
  TSettingData* Element() const;

 protected:
  void Bind(TSkinForm* window) override;

 private:
  TSettingData& Record() const;
  // The window that holds the record, the record's place in its list and its id: a
  // window that reloads its skin replaces its records.
  QPointer<TSkinForm> recordOwner_;
  std::size_t recordIndex_ = 0;
  std::string recordId_;
};

}  // namespace tavolin
