#pragma once
// The program writes its files as the engine does.

#include "script/core/atomic_file.h"

namespace tavolin {

using scrivel::removeStaleTemporaries;
using scrivel::writeFileAtomically;

}  // namespace tavolin
