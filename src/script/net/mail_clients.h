#pragma once
// The SMTP and POP3 clients of the mail objects, on the socket layer: commands and
// replies as status messages, the envelope and DATA with dot-stuffing, multi-line POP3
// answers with the stuffing undone.

#include <string>
#include <utility>

#include "script/net/mail_message.h"
#include "script/net/socket_connection.h"

namespace scrivel::net {

class TSmtpClient {
 public:
  TSocketConnection& Connection() noexcept { return connection_; }
  // Greeting 220, then HELO with the connection's local address, answered by 250.
  void Connect(const std::string& host, int port);
  // MAIL FROM, RCPT TO for each address of To, DATA, the composed lines, ".".
  void Send(TMailMessage& message, const std::string& boundary, double nowUtcDays);
  // QUIT without waiting for its reply, then closes.
  void Quit();

 private:
  // Sends a line (none when empty) and reads the reply; a code above 399 fails.
  std::pair<int, std::string> Command(const std::string& line, int expected);
  std::pair<int, std::string> ReadReply();

  TSocketConnection connection_;
};

class TPop3Client {
 public:
  TSocketConnection& Connection() noexcept { return connection_; }
  // Greeting, USER, PASS; the number of messages from STAT (0 when it fails).
  int Connect(const std::string& host, int port, const std::string& user, const std::string& password);
  // RETR or TOP: the message up to the line ".", stuffing undone.
  std::string Retrieve(int number);
  std::string Top(int number, int lines);
  void Delete(int number);
  // QUIT, its reply read (failures ignored), then closes.
  void Quit();

 private:
  // Sends a line (none when empty); the text after "+OK", failing on anything else.
  std::string Command(const std::string& line, const std::string& shown = {});
  std::string ReadMultiline();

  TSocketConnection connection_;
};

}  // namespace scrivel::net
