#pragma once
// TTimerObject, script class "timer": the period of one timer element is its only control.

#include "hostobjects/host_object.h"
#include "skin/ex_timer.h"

namespace tavolin {

class TTimerObject : public THostObject {
 public:
  TTimerObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  std::int32_t Interval() const { return static_cast<std::int32_t>(Timer().Period()); }
  void SetInterval(std::int32_t milliseconds) { Timer().SetPeriod(static_cast<std::uint32_t>(milliseconds)); }
  TExTimerItem* Element() const { return timer_.get(); }

 protected:
  void Bind(TSkinForm* window) override;

 private:
  TExTimerItem& Timer() const { return timer_.Require(*this); }
  TBoundElement<TExTimerItem> timer_;
};

}  // namespace tavolin
