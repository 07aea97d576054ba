/*
 * Carries a signal into Qt's event loop: the handler sets a flag and writes a byte to a socket
 * pair, whose other end wakes a notifier that runs the callback.
 */
#include "platform/termination_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace tavolin::platform {

namespace {

// The handler writes to end 1 and the notifier reads from end 0.
int signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t pending = 0;

// Only async-signal-safe work here: the event loop reads the byte.
void onSignal(int) {
  pending = 1;
  char byte = 1;
  [[maybe_unused]] ssize_t ignored = write(signalPipe[1], &byte, 1);
}

}  // namespace

void OnTerminationSignals(std::function<void()> exit) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
  QObject::connect(notifier, &QSocketNotifier::activated, [exit = std::move(exit)] {
    char byte;
    [[maybe_unused]] ssize_t ignored = read(signalPipe[0], &byte, 1);
    // Cleared before `exit` so that work done inside it is not told to stop.
    pending = 0;
    exit();
  });
  // Handlers go in last, once the sockets and notifier exist.
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool TerminationPending() { return pending != 0; }

}  // namespace tavolin::platform
