#pragma once
// Whether a start opens skins with web panes: the browser plugin is then loaded before the
// application object exists, as the browser engine prefers. Starts without web panes never
// load it (it brings OpenGL and a browser of its own); a web pane opened later loads it then.

#include <string>
#include <vector>

namespace tavolin {

// Whether any of the skin files (code-page paths) has a <webbrowser> element. A file that
// cannot be read has none.
bool AnyHasWebPane(const std::vector<std::string>& skinFiles);

}  // namespace tavolin
