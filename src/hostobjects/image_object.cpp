/*
 * Exposes a picture element to scripts through a property table. Bind finds the element by id and
 * takes over its path; Src then answers from that stored copy, while the accessors defined here go
 * to the element and raise the unbound error without one.
 */
#include "hostobjects/image_object.h"

#include "hostobjects/host_conversions.h"

namespace tavolin {

TImageObject::TImageObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList*) : TElementObject(engine, "image") {}

const scrivel::TJPropertyTable* TImageObject::Properties() const {
  using namespace scrivel::prop;
  using T = TImageObject;
  static const scrivel::TJPropertyTable table{
      String<T>("src", &T::Src, &T::SetSrc),
      hostprop::SkinName<T>(),
      hostprop::Id<T>(),
      Integer<T>("height", &T::Height, &T::SetHeight),
      Integer<T>("width", &T::Width, &T::SetWidth),
      Integer<T>("left", &T::Left, &T::SetLeft),
      Integer<T>("top", &T::Top, &T::SetTop),
      Integer<T>("rotation", &T::Rotation, &T::SetRotation),
      Integer<T>("transparency", &T::Transparency, &T::SetTransparency),
      String<T>("transparentColor", &T::TransparentColor, &T::SetTransparentColor),
      Boolean<T>("stretch", &T::Stretch, &T::SetStretch),
      Boolean<T>("visible", &T::Visible, &T::SetVisible),
      String<T>("tooltip", &T::Tooltip, &T::SetTooltip),
      Integer<T>("imageWidth", &T::ImageWidth),
      Integer<T>("imageHeight", &T::ImageHeight),
  };
  return &table;
}

// A failed lookup keeps the element bound before; the window, when found, names the
// picture path afresh.
void TImageObject::Bind(TSkinForm* window) {
  if (!window) return;
  if (TExImageItem* image = window->Images.Find(Id())) image_.reset(image);
  if (image_.get()) src_ = image_.get()->PicturePath();
}

void TImageObject::SetSrc(const std::string& path) {
  // Taken first, so that an unbound object raises its error before src_ changes.
  TExImageItem& image = Image();
  TSkinForm* window = Window();
  // The window can be null while the image is still bound, after a later skin name matched no open
  // window.
  src_ = ResolveSkinPath(path, window ? window->SkinFileName() : std::string());
  LoadScriptPicture([&] { image.LoadPicture(src_); });
}

// 300 reaches the element as 44.
void TImageObject::SetTransparency(std::int32_t alpha) { Image().SetOpacity(AlphaByte(alpha)); }

std::string TImageObject::TransparentColor() const { return ColorToWebColor(Image().TransparentColor()); }

// A bad colour text raises its script error before the element is changed.
void TImageObject::SetTransparentColor(const std::string& colour) { Image().SetTransparentColor(ScriptColor(colour)); }

}  // namespace tavolin
