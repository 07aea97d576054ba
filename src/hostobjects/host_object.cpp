/*
 * Connects script objects to open skin windows: assigning a skin name looks the window up by path,
 * stores it as a guarded pointer and hands it to the subclass.
 */
#include "hostobjects/host_object.h"

#include "app/skin_list.h"
#include "script/core/exceptions.h"

namespace tavolin {

TSkinForm* FindOpenSkin(const std::string& skinFileName) {
  TFormList* open = ApplicationSkinList();
  return open ? dynamic_cast<TSkinForm*>(open->FindBySkinFile(skinFileName)) : nullptr;
}

THostObject::THostObject(scrivel::TJBaseEngine* engine, std::string_view className) : TJObject(engine) {
  SetClassName(scrivel::TJString(className));
}

void THostObject::SetSkinName(const std::string& skinName) {
  skinName_ = skinName;
  window_ = FindOpenSkin(skinName);
  // Bind also runs after a failed lookup, with null, so a subclass decides whether to drop or keep
  // its element.
  Bind(window_.data());
}

void RaiseUnbound(const THostObject& owner) {
  throw scrivel::EJThrow(kUnboundError, owner.ClassName().Std() + " object is not bound to an open skin element");
}

void THostObject::RaiseUnbound() const { tavolin::RaiseUnbound(*this); }

TSkinForm& THostObject::BoundWindow() const {
  if (!window_) RaiseUnbound();
  return *window_;
}

}  // namespace tavolin
