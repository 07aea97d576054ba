#pragma once
// The VCL classes that form files can name, with a maker for each ("TButton" -> a new
// button).

#include <QString>

namespace scrivel::gui::vcl {

class TVclComponent;

// A new component of the named class (letter case ignored); null for an unknown name.
TVclComponent* MakeComponent(const QString& vclClassName);

}  // namespace scrivel::gui::vcl
