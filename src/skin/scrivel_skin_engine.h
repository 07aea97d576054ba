#pragma once

#include "app/log_book.h"
#include "skin/skin_engine.h"

namespace tavolin {

// Whether script dialogs are shown, or answered as cancelled at once (a tool that renders
// a skin unattended), each such answer told in the log and on stderr.
enum class TScriptDialogs { Shown, Cancelled };

// The program's engines: one Scrivel engine per skin window, with the eight host classes
// registered and the skin's folder on its library path. What their scripts report and
// print goes to the log book; `log` says whether also to stderr. A call that keeps the
// program from serving events longer than the script time limit is stopped and reported.
TSkinEngineFactory ScrivelSkinEngines(TScriptLog log, TScriptDialogs dialogs = TScriptDialogs::Shown);

}  // namespace tavolin
