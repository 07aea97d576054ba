#pragma once
// The host object classes a skin's script reaches its window and elements through.

namespace scrivel {
class TJBaseEngine;
}

namespace tavolin {

// Registers the eight host classes under their script names, in the order the skin
// window's engine expects them.
void RegisterHostClasses(scrivel::TJBaseEngine& engine);

}  // namespace tavolin
