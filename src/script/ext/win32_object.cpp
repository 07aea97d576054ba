/*
 * Offers scripts a few Windows-style system calls, carried out with POSIX and standard library
 * means. Both launching methods convert their text to UTF-8, build an argument list and pass it to
 * launchDetached, whose result the script receives as a boolean. Too few arguments for a launch
 * raise a script error, while an unsupported shellExecute request just yields false.
 */
#include "script/ext/win32_object.h"

#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/ext/command_line.h"
#include "script/ext/process_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace scrivel {
namespace {

std::string lower(std::string text) {
  // Taking the character as unsigned char matters: std::tolower is undefined for negative values
  // other than EOF, which plain char can produce for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  // Directories usually carry the execute bit too, so the regular-file test is what keeps them
  // out.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A path to an executable file, or a bare name found along PATH.
bool isProgram(const std::string& file) {
  if (file.find('/') != std::string::npos) return isExecutableFile(file);
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  // Takes one colon-separated folder per pass: "/usr/bin:/bin" tries /usr/bin, then /bin. Empty
  // entries are skipped, and without a colon the remainder is the last folder.
  while (!file.empty() && !rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    if (!dir.empty() && isExecutableFile(dir + "/" + file)) return true;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
}

}  // namespace

TJWin32Object::TJWin32Object(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) { SetClassName("Win32"); }

const TJMethodTable* TJWin32Object::Methods() const {
  using T = TJWin32Object;
  static const TJMethodTable table{{
                                       {"sleep", &T::DoSleep},
                                       {"winExec", &T::DoWinExec},
                                       {"shellExecute", &T::DoShellExecute},
                                       {"getTickCount", &T::DoGetTickCount},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJWin32Object::DoSleep(TJValueList* args, TJValue& result) {
  const std::int32_t ms = ArgCount(args) > 0 ? args->Get(0).ToInteger() : 0;
  // Blocks the calling thread; a missing, zero or negative time returns at once.
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  result.SetObject(this);
}

void TJWin32Object::DoWinExec(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) throw EJThrow(errors::kWin32Error, "winExec error");
  result.SetBool(launchDetached(splitCommandLine(codepage::toUtf8(args->Get(0).ToString().View()))));
}

// "open" (or no operation, the shell's default) runs a program file with the parameters
// and hands anything else to the desktop's opener; other operations are not offered.
void TJWin32Object::DoShellExecute(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 2) throw EJThrow(errors::kWin32Error, "shellExecute error");
  const std::string operation = lower(args->Get(0).ToString().Std());
  const std::string file = codepage::toUtf8(args->Get(1).ToString().View());
  // The arguments are operation, file, parameters and directory; the last two are optional.
  const std::string directory = ArgCount(args) > 3 ? codepage::toUtf8(args->Get(3).ToString().View()) : std::string();
  if ((!operation.empty() && operation != "open") || file.empty()) return result.SetBool(false);
  // The file is one element of its own and is not split, so a path with spaces stays whole. Only
  // the parameters go through splitCommandLine.
  std::vector<std::string> command{file};
  if (isProgram(file)) {
    for (auto& a : splitCommandLine(codepage::toUtf8(ArgOrUndefined(args, 2).ToString().View()))) command.push_back(a);
  } else {
    // The opener goes in front, making the file its argument; any parameters given by the script
    // are not used here.
    command.insert(command.begin(), "xdg-open");
  }
  result.SetBool(launchDetached(command, directory));
}

void TJWin32Object::DoGetTickCount(TJValueList* args, TJValue& result) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The counter of 32 bits that wraps after 49.7 days, as the original's did.
  const auto ms = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
  // From 2147483648 on, after about 24.9 days, the value no longer fits a signed 32-bit integer,
  // so it is returned as a double and stays positive.
  if (ms <= INT32_MAX) result.SetInteger(static_cast<std::int32_t>(ms));
  else result.SetDouble(static_cast<double>(ms));
}

}  // namespace scrivel
