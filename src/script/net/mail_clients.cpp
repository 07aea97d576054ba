/*
 * Speaks SMTP and POP3 over the TSocketConnection that each client owns, one command at a time.
 * Command sends a line, reads the reply and lets connection_.Fail raise an error when the answer
 * is not the wanted one; the code after a Fail relies on it not returning. Connect has to come
 * first, since it reads the greeting and introduces the client, and Quit ends the session.
 */
#include "script/net/mail_clients.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>

namespace scrivel::net {
namespace {

constexpr std::size_t kLineLimit = 1 << 20;

// The local address of a connected socket as HELO names it.
std::string localAddress(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  // HELO needs some name, so a failed lookup falls back to "localhost".
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "localhost";
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET6) {
    const auto* six = reinterpret_cast<const sockaddr_in6*>(&address);
    // On an IPv6 socket an IPv4 connection appears as ::ffff:a.b.c.d. The IPv4 part is the last
    // four of the 16 bytes, hence index 12, and goes out as plain a.b.c.d.
    if (IN6_IS_ADDR_V4MAPPED(&six->sin6_addr)) {
      inet_ntop(AF_INET, &six->sin6_addr.s6_addr[12], text, sizeof text);
      return text;
    }
    inet_ntop(AF_INET6, &six->sin6_addr, text, sizeof text);
    return std::string("[IPv6:") + text + "]";
  }
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text, sizeof text);
  return text;
}

std::string readLine(TSocketConnection& connection) {
  std::optional<std::string> line = connection.ReadLine(kLineLimit);
  if (!line) connection.Fail("the server closed the connection", ECONNRESET);
  // Reported before the caller judges it, so a refusal also shows up as a status message.
  connection.Report(TStatusKind::Response, *line);
  return *line;
}

}  // namespace

// ---- SMTP

std::pair<int, std::string> TSmtpClient::ReadReply() {
  // Only the last line counts: "250-a" followed by "250 b" returns 250 and "b".
  for (;;) {
    const std::string line = readLine(connection_);
    // "250-" continues a reply, "250 " ends it.
    if (line.size() > 3 && line[3] == '-') continue;
    // Stands for a line without three leading digits; being above 399, it makes Command fail.
    int code = 999;
    if (line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) && std::isdigit(static_cast<unsigned char>(line[1])) &&
        std::isdigit(static_cast<unsigned char>(line[2]))) {
      code = std::stoi(line.substr(0, 3));
    }
    return {code, line.size() > 4 ? line.substr(4) : std::string()};
  }
}

// With an empty line nothing is sent and only a reply is read, as for the greeting and after the
// mail data. The code must equal expected exactly: another code below 400 fails too.
std::pair<int, std::string> TSmtpClient::Command(const std::string& line, int expected) {
  if (!line.empty()) {
    connection_.Report(TStatusKind::Command, line);
    connection_.Send(line + "\r\n");
  }
  const auto reply = ReadReply();
  if (reply.first > 399 || reply.first != expected) {
    connection_.Fail("the server answered " + std::to_string(reply.first) + " " + reply.second);
  }
  return reply;
}

void TSmtpClient::Connect(const std::string& host, int port) {
  connection_.Connect(host, port);
  Command("", 220);
  Command("HELO " + localAddress(connection_.Handle()), 250);
}

void TSmtpClient::Send(TMailMessage& message, const std::string& boundary, double nowUtcDays) {
  const std::string* from = message.Field("From");
  // Only the first From address becomes the envelope sender; without one the command carries "<>".
  const std::vector<std::string> senders = TMailMessage::Addresses(from ? *from : std::string());
  Command("MAIL FROM:<" + (senders.empty() ? std::string() : senders.front()) + ">", 250);
  const std::string* to = message.Field("To");
  const std::vector<std::string> recipients = TMailMessage::Addresses(to ? *to : std::string());
  if (recipients.empty()) connection_.Fail("the mail names no recipient");
  for (const std::string& recipient : recipients) Command("RCPT TO:<" + recipient + ">", 250);
  // Composed before DATA, so an unreadable attachment raises its error while the server still
  // waits for a command, not in the middle of a message.
  const std::vector<std::string> lines = message.Compose(boundary, nowUtcDays);
  Command("DATA", 354);
  std::string data;
  bool header = true;
  for (const std::string& line : lines) {
    // The first empty line ends the header; body lines are sent but not reported.
    if (line.empty()) header = false;
    if (header) connection_.Report(TStatusKind::Command, line);
    // A lone dot ends the message, so a line starting with a dot gets a second one: ".x" goes out
    // as "..x".
    data += (line.starts_with(".") ? "." : "") + line + "\r\n";
  }
  connection_.Send(data + "\r\n.\r\n");
  // The server's verdict on the message: a refused mail must not pass for sent.
  Command("", 250);
}

void TSmtpClient::Quit() {
  if (connection_.IsOpen()) {
    try {
      connection_.Report(TStatusKind::Command, "QUIT");
      // A socket failure here is swallowed so that Close below still runs.
      connection_.Send("QUIT\r\n");
    } catch (const ESocketFailure&) {
    }
  }
  connection_.Close();
}

// ---- POP3

std::string TPop3Client::Command(const std::string& line, const std::string& shown) {
  if (!line.empty()) {
    connection_.Report(TStatusKind::Command, shown.empty() ? line : shown);
    connection_.Send(line + "\r\n");
  }
  const std::string reply = readLine(connection_);
  if (!reply.starts_with("+OK")) connection_.Fail("the server answered " + reply);
  // Skips "+OK " with its blank: "+OK 3 1200" gives "3 1200".
  return reply.size() > 4 ? reply.substr(4) : std::string();
}

std::string TPop3Client::ReadMultiline() {
  std::string message;
  for (;;) {
    std::optional<std::string> line = connection_.ReadLine(kLineLimit);
    if (!line) connection_.Fail("the server closed the connection inside a message", ECONNRESET);
    // Tested before the stuffing is undone: a body line "." arrives as "..", so it does not end
    // the message and becomes "." below.
    if (*line == ".") return message;
    message += (line->starts_with(".") ? line->substr(1) : *line) + "\r\n";
  }
}

int TPop3Client::Connect(const std::string& host, int port, const std::string& user, const std::string& password) {
  if (user.empty()) connection_.Fail("AuthenticationNeeded");
  connection_.Connect(host, port);
  Command("");
  Command("USER " + user);
  Command("PASS " + password, "PASS " + std::string(password.size(), '*'));
  try {
    const std::string status = Command("STAT");
    // "3 1200" gives 3; a text that does not start with a number makes stoi throw, which counts as
    // 0.
    return std::stoi(status.substr(0, status.find(' ')));
  } catch (const std::exception&) {
    return 0;
  }
}

std::string TPop3Client::Retrieve(int number) {
  Command("RETR " + std::to_string(number));
  return ReadMultiline();
}

std::string TPop3Client::Top(int number, int lines) {
  Command("TOP " + std::to_string(number) + " " + std::to_string(lines));
  return ReadMultiline();
}

void TPop3Client::Delete(int number) { Command("DELE " + std::to_string(number)); }

void TPop3Client::Quit() {
  try {
    // A POP3 server removes the messages marked by DELE only once it gets QUIT; closing without it
    // would keep them.
    if (connection_.IsOpen()) Command("QUIT");
  } catch (const ESocketFailure&) {
  }
  connection_.Close();
}

}  // namespace scrivel::net
