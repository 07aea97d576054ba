#pragma once
// The extension classes every engine component registers besides the standard ones.

namespace scrivel {

class TJBaseEngine;

void RegisterExtensionClasses(TJBaseEngine& engine);

}  // namespace scrivel
