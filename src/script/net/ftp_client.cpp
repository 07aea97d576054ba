/*
 * Runs an FTP session: one control connection carries commands and replies, and each transfer
 * opens its own data connection beside it. Connect has to succeed first, as it reads the greeting
 * and logs in. Replies are matched to commands by order alone, so each must be read before the
 * next command; a transfer command has two, one before and one after the data. Failures go through
 * control_.Fail, which must not return.
 */
#include "script/net/ftp_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace scrivel::net {
namespace {

constexpr std::size_t kLineLimit = 64 * 1024;

bool threeDigits(const std::string& line) {
  return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]));
}

// An entry below 10 stands for a whole reply class: 2 accepts 226, as 226 / 100 is 2, while 331
// accepts just 331.
bool accepts(int code, std::initializer_list<int> accepted) {
  for (const int a : accepted) {
    if (a < 10 ? code / 100 == a : code == a) return true;
  }
  return false;
}

struct TPeer {
  std::string address;
  int family = AF_INET;
};

TPeer addressOf(int fd, bool local) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  (local ? getsockname : getpeername)(fd, reinterpret_cast<sockaddr*>(&address), &length);
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET6) {
    const auto* six = reinterpret_cast<const sockaddr_in6*>(&address);
    // An IPv4 peer on an IPv6 socket shows up as a mapped address whose last four bytes, from
    // offset 12, are the IPv4 address. Returning AF_INET makes OpenData use PASV or PORT for it.
    if (IN6_IS_ADDR_V4MAPPED(&six->sin6_addr)) {
      inet_ntop(AF_INET, &six->sin6_addr.s6_addr[12], text, sizeof text);
      return {text, AF_INET};
    }
    inet_ntop(AF_INET6, &six->sin6_addr, text, sizeof text);
    return {text, AF_INET6};
  }
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&address)->sin_addr, text, sizeof text);
  return {text, AF_INET};
}

// The port of "(h1,h2,h3,h4,p1,p2)" (PASV) or "(|||port|)" (EPSV); 0 when there is none.
int passivePort(const std::string& text, bool extended) {
  const std::size_t open = text.find('(');
  if (open == std::string::npos) return 0;
  const std::string inside = text.substr(open + 1, text.find(')', open) - open - 1);
  if (extended) {
    // For "|||6446|" the search starts before the closing bar and finds the third one; atoi then
    // reads 6446 and stops at the closing bar.
    const std::size_t last = inside.rfind('|', inside.size() - 2);
    return last == std::string::npos ? 0 : std::atoi(inside.c_str() + last + 1);
  }
  int n[6] = {};
  if (std::sscanf(inside.c_str(), "%d,%d,%d,%d,%d,%d", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]) != 6) return 0;
  // The port comes as two bytes, high one first: 19,137 gives 19 * 256 + 137 = 5001.
  return n[4] * 256 + n[5];
}

}  // namespace

TFtpReply TFtpClient::ReadReply() {
  TFtpReply reply;
  std::optional<std::string> line = control_.ReadLine(kLineLimit);
  if (!line) control_.Fail("the server closed the connection", ECONNRESET);
  control_.Report(TStatusKind::Response, *line);
  reply.text = *line;
  // A line without a code gets 999, which matches no reply accepted here and so ends in a failure.
  reply.code = threeDigits(*line) ? std::stoi(line->substr(0, 3)) : 999;
  // "123-" opens a reply that "123 " ends.
  if (line->size() > 3 && (*line)[3] == '-') {
    const std::string end = line->substr(0, 3) + " ";
    do {
      line = control_.ReadLine(kLineLimit);
      if (!line) control_.Fail("the server closed the connection", ECONNRESET);
      control_.Report(TStatusKind::Response, *line);
      reply.text += "\r\n" + *line;
    } while (!line->starts_with(end));
  }
  lastReply = reply.text;
  return reply;
}

// The reply stays unread, so the caller must fetch it with ReadReply before the next Command,
// which would otherwise take it for its own.
void TFtpClient::SendOnly(const std::string& line) {
  control_.Report(TStatusKind::Command, line);
  control_.Send(line + "\r\n");
}

TFtpReply TFtpClient::Command(const std::string& line, std::initializer_list<int> accepted, const std::string& shown) {
  control_.Report(TStatusKind::Command, shown.empty() ? line : shown);
  control_.Send(line + "\r\n");
  const TFtpReply reply = ReadReply();
  if (!accepts(reply.code, accepted)) control_.Fail("the server answered " + reply.text);
  return reply;
}

