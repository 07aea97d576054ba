#pragma once
// The skin files below the skin folder, as the skin menus list them.

#include <string>
#include <vector>

namespace tavolin {

struct TSkinFileEntry {
  std::string caption;  // file name without extension
  std::string path;     // folder, '/', file name (code page)
};

// Every "*.xml" (letter case ignored) below `folder`, in name order, a subfolder searched
// completely where it is met; names starting with "." are skipped. `folder` is a
// code-page path; a missing folder gives nothing.
std::vector<TSkinFileEntry> FindSkinFiles(const std::string& folder);

struct TSkinMenuEntry {
  TSkinFileEntry file;
  // Position in the open skin list of the window showing this file, or -1.
  int openIndex = -1;
};

// Marks the entries whose path equals (exactly) the skin file of an open window.
std::vector<TSkinMenuEntry> SkinMenuEntries(const std::vector<TSkinFileEntry>& files,
                                            const std::vector<std::string>& openSkins);

}  // namespace tavolin
