// While one skin's script waits on a slow server, the other skins go on drawing and
// running their timers; the waiting skin's own timers are held, and closing it takes
// effect when the call returns.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "app/skin_list.h"
#include "skin/ex_label.h"
#include "skin/scrivel_skin_engine.h"
#include "skin/skin_form.h"

namespace tavolin {
namespace {

using namespace std::chrono_literals;

// One HTTP answer on 127.0.0.1, given only after `delay`.
class SlowServer {
 public:
  explicit SlowServer(std::chrono::milliseconds delay) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 1);
    socklen_t length = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this, delay] {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      accepted_ = true;
      std::this_thread::sleep_for(delay);
      const char answer[] = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";
      send(client, answer, sizeof answer - 1, MSG_NOSIGNAL);
      answered_ = true;
      close(client);
    });
  }
  ~SlowServer() {
    shutdown(fd_, SHUT_RDWR);
    thread_.join();
    close(fd_);
  }
  int Port() const { return port_; }
  bool Waiting() const { return accepted_ && !answered_; }

 private:
  int fd_;
  int port_ = 0;
  std::atomic<bool> accepted_{false};
  std::atomic<bool> answered_{false};
  std::thread thread_;
};

std::string WriteSkin(const QTemporaryDir& dir, const char* name, const std::string& body) {
  const std::string path = dir.filePath(name).toStdString();
  std::ofstream(path) << "<skin><window id=\"w\" left=\"40\" top=\"40\" width=\"160\" height=\"60\"/>" << body << "</skin>";
  return path;
}

// Counts up on every tick of its timer.
std::string Counter(const char* id, int interval) {
  return std::string("<text id=\"") + id + "\" value=\"0\" left=\"4\" top=\"4\" width=\"150\" fontsize=\"20\"/>" +
         "<timer id=\"" + id + "Timer\" interval=\"" + std::to_string(interval) + "\"><ontimer>" + id + ".value = \"\" + (parseInt(" + id +
         ".value) + 1);</ontimer></timer>";
}

// -1 once the skin has been torn down (the waiting one is closed during the call).
int CountOf(TSkinForm& form, const char* id) {
  const QLabel* label = form.Labels.Find(id);
  return label ? label->text().toInt() : -1;
}

TEST(NetworkWaitOnX, OtherSkinsLiveWhileOneWaits) {
  QTemporaryDir dir;
  SlowServer server(1500ms);
  TFormList forms;
  SetApplicationSkinList(&forms);
  SetSkinEngineFactory(ScrivelSkinEngines(TScriptLog::Silent));

  auto& ticking = static_cast<TSkinForm&>(forms.Add(std::make_unique<TSkinForm>(WriteSkin(dir, "ticking.xml", Counter("count", 50)))));
  const std::string fetch = "<text id=\"got\" value=\"-\" left=\"4\" top=\"30\"/>"
                            "<timer id=\"go\" interval=\"100\"><ontimer>go.interval = 0; got.value = new HTTP().get("
                            "\"http://127.0.0.1:" + std::to_string(server.Port()) + "/\");</ontimer></timer>" + Counter("own", 50);
  auto& waiting = static_cast<TSkinForm&>(forms.Add(std::make_unique<TSkinForm>(WriteSkin(dir, "waiting.xml", fetch))));
  for (TSkinForm* form : {&ticking, &waiting}) {
    form->SetStoreWriting(TStoreWriting::Never);
    form->LoadSkin();
    form->ShowSkin();
  }
  waiting.move(40, 140);

  // Sampled by a timer of the test, which runs inside the waiting call as well.
  int tickingAtStart = -1, tickingAtEnd = -1, ownAtStart = -1, ownAtEnd = -1;
  QImage firstShot, lastShot;
  bool closeAsked = false;
  QElapsedTimer clock;
  clock.start();
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    if (!server.Waiting()) return;
    QScreen* screen = QGuiApplication::primaryScreen();
    const QImage shot = screen->grabWindow(ticking.winId()).toImage();
    if (tickingAtStart < 0) {
      tickingAtStart = CountOf(ticking, "count");
      ownAtStart = CountOf(waiting, "own");
      firstShot = shot;
    }
    // The call may have returned, and the close been carried out, before the server
    // counts its answer as given.
    if (CountOf(waiting, "own") < 0) return;
    tickingAtEnd = CountOf(ticking, "count");
    ownAtEnd = CountOf(waiting, "own");
    lastShot = shot;
    if (!closeAsked && tickingAtEnd - tickingAtStart > 5) {
      closeAsked = true;
      waiting.close();
    }
  });
  sampler.start(100);

  while (waiting.Labels.Find("got") && waiting.Labels.Find("got")->text() != "ok" && clock.elapsed() < 8000) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Handled once the call has returned.
  QApplication::processEvents(QEventLoop::AllEvents, 50);
  sampler.stop();
  if (const char* shots = std::getenv("TAVOLIN_SHOTS")) lastShot.save(QString(shots) + "/network_wait_ticking.png");

  EXPECT_GT(tickingAtEnd - tickingAtStart, 10) << "the other skin's timer ran during the wait";
  EXPECT_NE(firstShot, lastShot) << "the other skin was drawn again during the wait";
  EXPECT_EQ(ownAtEnd, ownAtStart) << "the waiting skin's own timer was held";
  EXPECT_TRUE(closeAsked);
  EXPECT_FALSE(waiting.isVisible()) << "the close took effect after the call";
  EXPECT_TRUE(ticking.isVisible());

  SetSkinEngineFactory(nullptr);
  forms.Clear();
  SetApplicationSkinList(nullptr);
}

}  // namespace
}  // namespace tavolin
