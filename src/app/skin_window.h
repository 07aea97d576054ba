#pragma once
// What the application shell needs of an open skin window. The shell owns the windows
// through this interface, so it can be driven with a stand-in in tests.

#include <QPoint>

class QMenu;

#include <functional>
#include <string>

#include "platform/window_stacking.h"

namespace tavolin {

class TSkinWindow {
 public:
  virtual ~TSkinWindow() = default;

  // The full path the window was opened with; host objects find the window by it.
  virtual const std::string& SkinFileName() const = 0;
  // Builds the window from its skin file; throws when the skin cannot be loaded.
  virtual void LoadSkin() = 0;
  virtual void ShowSkin() = 0;
  virtual void SetSkinVisible(bool visible) = 0;
  virtual void SetStackingLayer(TStackingLayer layer) = 0;
  // The state of the window menu's "スキン" item.
  virtual void SetSkinMenuEnabled(bool enabled) = 0;
  // Turns mouse pass-through off (from the tray's "マウス透過解除").
  virtual void ClearThrough() = 0;
  // True while the window's script runs (a script dialog may be open in it): the shell
  // destroys the window only after the call has returned.
  virtual bool ScriptRunning() const { return false; }
  // The window is to be destroyed: its script gets no more events (a timer would otherwise
  // keep it running), only its destruction code.
  virtual void HoldScriptEvents() {}
  // A tray appeared or went away: the shell's menu is in the tray, or in every skin window.
  virtual void SetTrayAvailable(bool) {}

  // Set by the shell: the window asks to be closed (the shell destroys it), to be built
  // again from its skin file (as after an edit), asks for the shell's menu at a screen
  // point, has the skin list filled into its "スキン" sub-menu, and asks the application
  // to exit.
  std::function<void()> onCloseRequested;
  std::function<void()> onReloadRequested;
  std::function<void(QPoint)> onMenuRequested;
  std::function<void(QMenu&)> onSkinListShown;
  std::function<void()> onExitRequested;
};

}  // namespace tavolin
