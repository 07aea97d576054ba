/*
 * File system notices only restart a single-shot timer; once they pause, Settle renews the
 * watches, builds a new signature and emits changed() if it differs from the stored one. The
 * folder is watched as well, so files that appear in it are noticed.
 */
#include "app/skin_watcher.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tavolin {
namespace {

// What a skin is read from; its stored settings (".config") change while it runs.
bool IsSkinPart(const QFileInfo& file) {
  static const QStringList kSuffixes = {"xml", "scv", "png", "bmp", "jpg", "jpeg", "gif", "ico"};
  // The suffix is what follows the last dot, lower-cased: "A.PNG" counts, "main.xml.config" does
  // not.
  return file.isFile() && kSuffixes.contains(file.suffix().toLower());
}

}  // namespace

TSkinWatcher::TSkinWatcher(std::string skinFile, std::vector<std::string> extraFiles, QObject* parent)
    : QObject(parent), skinFile_(std::move(skinFile)), extraFiles_(std::move(extraFiles)) {
  settle_.setSingleShot(true);
  settle_.setInterval(kSettleMs);
  connect(&settle_, &QTimer::timeout, this, &TSkinWatcher::Settle);
  // Starting a running timer restarts it: notices at 0, 150 and 300 ms give one timeout at about
  // 500 ms.
  connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
  Rewatch();
  signature_ = Signature();
}

QStringList TSkinWatcher::WatchedFiles() const {
  QStringList files;
  const QDir folder = QFileInfo(QString::fromStdString(skinFile_)).absoluteDir();
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
    if (IsSkinPart(file)) files << file.absoluteFilePath();
  }
  for (const std::string& extra : extraFiles_) {
    const QString path = QFileInfo(QString::fromStdString(extra)).absoluteFilePath();
    if (!files.contains(path)) files << path;
  }
  return files;
}

// A file replaced by a rename is a new file: it must be watched anew.
void TSkinWatcher::Rewatch() {
  if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
  if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
  QStringList paths = WatchedFiles();
  paths << QFileInfo(QString::fromStdString(skinFile_)).absolutePath();
  for (const QString& path : paths) {
    // A missing extra file gets no watch but keeps its line in the signature, so its appearance
    // shows at the next settle.
    if (QFileInfo::exists(path)) watcher_.addPath(path);
  }
}

QString TSkinWatcher::Signature() const {
  QString signature;
  for (const QString& path : WatchedFiles()) {
    const QFileInfo file(path);
    signature += path + '|' + QString::number(file.size()) + '|' +
                 QString::number(file.lastModified().toMSecsSinceEpoch()) + '\n';
  }
  return signature;
}

void TSkinWatcher::Settle() {
  // The watches are renewed before the signature is read, so a write that comes after the reading
  // starts the timer again.
  Rewatch();
  const QString now = Signature();
  if (now == signature_) return;
  signature_ = now;
  emit changed();
}

}  // namespace tavolin
