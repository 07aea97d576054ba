#pragma once

#include "app/log_book.h"
#include "skin/skin_engine.h"

namespace tavolin {

// The program's engines: one Scrivel engine per skin window, with the eight host classes
// registered and the skin's folder on its library path. What their scripts report and
// print goes to the log book; `log` says whether also to stderr.
TSkinEngineFactory ScrivelSkinEngines(TScriptLog log);

}  // namespace tavolin
