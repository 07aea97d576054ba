#pragma once
// The built-in "WScript.Shell" server: starting programs (without a shell), the
// environment, %NAME% expansion, message boxes through the host and the special folders.

#include <memory>
#include <string>
#include <vector>

#include "script/automation/child_process.h"
#include "script/automation/table_server.h"

namespace scrivel {
class THostServices;
}

namespace scrivel::automation {

class TShellServer : public TTableServer<TShellServer> {
 public:
  explicit TShellServer(THostServices& host) : host_(host) {}
  static const Table& MemberTable();

  // %NAME% replaced by the variable's value; unknown names and a lone "%" stay.
  static std::string ExpandEnvironment(const std::string& text);
  // The arguments a command line starts (UTF-8): its words, or for a lone URL or a file
  // that is no program, xdg-open with it, as the desktop opens documents.
  static std::vector<std::string> CommandArguments(const std::string& command);

 private:
  bool Run(TServerCall& call);
  bool Exec(TServerCall& call);
  bool Environment(TServerCall& call);
  bool ExpandEnvironmentStrings(TServerCall& call);
  bool Popup(TServerCall& call);
  bool SpecialFolders(TServerCall& call);
  bool CurrentDirectory(TServerCall& call);
  bool RegRead(TServerCall& call);
  bool RegWrite(TServerCall& call);
  bool RegDelete(TServerCall& call);

  THostServices& host_;
};

// What Exec returns: the running program with its three streams.
class TScriptExecServer : public TTableServer<TScriptExecServer> {
 public:
  explicit TScriptExecServer(std::unique_ptr<TChildProcess> child);
  static const Table& MemberTable();

 private:
  bool StdOut(TServerCall& call);
  bool StdErr(TServerCall& call);
  bool StdIn(TServerCall& call);
  bool Status(TServerCall& call);
  bool ExitCode(TServerCall& call);
  bool ProcessID(TServerCall& call);
  bool Terminate(TServerCall& call);

  std::shared_ptr<TChildProcess> child_;
  TServerRef out_, err_, in_;
};

// The process environment as a collection: `Item(name)` read and written, `Count`,
// `Remove(name)`, and the "NAME=value" texts as its items.
class TEnvironmentServer : public TTableServer<TEnvironmentServer> {
 public:
  static const Table& MemberTable();
  std::unique_ptr<TEnumeration> Enumerate() override;

 private:
  bool Item(TServerCall& call);
  bool Count(TServerCall& call);
  bool Remove(TServerCall& call);
};

}  // namespace scrivel::automation
