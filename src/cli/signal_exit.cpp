#include "cli/signal_exit.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace tavolin::cli {
namespace {

constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t writing = 0;
volatile std::sig_atomic_t pendingSignal = 0;

// Runs only while no output is in progress, so no stream lock is held and the buffers
// are whole.
[[noreturn]] void FlushAndExit(int signal) {
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(128 + signal);
}

void OnSignal(int signal) {
  if (writing) {
    pendingSignal = signal;
    return;
  }
  FlushAndExit(signal);
}

}  // namespace

void ExitOnSignals() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : kEndingSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (int signal : kEndingSignals) {
    // A signal ignored from the start (nohup, a background job) stays ignored.
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
}

OutputInProgress::OutputInProgress() noexcept { writing = writing + 1; }

OutputInProgress::~OutputInProgress() {
  writing = writing - 1;
  if (writing == 0 && pendingSignal) FlushAndExit(pendingSignal);
}

}  // namespace tavolin::cli
