#pragma once
// The FTP client under the FTP object: a control connection with its replies (multi-line
// ones included) and a data connection per transfer, passive (EPSV first over IPv6, else
// PASV; always to the control connection's peer) or active (PORT, or EPRT over IPv6).

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "script/net/socket_connection.h"

namespace scrivel::net {

struct TFtpReply {
  int code = 0;
  std::string text;  // every line, joined by CR LF
};

class TFtpClient {
 public:
  TSocketConnection& Control() noexcept { return control_; }

  std::string host;
  int port = 21;
  std::string user = "anonymous";
  std::string password;
  std::string proxy;
  bool passive = false;
  std::string type = "I";
  std::string currentDir;
  std::string lastReply;
  // Events of data connections follow those of the control connection.
  std::function<void(TSocketConnection&)> prepareData;

  // Greeting, then USER and PASS.
  void Connect();
  // ABOR and QUIT with their replies (failures ignored), then closes.
  void Quit();
  // Sends a line and reads its reply; fails unless the code is one of `accepted`
  // (first digits compared: 2 accepts every 2xx).
  TFtpReply Command(const std::string& line, std::initializer_list<int> accepted, const std::string& shown = {});
  // Sends a line without reading its reply.
  void SendOnly(const std::string& line);
  TFtpReply ReadReply();

  // A transfer: TYPE, REST when `restart` is given, the data connection, the command,
  // the data (from `source` or into `sink`), the final reply.
  void Receive(const std::string& command, const TByteSink& sink, std::int64_t restart = -1);
  void Send(const std::string& command, const std::function<bool(std::string& block)>& source, std::int64_t restart = -1);

 private:
  void Login();
  // The data connection, connected (passive) or listening (active).
  void OpenData(TSocketConnection& data);
  void Transfer(const std::string& command, std::int64_t restart, const std::function<void(TSocketConnection&)>& move);

  TSocketConnection control_;
};

}  // namespace scrivel::net
