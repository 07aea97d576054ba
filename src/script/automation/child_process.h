#pragma once
// Child processes of the shell server: a command line split into its arguments and
// started without a shell, optionally with its standard streams on pipes.

#include <sys/types.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel::automation {

// Blanks separate arguments; double or single quotes group (and are removed), and a
// backslash outside single quotes takes the next character literally.
std::vector<std::string> SplitCommandLine(std::string_view line);

class TChildProcess {
 public:
  enum Stream { kOut = 0, kErr = 1 };

  // Starts `argv` (UTF-8); with `pipes`, its stdin, stdout and stderr are pipes of ours,
  // otherwise it shares ours. Null when it could not be started.
  static std::unique_ptr<TChildProcess> Start(const std::vector<std::string>& argv, bool pipes);
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  pid_t Pid() const noexcept { return pid_; }
  // Waits for the end; the exit status (128 + signal for a killed child).
  int Wait();
  // Whether it has ended, without waiting.
  bool Finished();
  int ExitCode() const noexcept { return exitCode_; }
  void Terminate();
  // Moves output of `stream` to `out`, waiting for some while there is none; false once
  // the stream has ended. Both streams are drained meanwhile, so a child blocked on the
  // other one never stalls the reader.
  bool Read(Stream stream, std::string& out);
  bool WriteInput(std::string_view text);
  void CloseInput();

 private:
  TChildProcess() = default;
  void Settle(int status);
  void PollOnce();

  pid_t pid_ = -1;
  bool finished_ = false;
  int exitCode_ = 0;
  int input_ = -1;
  int output_[2] = {-1, -1};
  std::string pending_[2];
};

}  // namespace scrivel::automation
