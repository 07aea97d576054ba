#pragma once
// Starting programs the way Win32.winExec and shellExecute do on Linux: without a shell,
// detached (a new session, reparented to init through an intermediate child that exits at
// once), so the caller never waits for the program nor leaves a zombie of it.

#include <string>
#include <vector>

namespace scrivel {

// `arguments[0]` is looked up along PATH. `directory`, when not empty, becomes the
// program's working directory. True when the program was started.
bool launchDetached(const std::vector<std::string>& arguments, const std::string& directory = {});

}  // namespace scrivel
