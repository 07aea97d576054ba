#pragma once
// THostObject: what every host object shares. It holds the id and skin path the script
// gave it and a non-owning reference to the open skin window that matches the path.
// The reference is a guarded pointer: once that window is closed the object is simply
// unbound again and never reaches the freed window.

#include <QPointer>

#include <string>
#include <string_view>

#include "script/core/object.h"
#include "skin/skin_form.h"

namespace tavolin {

// Error name of property access on an object that is not bound to a window or element;
// the message names the object's script class.
inline constexpr const char* kUnboundError = "EUnboundError";
// Error name of a picture file that cannot be loaded.
inline constexpr const char* kPictureError = "EPictureError";

// The open skin window (of the application's skin list) whose skin file path is exactly `skinFileName`, the first one
// opened when there are several; null when none is open.
TSkinForm* FindOpenSkin(const std::string& skinFileName);

class THostObject : public scrivel::TJObject {
 public:
  THostObject(scrivel::TJBaseEngine* engine, std::string_view className);

  std::string Id() const { return id_; }
  void SetId(const std::string& id) { id_ = id; }
  // Stores the path and binds the object anew with the id current at this moment.
  void SetSkinName(const std::string& skinName);
  const std::string& SkinName() const { return skinName_; }
  // The bound window, or null.
  TSkinForm* Window() const { return window_.data(); }

 protected:
  // Runs after the window lookup; `window` is null when no open skin has the path.
  virtual void Bind(TSkinForm* window) = 0;
  [[noreturn]] void RaiseUnbound() const;
  // The bound window; raises the unbound error without one.
  TSkinForm& BoundWindow() const;

 private:
  std::string id_;
  std::string skinName_;
  QPointer<TSkinForm> window_;
};

// A guarded element reference that raises the unbound error of its object when empty.
template <class Control>
class TBoundElement {
 public:
  Control* get() const { return control_.data(); }
  void reset(Control* control = nullptr) { control_ = control; }
  Control& Require(const THostObject& owner) const;

 private:
  QPointer<Control> control_;
};

// Raises the unbound error for `owner`.
[[noreturn]] void RaiseUnbound(const THostObject& owner);

template <class Control>
Control& TBoundElement<Control>::Require(const THostObject& owner) const {
  if (!control_) RaiseUnbound(owner);
  return *control_;
}

namespace hostprop {

// `skinName` can only be assigned.
template <class T>
scrivel::TJPropertyInfo SkinName() {
  scrivel::TJPropertyInfo p{scrivel::TJString("skinName"), scrivel::TJPropertyKind::String, {}, nullptr, {}, {}};
  p.write = [](scrivel::TJObject& o, const scrivel::TJValue& v) {
    static_cast<T&>(o).SetSkinName(v.ToString().Std());
    return true;
  };
  return p;
}

template <class T>
scrivel::TJPropertyInfo Id() {
  return scrivel::prop::String<T>("id", &T::Id, &T::SetId);
}

}  // namespace hostprop

}  // namespace tavolin
