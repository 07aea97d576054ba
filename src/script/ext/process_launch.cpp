#include "script/ext/process_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace scrivel {

bool launchDetached(const std::vector<std::string>& arguments, const std::string& directory) {
  if (arguments.empty() || arguments[0].empty()) return false;
  // Everything the children need is made before fork: only async-signal-safe calls follow.
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    close(report[0]);
    close(report[1]);
    return false;
  }
  if (child == 0) {
    setsid();
    if (fork() == 0) {
      // The program starts with the signal state a shell would give it.
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      signal(SIGPIPE, SIG_DFL);
      int error = 0;
      if (!directory.empty() && chdir(directory.c_str()) != 0) error = errno;
      if (error == 0) {
        execvp(argv[0], argv.data());
        error = errno;
      }
      // The exec failed: tell the caller, whose end of the pipe sees EOF on success.
      [[maybe_unused]] const ssize_t n = write(report[1], &error, sizeof error);
      _exit(127);
    }
    _exit(0);
  }
  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  return got == 0;
}

}  // namespace scrivel
