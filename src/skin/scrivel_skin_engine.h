#pragma once

#include "skin/skin_engine.h"

namespace tavolin {

// Whether the engines of skin windows tell what they report: skin scripts are silent by
// design; skin authors ask for every error report and print on stderr, each line
// prefixed with the skin file's name.
enum class TScriptLog { Silent, ToStderr };

// The program's engines: one Scrivel engine per skin window, with the eight host classes
// registered and the skin's folder on its library path.
TSkinEngineFactory ScrivelSkinEngines(TScriptLog log);

}  // namespace tavolin