void TFtpClient::Connect() {
  if (user.empty()) control_.Fail("AuthenticationNeeded");
  if (proxy.empty()) {
    control_.Connect(host, port);
  } else {
    const std::size_t colon = proxy.rfind(':');
    // A "]" after the last colon means the colon belongs to a bracketed IPv6 address, so the whole
    // text is the host and port 21 is used; "gate:2121" splits into gate and 2121.
    const bool hasPort = colon != std::string::npos && proxy.find(']', colon) == std::string::npos;
    control_.Connect(hasPort ? proxy.substr(0, colon) : proxy, hasPort ? std::atoi(proxy.c_str() + colon + 1) : 21);
  }
  const TFtpReply greeting = ReadReply();
  if (greeting.code != 220) control_.Fail("the server greeted with " + greeting.text);
  Login();
}

void TFtpClient::Login() {
  const std::string name = proxy.empty() ? user : user + "@" + host;
  const TFtpReply reply = Command("USER " + name, {2, 3});
  TFtpReply final = reply;
  // A 230 to USER logs in without a password; a reply other than 230 or 331 fails the check below.
  // The status report shows asterisks for the password.
  if (reply.code == 331) final = Command("PASS " + password, {2, 3}, "PASS " + std::string(password.size(), '*'));
  if (final.code != 230) control_.Fail("ftp login failed");
}

void TFtpClient::Quit() {
  if (control_.IsOpen()) {
    // The server may already be gone; the local side closes all the same.
    try {
      Command("QUIT", {2});
    } catch (const ESocketFailure&) {
    }
  }
  control_.Close();
}

void TFtpClient::OpenData(TSocketConnection& data) {
  if (prepareData) prepareData(data);
  data.SetTimeout(control_.Timeout());
  const TPeer peer = addressOf(control_.Handle(), false);
  if (passive) {
    // The data goes to the server we talk to, whatever address its answer names.
    int dataPort = 0;
    if (peer.family == AF_INET6) dataPort = passivePort(Command("EPSV", {2, 5}).text, true);
    if (dataPort == 0 && peer.family == AF_INET) dataPort = passivePort(Command("PASV", {2}).text, false);
    if (dataPort == 0) control_.Fail("no passive port in the server's answer", EPROTO);
    data.Connect(peer.address, dataPort);
    return;
  }
  const TPeer local = addressOf(control_.Handle(), true);
  // Port 0 lets the system choose. Listening comes before PORT or EPRT because the port they
  // announce must already be open.
  data.Listen(local.address, 0, 1);
  const int listening = data.LocalPort();
  if (local.family == AF_INET6) {
    Command("EPRT |2|" + local.address + "|" + std::to_string(listening) + "|", {2});
  } else {
    std::string dotted = local.address;
    for (char& c : dotted) c = c == '.' ? ',' : c;
    Command("PORT " + dotted + "," + std::to_string(listening / 256) + "," + std::to_string(listening % 256), {2});
  }
}

void TFtpClient::Transfer(const std::string& command, std::int64_t restart, const std::function<void(TSocketConnection&)>& move) {
  Command("TYPE " + type, {2});
  // Servers refuse REST in ASCII mode, where a restart at 0 means nothing anyway.
  if (restart > 0 || (restart == 0 && type != "A")) Command("REST " + std::to_string(restart), {3});
  TSocketConnection data;
  OpenData(data);
  // In active mode the server connects after it has this command, so Accept has to follow it.
  Command(command, {1});
  if (!passive) {
    // The server connects back within the time limit or not at all.
    const int fd = data.Accept(TSocketConnection::TAcceptWait::Limited);
    data.Adopt(fd);
  }
  move(data);
  // For an upload the close marks the end of the file, so it has to come before the wait for the
  // final reply.
  data.Close();
  const TFtpReply done = ReadReply();
  if (!accepts(done.code, {2})) control_.Fail("the transfer ended with " + done.text);
}

void TFtpClient::Receive(const std::string& command, const TByteSink& sink, std::int64_t restart) {
  Transfer(command, restart, [&sink](TSocketConnection& data) { data.ReadInto(-1, sink); });
}

void TFtpClient::Send(const std::string& command, const std::function<bool(std::string& block)>& source, std::int64_t restart) {
  Transfer(command, restart, [&source](TSocketConnection& data) {
    // One buffer serves all blocks, so the source has to replace its content; what it holds when
    // the source returns false is not sent.
    std::string block;
    while (source(block)) data.Send(block);
  });
}

}  // namespace scrivel::net
