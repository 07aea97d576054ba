#pragma once
// The freedesktop.org trash: a file or folder moves into files/ of the trash on its own
// file system (the home trash $XDG_DATA_HOME/Trash, or $topdir/.Trash-$uid on another
// mount), with an info/<name>.trashinfo entry recording where it came from and when, so
// that the desktop's trash can restore it.

#include <string>

namespace scrivel {

// `path` is an absolute file-system (UTF-8) path. False when nothing was moved.
bool moveToTrash(const std::string& path);

}  // namespace scrivel
