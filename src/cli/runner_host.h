#pragma once
// The runner's host services: the real Qt dialogs when a display is there, the terminal
// dialogs otherwise (also under Qt's offscreen platform, where nobody could answer).

#include <memory>

#include "script/core/host_services.h"

namespace tavolin::cli {

class RunnerHost {
 public:
  RunnerHost();
  ~RunnerHost();
  scrivel::THostServices* Services() { return services_.get(); }

 private:
  struct Qt;
  std::unique_ptr<Qt> qt_;
  std::unique_ptr<scrivel::THostServices> services_;
};

}  // namespace tavolin::cli
