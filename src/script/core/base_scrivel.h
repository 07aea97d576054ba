#pragma once
// TJBaseScrivel: the engine component as the engine sees it — the events through which
// output, errors, progress and input requests reach the host. An empty event is skipped
// entirely (an unset step event costs nothing per statement).

#include <functional>
#include <string>

namespace scrivel {

class TJBaseScrivel;
class TJObject;

using TStringEvent = std::function<void(TJBaseScrivel& sender, const std::string& text)>;
// Fills `text` and sets `success`; `count` is the requested length or -1, `line` asks
// for one line.
using TReadStringEvent =
    std::function<void(TJBaseScrivel& sender, std::string& text, bool& success, int count, bool line)>;
using TStepEvent = std::function<void(TJBaseScrivel& sender, bool& abort)>;
using TNewObjectEvent = std::function<void(TJBaseScrivel& sender, TJObject* object)>;
using TNotifyEvent = std::function<void(TJBaseScrivel& sender)>;
using TErrorEvent = std::function<void(TJBaseScrivel& sender, int line, const std::string& message)>;

class TJBaseScrivel {
 public:
  virtual ~TJBaseScrivel() = default;

  TStringEvent OnStdout;
  TStringEvent OnDebugout;
  TNewObjectEvent OnNewObject;
  TStringEvent OnStderr;
  TNotifyEvent OnRun;
  TNotifyEvent OnDone;
  TStepEvent OnStep;
  TReadStringEvent OnStdin;
  TErrorEvent OnError;
  TStepEvent OnDoEvents;
};

}  // namespace scrivel
