#pragma once

#include <QImage>
#include <QRegion>

#include <memory>
#include <optional>

#include "skin/layer_composer.h"

class QPainter;

namespace tavolin {

class TSkinForm;

// How a skin window looks beyond its controls: the per-pixel-alpha image composed from
// the background, pictures and texts, the input shape of mouse pass-through, and the
// fallbacks when the display cannot blend windows.
class TSkinAppearance {
 public:
  explicit TSkinAppearance(TSkinForm& form);
  ~TSkinAppearance();

  // Per-pixel-alpha mode: takes the background with its own alpha and the colour list,
  // hides what the composed image stands in for, and composes once.
  void SetUpLayer();
  // Per-pixel-alpha mode: takes the background control's current picture (a script
  // changed it) and composes once; does nothing outside that mode.
  void TakeLayerBackground();
  // Redraws the per-pixel-alpha image from the current pictures and texts; does
  // nothing outside per-pixel-alpha mode.
  void ComposeLayer();
  bool LayerActive() const { return composer_ != nullptr; }
  // Paints the composed image; only while LayerActive.
  void PaintLayer(QPainter& painter) const;
  // The premultiplied window image of per-pixel-alpha mode.
  QImage LayerImage() const;
  void ClearLayer();

  // Mouse input only on text areas and web panes while pass-through is on, else on
  // the pixels of a blended per-pixel-alpha window that are not fully transparent,
  // else on the whole window.
  void UpdateInputRegion();

  // Opacity and per-pixel alpha need a compositing manager; says so once when missing.
  void CheckTranslucency();
  // A compositing manager started or stopped: a per-pixel-alpha window switches between
  // its blended image and its mask.
  void CompositingChanged(bool active);

 private:
  // The pixels of the composed image with at least this alpha.
  QRegion LayerRegion(int minimumAlpha) const;

  TSkinForm& form_;
  std::unique_ptr<TLayerComposer> composer_;
  bool blended_ = true;
  // In skin pixels.
  std::optional<QRegion> hitRegion_;    // where a blended per-pixel window takes clicks
  std::optional<QRegion> inputRegion_;  // what was last left to the mouse; none: everything
};

}  // namespace tavolin
