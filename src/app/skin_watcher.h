#pragma once
// Watches what a skin is made of (its XML file, the pictures and script files beside it,
// the pictures it names elsewhere) and says when it changed, once per burst of changes:
// editors that save by writing a new file and renaming it over the old one included.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <string>
#include <vector>

namespace tavolin {

class TSkinWatcher : public QObject {
  Q_OBJECT
 public:
  // Changes closer together than this are one change.
  static constexpr int kSettleMs = 200;

  // `skinFile` and `extraFiles` are UTF-8 paths; the watcher belongs to `parent`.
  TSkinWatcher(std::string skinFile, std::vector<std::string> extraFiles, QObject* parent);

 signals:
  // The files differ from what they were when watching began (or when this last fired).
  void changed();

 private:
  void Rewatch();
  void Settle();
  // Names, sizes and times of every watched file: only a real difference fires.
  QString Signature() const;
  QStringList WatchedFiles() const;

  std::string skinFile_;
  std::vector<std::string> extraFiles_;
  QFileSystemWatcher watcher_;
  QTimer settle_;
  QString signature_;
};

}  // namespace tavolin
