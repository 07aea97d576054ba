#pragma once
// The network classes every engine registers.

namespace scrivel {

class TJBaseEngine;

void RegisterNetworkClasses(TJBaseEngine& engine);

}  // namespace scrivel
