/*
 * Splits command lines and runs child processes through posix_spawnp, with optional pipes for the
 * three standard streams. Start creates the child; Read gathers output through PollOnce into one
 * buffer per stream, and WriteInput feeds its input. Wait and Finished both record the end through
 * Settle, after which the process id is not waited for again. Children that outlive their object
 * go to a list that the next Start works through.
 */
#include "script/automation/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>

extern char** environ;

namespace scrivel::automation {

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> out;
  std::string current;
  // Tells an empty quoted argument from no argument: `a "" b` gives three arguments, the second
  // one empty. Quotes do not end a word, so `"a b"c` gives `a bc`.
  bool inWord = false;
  char quote = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quote) {
      if (c == quote) {
        quote = 0;
      } else if (c == '\\' && quote == '"' && i + 1 < line.size()) {
        current += line[++i];
      } else {
        current += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == '\\' && i + 1 < line.size()) {
      current += line[++i];
      inWord = true;
    } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      if (inWord) out.push_back(std::move(current));
      current.clear();
      inWord = false;
    } else {
      current += c;
      inWord = true;
    }
  }
  if (inWord) out.push_back(std::move(current));
  return out;
}

namespace {

// Children that were still running when their object went: reaped once they end.
std::vector<pid_t>& Orphans() {
  static std::vector<pid_t> pids;
  return pids;
}

void ReapOrphans() {
  auto& pids = Orphans();
  // waitpid returns 0 while the child is still running, which keeps it listed. A reaped child, or
  // one that can no longer be waited for, is removed.
  std::erase_if(pids, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void CloseBoth(int fds[2]) {
  for (int i = 0; i < 2; ++i) {
    if (fds[i] >= 0) close(fds[i]);
    fds[i] = -1;
  }
}

}  // namespace

std::unique_ptr<TChildProcess> TChildProcess::Start(const std::vector<std::string>& argv, bool pipes) {
  ReapOrphans();
  if (argv.empty()) return nullptr;
  std::vector<char*> args;
  // The pointers lead into the strings of `argv`, which must stay unchanged until the spawn has
  // returned.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (pipes) {
    // O_CLOEXEC keeps the original descriptors out of the started program; the copies made by dup2
    // lack the flag and stay open as 0, 1 and 2. Pipes not yet made are still -1, which CloseBoth
    // skips.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
      CloseBoth(in);
      CloseBoth(out);
      CloseBoth(err);
      posix_spawn_file_actions_destroy(&actions);
      return nullptr;
    }
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  }
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  std::unique_ptr<TChildProcess> child(new TChildProcess);
  if (pipes) {
    // The child's ends must be closed here, or our own copies of the write ends would keep Read
    // from ever seeing the end of output.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    child->input_ = in[1];
    child->output_[kOut] = out[0];
    child->output_[kErr] = err[0];
  }
  // Tested only after the child object owns our pipe ends, so its destructor closes them; pid_ is
  // still -1, so nothing is waited for.
  if (failed) return nullptr;
  child->pid_ = pid;
  return child;
}

TChildProcess::~TChildProcess() {
  CloseInput();
  CloseBoth(output_);
  // A child still running is left alone, and reaped later.
  if (pid_ > 0 && !Finished()) Orphans().push_back(pid_);
}

void TChildProcess::Settle(int status) {
  finished_ = true;
  // A child killed by signal 9 gives 128 + 9 = 137.
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 0;
}

int TChildProcess::Wait() {
  int status = 0;
  while (!finished_) {
    if (waitpid(pid_, &status, 0) == pid_) Settle(status);
    else if (errno != EINTR) finished_ = true;
  }
  return exitCode_;
}

bool TChildProcess::Finished() {
  if (finished_) return true;
  int status = 0;
  // A result of 0 means still running; an error counts as ended and leaves the exit code as it
  // was.
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == pid_) Settle(status);
  else if (r < 0) finished_ = true;
  return finished_;
}

void TChildProcess::Terminate() {
  // Finished reaps a child that has already ended, so the signal is not sent to a process id the
  // system may have given to another process.
  if (!Finished()) kill(pid_, SIGTERM);
}

void TChildProcess::PollOnce() {
  pollfd fds[2];
  int n = 0;
  Stream which[2];
  // Closed streams are left out, so positions in `fds` can differ from stream numbers; `which`
  // maps them back.
  for (int s = 0; s < 2; ++s) {
    if (output_[s] < 0) continue;
    fds[n] = {output_[s], POLLIN, 0};
    which[n++] = static_cast<Stream>(s);
  }
  if (n == 0 || poll(fds, static_cast<nfds_t>(n), -1) <= 0) return;
  for (int i = 0; i < n; ++i) {
    // A hang-up is read as well, since output may remain in the pipe; the stream closes once read
    // returns 0 or fails for a reason other than an interruption.
    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    char chunk[65536];
    const ssize_t got = read(fds[i].fd, chunk, sizeof chunk);
    if (got > 0) {
      pending_[which[i]].append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      close(output_[which[i]]);
      output_[which[i]] = -1;
    }
  }
}

bool TChildProcess::Read(Stream stream, std::string& out) {
  while (pending_[stream].empty() && output_[stream] >= 0) PollOnce();
  if (pending_[stream].empty()) return false;
  out += pending_[stream];
  pending_[stream].clear();
  return true;
}

bool TChildProcess::WriteInput(std::string_view text) {
  // A child that closed its input must not end us with SIGPIPE: the signal is held back
  // and a pending one taken.
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  bool ok = input_ >= 0;
  while (ok && !text.empty()) {
    const ssize_t done = write(input_, text.data(), text.size());
    if (done >= 0) {
      text.remove_prefix(static_cast<std::size_t>(done));
    } else if (errno != EINTR) {
      if (errno == EPIPE) {
        // The zero timeout takes the pending SIGPIPE without waiting. This must happen before the
        // old mask returns, or the signal would be delivered then.
        const timespec none{0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
      }
      ok = false;
    }
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

void TChildProcess::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

}  // namespace scrivel::automation
