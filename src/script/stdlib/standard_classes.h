#pragma once
// The classes every engine registers at creation, in one table (standard_classes.cpp).

namespace scrivel {

class TJBaseEngine;

void RegisterStandardClasses(TJBaseEngine& engine);

}  // namespace scrivel
