/*
 * Binds the names a skin's script uses to the C++ classes behind them, in one sequence of
 * RegisterClass calls on the given engine.
 */
#include "hostobjects/host_classes.h"

#include "hostobjects/image_object.h"
#include "hostobjects/memo_object.h"
#include "hostobjects/setting_object.h"
#include "hostobjects/system_object.h"
#include "hostobjects/text_object.h"
#include "hostobjects/timer_object.h"
#include "hostobjects/web_browser_object.h"
#include "hostobjects/window_object.h"
#include "script/core/base_engine.h"

namespace tavolin {

void RegisterHostClasses(scrivel::TJBaseEngine& engine) {
  using scrivel::TJClassInfo;
  engine.RegisterClass("image", TJClassInfo::Of<TImageObject>());
  engine.RegisterClass("text", TJClassInfo::Of<TTextObject>());
  engine.RegisterClass("timer", TJClassInfo::Of<TTimerObject>());
  // The script name differs from the class name here, so a search for "textarea" leads to
  // TMemoObject.
  engine.RegisterClass("textarea", TJClassInfo::Of<TMemoObject>());
  engine.RegisterClass("window", TJClassInfo::Of<TWindowObject>());
  engine.RegisterClass("system", TJClassInfo::Of<TSystemObject>());
  engine.RegisterClass("setting", TJClassInfo::Of<TSettingObject>());
  engine.RegisterClass("webBrowser", TJClassInfo::Of<TWebBrowserObject>());
}

}  // namespace tavolin
