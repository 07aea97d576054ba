/*
 * Adapts a picture element to script properties: the accessors go through Image(), which raises
 * the unbound error when no element is bound or the bound one is gone. Src() answers from a stored
 * copy and so works unbound too.
 */
#pragma once
// TImageObject, script class "image": drives one picture element of a skin.

#include "hostobjects/element_object.h"
#include "skin/ex_image.h"

namespace tavolin {

class TImageObject : public TElementObject {
 public:
  TImageObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  // The path last bound or assigned, resolved.
  std::string Src() const { return src_; }
  void SetSrc(const std::string& path);
  std::int32_t Rotation() const { return Image().Rotation(); }
  void SetRotation(std::int32_t degrees) { Image().SetRotation(degrees); }
  // The script's transparency is the element's opacity, passed on without inversion.
  std::int32_t Transparency() const { return Image().Opacity(); }
  void SetTransparency(std::int32_t alpha);
  std::string TransparentColor() const;
  void SetTransparentColor(const std::string& colour);
  bool Stretch() const { return Image().Stretch(); }
  void SetStretch(bool on) { Image().SetStretch(on); }
  std::int32_t ImageWidth() const { return Image().Displayed().width(); }
  std::int32_t ImageHeight() const { return Image().Displayed().height(); }
  // Null while unbound, unlike Image(), which raises.
  TExImageItem* Element() const { return image_.get(); }

 protected:
  void Bind(TSkinForm* window) override;
  // Gives the base class the element as a plain widget, with the same unbound error.
  QWidget& Control() const override { return Image(); }

 private:
  TExImageItem& Image() const { return image_.Require(*this); }
  TBoundElement<TExImageItem> image_;
  std::string src_;
};

}  // namespace tavolin
