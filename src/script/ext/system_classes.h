#pragma once
// The file, INI, registry and system utility classes that every engine registers.

namespace scrivel {

class TJBaseEngine;

void RegisterFileAndSystemClasses(TJBaseEngine& engine);

}  // namespace scrivel
