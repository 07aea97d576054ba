#pragma once
// The one entry point of the script GUI classes: a host with a window system (Tavolin,
// `scrivel` with a display) registers them in each engine it makes.

namespace scrivel {
class TScrivel;
}

namespace scrivel::gui {

// Registers "VCLForm" ... "VCLUpDown". Without a Qt application, making one of them
// raises EVCLError.
void RegisterVclClasses(TScrivel& scrivel);

}  // namespace scrivel::gui
