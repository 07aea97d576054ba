/*
 * Lets one process per configuration path own the skins and hands the skin files of later starts
 * to it. Claim tries for an exclusive file lock: the holder listens on a local socket, while a
 * process that finds the lock taken connects to that socket, sends its files and waits for the
 * answer. Receive runs in the holder's event loop, gathers each request and passes the paths to
 * onOpenSkins. The lock descriptor stays open as long as the object, since closing it gives up the
 * lock.
 */
#include "app/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tavolin {

namespace {

// The request: one skin path per line, then an empty line; the answer is "ok".
constexpr qint64 kMaxRequest = 1 << 20;
constexpr int kConnectMs = 2000;  // between the first instance taking the lock and listening
constexpr int kAnswerMs = 10000;  // opening the skins can take a while

// Two files give "a\nb\n\n"; no files give a lone "\n", which Receive accepts as a complete
// request.
QByteArray request(const std::vector<std::string>& skinFiles) {
  QByteArray bytes;
  for (const std::string& file : skinFiles) bytes += QByteArray::fromStdString(file) + '\n';
  return bytes + '\n';
}

bool handOver(const std::string& socketPath, const std::vector<std::string>& skinFiles, std::string& error) {
  QLocalSocket socket;
  QDeadlineTimer deadline(kConnectMs);
  // The lock can be taken before the socket exists, so a refused connection is tried again after a
  // pause. The deadline is checked after an attempt, so there is at least one.
  for (;;) {
    socket.connectToServer(QString::fromStdString(socketPath));
    if (socket.waitForConnected(500)) break;
    if (deadline.hasExpired()) {
      error = "the running Tavolin does not answer on " + socketPath + ": " + socket.errorString().toStdString();
      return false;
    }
    QThread::msleep(100);
  }
  socket.write(request(skinFiles));
  socket.waitForBytesWritten(kAnswerMs);
  QByteArray answer;
  QDeadlineTimer answered(kAnswerMs);
  // The answer may come in pieces. Waiting ends with the first line break, a lost connection or
  // the deadline.
  while (!answer.contains('\n') && !answered.hasExpired() && socket.waitForReadyRead(static_cast<int>(answered.remainingTime())))
    answer += socket.readAll();
  if (answer.startsWith("ok\n")) return true;
  error = "the running Tavolin did not take the request on " + socketPath;
  return false;
}

}  // namespace

TSingleInstance::TSingleInstance(const std::string& runtimeDir, const std::string& configFile)
    : socketPath_(SocketPath(runtimeDir, configFile)) {
  connect(&server_, &QLocalServer::newConnection, this, &TSingleInstance::Receive);
}

TSingleInstance::~TSingleInstance() {
  // Closing the server removes its socket file, so it is done under the lock; in the other order
  // it could remove the socket of an instance that has just taken over.
  server_.close();
  if (lock_ >= 0) close(lock_);
}

std::string TSingleInstance::SocketPath(const std::string& runtimeDir, const std::string& configFile) {
  // The hash gives a short name without slashes for any configuration path; 16 hex digits are the
  // first 8 bytes. The text of the path is hashed, so two spellings of one file give two sockets.
  const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(configFile), QCryptographicHash::Sha256);
  std::string dir = runtimeDir;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir + "tavolin-" + digest.toHex().left(16).toStdString() + ".socket";
}

TSingleInstance::Role TSingleInstance::Claim(const std::vector<std::string>& skinFiles, std::string& error) {
  // The lock decides; the kernel releases it when its holder dies, however that happens.
  const std::string lockPath = socketPath_ + ".lock";
  lock_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock_ < 0) {
    error = lockPath + ": " + std::strerror(errno);
    return Role::Unguarded;
  }
  if (flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    close(lock_);
    // Keeps the destructor from closing the number again, which could by then belong to another
    // file.
    lock_ = -1;
    return handOver(socketPath_, skinFiles, error) ? Role::HandedOver : Role::NoAnswer;
  }
  // Allowed only under the lock; otherwise it would cut off an instance that is still listening.
  QLocalServer::removeServer(QString::fromStdString(socketPath_));  // left by a killed instance
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_.listen(QString::fromStdString(socketPath_))) {
    error = socketPath_ + ": " + server_.errorString().toStdString();
    return Role::Unguarded;
  }
  return Role::Primary;
}

void TSingleInstance::Receive() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Each connection has its own buffer, kept between calls of the handler because a request can
    // arrive in several pieces.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
      *buffer += socket->readAll();
      if (buffer->size() > kMaxRequest) {
        socket->abort();
        return;
      }
      if (!buffer->endsWith("\n\n") && *buffer != "\n") return;
      std::vector<std::string> files;
      for (const QByteArray& line : buffer->split('\n'))
        if (!line.isEmpty()) files.push_back(line.toStdString());
      // Emptied before the callback, so bytes that come later on this connection start a new
      // request.
      buffer->clear();
      if (onOpenSkins) onOpenSkins(files);
      // Sent once onOpenSkins has returned, so the sender's kAnswerMs has to cover the opening of
      // the skins.
      socket->write("ok\n");
      socket->flush();
    });
  }
}

}  // namespace tavolin
