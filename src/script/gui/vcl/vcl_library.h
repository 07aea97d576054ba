#pragma once
// The one entry point of the script GUI classes: a host with a window system (Tavolin,
// `scrivel` with a display) registers them in each engine it makes.

#include <string_view>

namespace scrivel {
class TScrivel;
struct TJClassInfo;
}

namespace scrivel::gui {

// Registers the classes of kVclClassNames ("VCLForm" ... "VCLUpDown"). Without a Qt application, making
// one of them raises EVCLError.
void RegisterVclClasses(TScrivel& scrivel);
// The class of one of kVclClassNames; null for any other name.
const TJClassInfo* FindVclClass(std::string_view name);

}  // namespace scrivel::gui
