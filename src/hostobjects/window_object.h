/*
 * Declares the window's script properties, with the plain reads and visibility inline and the
 * setters that need several steps in the source file. BoundWindow() is fetched anew on each
 * access; the only state kept here is the background path.
 */
#pragma once
// TWindowObject, script class "window": the script's handle on its skin window.

#include "hostobjects/host_object.h"
#include "skin/control_bounds.h"

namespace tavolin {

class TWindowObject : public THostObject {
 public:
  TWindowObject(scrivel::TJBaseEngine* engine, scrivel::TJValueList* args);
  const scrivel::TJPropertyTable* Properties() const override;

  // Size is taken from SkinBounds while Left and Top use the widget's own x() and y().
  std::int32_t Height() const { return SkinBounds(BoundWindow()).height(); }
  void SetHeight(std::int32_t height);
  std::int32_t Width() const { return SkinBounds(BoundWindow()).width(); }
  void SetWidth(std::int32_t width);
  std::int32_t Left() const { return BoundWindow().x(); }
  void SetLeft(std::int32_t left);
  std::int32_t Top() const { return BoundWindow().y(); }
  void SetTop(std::int32_t top);
  std::string Font() const;
  void SetFont(const std::string& family);
  std::int32_t FontSize() const;
  void SetFontSize(std::int32_t points);
  std::string FontColor() const;
  void SetFontColor(const std::string& colour);
  std::string FontStyle() const;
  void SetFontStyle(const std::string& style);
  // The path bound or last assigned, resolved.
  std::string Background() const { return background_; }
  void SetBackground(const std::string& path);
  std::string TransparentColor() const;
  void SetTransparentColor(const std::string& colour);
  // Gives the stored byte whether or not blending is switched on.
  std::int32_t Transparency() const { return BoundWindow().Look.alphaBlendValue; }
  void SetTransparency(std::int32_t alpha);
  bool Visible() const { return BoundWindow().isVisible(); }
  void SetVisible(bool visible) { BoundWindow().setVisible(visible); }
  std::string Tooltip() const;
  void SetTooltip(const std::string& tip);

 protected:
  void Bind(TSkinForm* window) override;

 private:
  // Defined in the source file, which is enough because only member functions there use it.
  template <class Change>
  void ChangeFont(Change change);
  // Written by Bind and SetBackground alone, so a background changed by another route isn't seen
  // until the next bind.
  std::string background_;
};

}  // namespace tavolin
