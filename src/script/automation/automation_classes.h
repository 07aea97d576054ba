#pragma once
// The script classes of automation and native calls: ActiveXObject, Enumerator, DynaCall
// and Struct.

namespace scrivel {

class TJBaseEngine;

void RegisterAutomationClasses(TJBaseEngine& engine);

}  // namespace scrivel
