#pragma once

#include <QObject>

#include <string>
#include <unordered_map>

#include "skin/skin_events.h"

class QKeyEvent;
class QMouseEvent;

namespace tavolin {

class TSkinForm;

// Turns the mouse, key and timer events of a skin window and its elements into calls
// of the generated script functions (`<id>OnMouseDown` ...), and owns the window's
// fixed behaviours: a left-button press drags the window (except on a text area), a
// double click hides it.
class TSkinInput : public QObject {
 public:
  explicit TSkinInput(TSkinForm& form);

  // Watches every element the loader registered; called once the skin is loaded.
  void Attach();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Kind { Surface, TextArea, Browser };
  struct Target {
    Kind kind;
    const TElementScript* script;
  };

  void Watch(QObject& object, Kind kind, const TElementScript& script);
  bool MouseEvent(const Target& target, QEvent& event);
  void MousePress(const Target& target, const QMouseEvent& event);
  void KeyPress(const Target& target, const QKeyEvent& event);
  bool FocusIsTextArea() const;
  // Calls `<id><event>` when the element has a body for it.
  void Call(const TElementScript& script, SkinEvent event);

  TSkinForm& form_;
  std::unordered_map<QObject*, Target> targets_;
  const TElementScript* pressed_ = nullptr;  // the element a drag started on
};

}  // namespace tavolin
