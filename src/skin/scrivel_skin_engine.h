#pragma once

#include "skin/skin_engine.h"

namespace tavolin {

// Whether the engines of skin windows tell what they report: skin scripts are silent by
// design; skin authors ask for every error report and print on stderr, each line
// prefixed with the skin file's name.
enum class TScriptLog { Silent, ToStderr };

// Whether script dialogs are shown, or answered as cancelled at once (a tool that renders
// a skin unattended), each such answer told on stderr.
enum class TScriptDialogs { Shown, Cancelled };

// The program's engines: one Scrivel engine per skin window, with the eight host classes
// registered and the skin's folder on its library path. A call that keeps the program
// from serving events longer than the script time limit is stopped and told on stderr.
TSkinEngineFactory ScrivelSkinEngines(TScriptLog log, TScriptDialogs dialogs = TScriptDialogs::Shown);

}  // namespace tavolin
