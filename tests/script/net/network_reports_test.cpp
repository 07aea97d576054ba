// What a failing network method reports (scripts see only the error name in catch), the
// status lines of `debug`, and the program's hook running while a call waits.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "script/core/code_page.h"
#include "script/core/scrivel.h"

namespace scrivel {
namespace {

// A loopback port that nothing listens on.
int closedPort() {
  // The address keeps port 0, so bind lets the kernel pick a free port and getsockname reads back
  // which one. Closing the socket without ever listening leaves a port number that refuses
  // connections.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // getsockname reads this as the buffer size and overwrites it with the size used, so it has to
  // be set before the call.
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

// Replaces each occurrence of one text by another. The search resumes behind the inserted text, so
// a replacement that contains the searched text is not replaced again. The searched text must not
// be empty, since an empty one is found at each position.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// The report of the script's uncaught error.
std::string errorOf(const std::string& source, THostServices* host = nullptr) {
  // A null host is the default and means that the test brings no host services of its own. The
  // report stays empty when the script ends without an uncaught error.
  TScrivel scrivel(host);
  std::string report;
  scrivel.OnError = [&report](TJBaseScrivel&, int, const std::string& message) { report = message; };
  // The word URL in a script stands for an address on a closed port, so a request fails at
  // connecting without leaving the machine. Scripts without that word compile unchanged. EXPECT is
  // used because ASSERT cannot return from a function that yields a string.
  EXPECT_TRUE(scrivel.Compile(replaced(source, "URL", "http://127.0.0.1:" + std::to_string(closedPort()) + "/")));
  scrivel.Run();
  return report;
}

// A script that must fail, and the text expected after the error name and its code.
struct MessageCase {
  const char* name;
  const char* source;
  const char* message;
};

// Test listings show the case's name, not its bytes.
void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class NetworkErrorMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(NetworkErrorMessage, NamesObjectAndMethod) {
  // The rows share the error name and code, so they list only the part that differs.
  EXPECT_EQ(errorOf(GetParam().source), std::string("Exception: ESocketError(1) => ") + GetParam().message);
}

// The expected names are not always those of the called method: getFile reports HTTP.get, HTTPS
// reports as HTTP, and open reports HTTP.connect. The POP3 and SMTP messages lack the word "error"
// at the end. In HttpConnect the failing get is caught first, so that the report comes from open
// alone.
const MessageCase kMessages[] = {
    {"HttpGet", "new HTTP().get('URL');", "HTTP.get error"},
    {"HttpGetFile", "new HTTP().getFile('URL', 'x');", "HTTP.get error"},
    {"HttpPost", "new HTTP().post('URL', 'a=1');", "HTTP.post error"},
    {"HttpHead", "new HTTP().head('URL');", "HTTP.head error"},
    {"HttpRequest", "new HTTP().request('GET', 'URL');", "HTTP.request error"},
    {"HttpResponse", "new HTTP().response();", "HTTP.response error"},
    {"HttpCapture", "new HTTP().capture('x');", "HTTP.capture error"},
    {"HttpRead", "new HTTP().read();", "HTTP.read error"},
    {"HttpReadln", "new HTTP().readln();", "HTTP.readln error"},
    {"HttpWrite", "new HTTP().write('x');", "HTTP.write error"},
    {"HttpWriteln", "new HTTP().writeln();", "HTTP.writeln error"},
    {"HttpConnect", "var h = new HTTP(); try { h.get('URL'); } catch (e) {} h.open();", "HTTP.connect error"},
    {"HttpsGet", "new HTTPS().get('URL');", "HTTP.get error"},
    {"TcpConnect", "var t = new TCPSocket(); t.host = '127.0.0.1'; t.port = 1; t.connect();", "TCPSocket.connect error"},
    {"TcpAbort", "new TCPSocket().abort();", "TCPSocket.abort error"},
    {"TcpRead", "new TCPSocket().read(3);", "TCPSocket.read error"},
    {"TcpReadln", "new TCPSocket().readln();", "TCPSocket.readln error"},
    {"TcpWrite", "new TCPSocket().write('x');", "TCPSocket.write error"},
    {"TcpWriteln", "new TCPSocket().writeln('x');", "TCPSocket.writeln error"},
    {"TcpCapture", "new TCPSocket().capture('x');", "TCPSocket.capture error"},
    {"TcpSendFile", "new TCPSocket().sendFile('" TEST_DATA_DIR "/script/net/network_reports_test.cpp');",
     "TCPSocket.sendFile error"},
    {"TcpAccept", "new TCPSocket().accept();", "TCPSocket.accept error"},
    {"TcpCreate", "new TCPSocket(0);", "TCPSocket.create error"},
    {"FtpConnect", "var f = new FTP('127.0.0.1', 1); f.connect();", "FTP.connect error"},
    {"FtpChangeDir", "new FTP().changeDir('x');", "FTP.changeDir error"},
    {"FtpList", "new FTP().list();", "FTP.list error"},
    {"FtpDownload", "new FTP().download('a', 'b');", "FTP.download error"},
    {"FtpUploadMissingFile", "new FTP().upload('/no/such/file', 'b');", "FTP.upload error"},
    {"FtpRenameWithoutTarget", "new FTP().rename('a');", "FTP.rename error"},
    {"Pop3Connect", "var p = new POP3('127.0.0.1', 1); p.userid = 'u'; p.connect();", "POP3.connect"},
    {"Pop3WithoutUser", "new POP3('127.0.0.1', 1).connect();", "POP3.connect"},
    {"Pop3GetMail", "new POP3().getMail(1);", "POP3.getMail"},
    {"Pop3Delete", "new POP3().delete(1);", "POP3.delete"},
    {"SmtpConnect", "new SMTP('127.0.0.1', 1).connect();", "SMTP.connect"},
    {"SmtpSendMail", "new SMTP().sendMail();", "SMTP.sendMail"},
};

INSTANTIATE_TEST_SUITE_P(Methods, NetworkErrorMessage, ::testing::ValuesIn(kMessages),
                         [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

TEST(NetworkErrorMessage, FailedBindNamesBind) {
  // Two sockets cannot listen on one port.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Port 0 again lets the kernel choose, but here the socket stays open and listening until the
  // script has tried to bind the same port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // ASSERT stops the test here, because without an occupied port the script's bind would have no
  // reason to fail.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(fd, 1), 0);
  socklen_t length = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));
  EXPECT_EQ(errorOf("var t = new TCPSocket(); t.host = '127.0.0.1'; t.port = " + port + "; t.bind();"),
            "Exception: ESocketError(1) => TCPSocket.bind error");
  close(fd);
}

TEST(NetworkDebug, StatusLinesOfLevelsOneAndTwoGoToTheOutput) {
  TScrivel scrivel;
  std::string out;
  scrivel.OnStdout = [&out](TJBaseScrivel&, const std::string& text) { out += text; };
  const std::string url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
  // The second get runs with debug switched off and fails in the same way. As the output is
  // compared whole, any status line from it would break the test.
  ASSERT_TRUE(scrivel.Compile("var h = new HTTP(); h.debug = true; try { h.get('" + url + "'); } catch (e) {}"
                              "h.debug = false; try { h.get('" + url + "'); } catch (e) {}"));
  scrivel.Run();
  const std::string port = url.substr(17, url.size() - 18);
  // The lines must come in this order: start of the call, resolving, connecting, the failure, the
  // abnormal end. The pieces with Japanese text go through the code page conversion before they
  // are compared with the script's output.
  EXPECT_EQ(out, codepage::fromUtf8("nfo>" + url + "をgetします\r\n") + "rtn>resolving 127.0.0.1\r\n" +
                     "rtn>connecting to 127.0.0.1 port " + port + "\r\n" + "err>cannot connect to 127.0.0.1 port " + port +
                     ": Connection refused\r\n" + codepage::fromUtf8("nfo>" + url + "のget異常終了\r\n"));
}

// Counts how often the waiting call hands control to the host, and otherwise keeps the plain
// host's behaviour.
class CountingHost : public TPlainHostServices {
 public:
  void ProcessEventsWhileWaiting() override { ++calls; }
  int calls = 0;
};

TEST(NetworkWait, TheHostRunsWhileACallWaits) {
  // A listener that never answers: the read waits out its one second in slices.
  CountingHost host;
  // Both ends live in one script. The server socket binds without a port set, and the client takes
  // the port from it. Nothing accepts the connection or sends data, so connect succeeds and only
  // the read runs into its timeout.
  const std::string report = errorOf(
      "var s = new TCPSocket(); s.host = '127.0.0.1'; s.bind();"
      "var c = new TCPSocket(); c.host = '127.0.0.1'; c.port = s.port; c.timeout = 1; c.connect(); c.read(1);",
      &host);
  EXPECT_EQ(report, "Exception: ESocketError(1) => TCPSocket.read error");
  // More than ten calls show that the wait is cut into slices; a hook run just once before or
  // after the wait would not pass.
  EXPECT_GT(host.calls, 10);
}

}  // namespace
}  // namespace scrivel
