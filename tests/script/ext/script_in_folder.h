#pragma once
// Runs scripts against a fresh folder: "$DIR/" in the source stands for the folder, and
// the per-user places (registry, trash, runtime files) lie inside it too, so tests never
// touch the real ones and can run in parallel.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "script/core/host_services.h"
#include "script/core/scrivel.h"
#include "support/temp_dir.h"

namespace scrivel::testing {

class ScriptInFolder : public ::testing::Test {
 protected:
  ScriptInFolder() {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
      const std::string folder = dir / (std::string("home-") + name);
      std::filesystem::create_directories(folder);
      setenv(name, folder.c_str(), 1);
    }
  }

  struct Outcome {
    std::string out;
    std::string error;  // the last uncaught error, without its line end
  };

  // Every "$DIR/" of the source replaced by the folder's path.
  std::string Expand(std::string source) const {
    for (std::size_t at; (at = source.find("$DIR/")) != std::string::npos;) source.replace(at, 5, dir.str());
    return source;
  }

  Outcome Run(const std::string& source, THostServices* host = nullptr) {
    TScrivel scrivel(host);
    Outcome o;
    scrivel.OnStdout = [&](TJBaseScrivel&, const std::string& t) { o.out += t; };
    if (scrivel.Compile(Expand(source))) scrivel.Run();
    o.error = scrivel.LastError();
    while (!o.error.empty() && (o.error.back() == '\n' || o.error.back() == '\r')) o.error.pop_back();
    return o;
  }

  // The output, failing the test when the script raised an error.
  std::string Output(const std::string& source, THostServices* host = nullptr) {
    const Outcome o = Run(source, host);
    EXPECT_EQ(o.error, "") << source;
    return o.out;
  }

  tavolin::testing::TempDir dir;
};

// Another process that takes something (a lock) and keeps it until it is killed; the
// kernel then lets go of what it held.
class THoldingChild {
 public:
  // `take` runs in the child and answers whether it got hold.
  template <class Take>
  explicit THoldingChild(Take&& take) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const char answer = take() ? 'y' : 'n';
      [[maybe_unused]] const ssize_t n = write(ready[1], &answer, 1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    if (pid_ > 0 && read(ready[0], &answer_, 1) != 1) answer_ = 0;
    close(ready[0]);
  }
  THoldingChild(const THoldingChild&) = delete;
  THoldingChild& operator=(const THoldingChild&) = delete;
  ~THoldingChild() { Kill(); }

  bool Holds() const { return answer_ == 'y'; }
  void Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  char answer_ = 0;
};

}  // namespace scrivel::testing
