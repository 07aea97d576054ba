#include "script/core/notify.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "script/core/memory_budget.h"

namespace scrivel {
namespace {

// A watcher that writes down the partners whose death it was told of.
class Recorder : public TJNotify {
 public:
  std::vector<TJNotify*> told;

 protected:
  void OnNotify(TJNotify* dying) override { told.push_back(dying); }
};

// Watches are counted per watcher: each watcher still watching is told once, however many
// watches it took, and one that gave back all of its watches is not told. The watches move
// between the inline place and a list as watchers come and go (past the list's first size
// too), and a list that is no longer needed is given back.
TEST(Notify, EveryRemainingWatcherIsToldOnce) {
  const std::size_t before = TJMemoryBudget::Used();
  std::vector<std::unique_ptr<Recorder>> watchers;
  for (int i = 0; i < 9; ++i) watchers.push_back(std::make_unique<Recorder>());
  {
    TJNotify partner;
    partner.AddWatcher(watchers[0].get());
    partner.AddWatcher(watchers[0].get());
    partner.AddWatcher(watchers[1].get());
    partner.RemoveWatcher(watchers[1].get());  // back to one watcher: the list goes
    EXPECT_EQ(TJMemoryBudget::Used(), before);
    for (auto& w : watchers) partner.AddWatcher(w.get());
    partner.AddWatcher(watchers[5].get());
    partner.RemoveWatcher(watchers[0].get());
    partner.RemoveWatcher(watchers[0].get());  // its third watch stays
    partner.RemoveWatcher(watchers[3].get());
    partner.RemoveWatcher(watchers[5].get());
    partner.RemoveWatcher(watchers[8].get());
    partner.RemoveWatcher(watchers[8].get());  // more than it took: nothing happens
  }
  for (std::size_t i = 0; i < watchers.size(); ++i) {
    const std::size_t expected = i == 3 || i == 8 ? 0 : 1;
    EXPECT_EQ(watchers[i]->told.size(), expected) << "watcher " << i;
  }
  EXPECT_EQ(TJMemoryBudget::Used(), before);
}

}  // namespace
}  // namespace scrivel
