#pragma once
// Rotation of a picture control's source bitmap. Always computed from the unrotated
// source, so repeated turns never accumulate error.

#include <QImage>

namespace tavolin {

// The source turned clockwise by `degrees` about the point between the four pixels nearest
// its centre (half a pixel off the middle along an odd side), as a 24-bit image of the
// source's size: corners turned outside are cut off, pixels no source pixel covers are
// black. The result has no transparent colour of its own; the control takes its
// bottom-left pixel as one. An empty source gives an empty image.
QImage rotateImage(const QImage& source, int degrees);

}  // namespace tavolin
