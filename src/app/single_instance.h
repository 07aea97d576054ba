#pragma once
// One Tavolin per configuration: two would overwrite each other's files. The first one
// holds a lock and listens on a local socket in the user's runtime folder; a later one
// hands its skin files over that socket and exits.

#include <QLocalServer>
#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace tavolin {

class TSingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Role {
    Primary,     // this process is the instance of the configuration
    HandedOver,  // the running one took the skin files: this process is done
    NoAnswer,    // one runs but does not answer: this process must not run beside it
    Unguarded,   // no lock or socket could be made: this process runs without the guard
  };

  // `runtimeDir` is the user's private runtime folder; `configFile` names the configuration.
  TSingleInstance(const std::string& runtimeDir, const std::string& configFile);
  ~TSingleInstance() override;

  // The socket of a configuration: one name per configuration file path.
  static std::string SocketPath(const std::string& runtimeDir, const std::string& configFile);

  // Becomes the instance of the configuration, or hands `skinFiles` (absolute UTF-8 paths)
  // to the one that runs. A socket left by a killed instance is replaced. `error` tells why
  // for NoAnswer and Unguarded.
  Role Claim(const std::vector<std::string>& skinFiles, std::string& error);

  // Called in the primary with the skin files a later start handed over.
  std::function<void(const std::vector<std::string>& skinFiles)> onOpenSkins;

 private:
  void Receive();

  std::string socketPath_;
  int lock_ = -1;
  QLocalServer server_;
};

}  // namespace tavolin
