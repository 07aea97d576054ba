/*
 * Walks a folder tree for skin files and pairs the list with the open skins. The two steps meet in
 * the path string: the second compares it exactly, so a path must keep the spelling built during
 * the walk.
 */
#include "app/skin_catalog.h"

#include <QCoreApplication>
#include <QDir>

#include "skin/qt_text.h"

namespace tavolin {

namespace {

// `visited` holds the folders already searched, so a link back up the tree ends the walk.
void searchFolder(const QString& folder, std::vector<TSkinFileEntry>& found, QStringList& visited) {
  // The canonical path is empty for a missing folder or a dangling link, which ends this branch
  // quietly.
  QString canonical = QFileInfo(folder).canonicalFilePath();
  if (canonical.isEmpty() || visited.contains(canonical)) return;
  visited.append(canonical);
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  for (const QFileInfo& entry : entries) {
    // Lets pending events run during a long walk. Both lists belong to the caller's walk, so a
    // second walk started from an event does not disturb them.
    QCoreApplication::processEvents();
    if (entry.fileName().startsWith('.')) continue;
    if (entry.isDir()) {
      searchFolder(entry.filePath(), found, visited);
    } else if (entry.suffix().compare("xml", Qt::CaseInsensitive) == 0) {
      // Only the last extension goes: "a.b.xml" gets the caption "a.b".
      found.push_back({FromQt(entry.completeBaseName()), FromQt(folder + "/" + entry.fileName())});
    }
  }
}

}  // namespace

std::vector<TSkinFileEntry> FindSkinFiles(const std::string& folder) {
  std::vector<TSkinFileEntry> found;
  QStringList visited;
  searchFolder(ToQt(folder), found, visited);
  return found;
}

std::vector<TSkinMenuEntry> SkinMenuEntries(const std::vector<TSkinFileEntry>& files,
                                            const std::vector<std::string>& openSkins) {
  std::vector<TSkinMenuEntry> entries;
  for (const TSkinFileEntry& file : files) {
    TSkinMenuEntry entry{file, -1};
    for (std::size_t i = 0; i < openSkins.size(); ++i) {
      if (openSkins[i] == file.path) {
        entry.openIndex = static_cast<int>(i);
        break;
      }
    }
    entries.push_back(entry);
  }
  return entries;
}

}  // namespace tavolin
