#pragma once
// Everything the open skins report: their scripts' error reports and output, and the
// warnings found when they open. The log window shows it; with --log every entry is also
// written to stderr, behind the skin file's name.

#include <QDateTime>
#include <QObject>

#include <deque>
#include <set>
#include <string>

namespace tavolin {

enum class LogLevel { Error, Warning, Output };

// Whether entries are also written to stderr: skin scripts are silent by design; skin
// authors ask (--log) for every report on stderr, each line behind the skin file's name.
enum class TScriptLog { Silent, ToStderr };

struct TLogEntry {
  QDateTime time;
  std::string skinFile;  // code page, as the window was opened
  LogLevel level = LogLevel::Output;
  std::string text;      // UTF-8, one line
};

class TLogBook : public QObject {
  Q_OBJECT
 public:
  // The oldest entries go first beyond this many.
  static constexpr std::size_t kCapacity = 10000;

  static TLogBook& Instance();

  // For entries added without saying: the program's --log.
  void SetDefaultEcho(TScriptLog echo) { echo_ = echo; }
  // Adds one entry per line of `text` (UTF-8); empty lines are dropped.
  void Add(const std::string& skinFile, LogLevel level, const std::string& text) { Add(skinFile, level, text, echo_); }
  void Add(const std::string& skinFile, LogLevel level, const std::string& text, TScriptLog echo);
  const std::deque<TLogEntry>& Entries() const { return entries_; }
  void Clear();

  // Whether the skin reported an error since the log was last looked at.
  bool HasUnseenError(const std::string& skinFile) const { return unseenErrors_.contains(skinFile); }
  void MarkSeen();

 signals:
  void added(const tavolin::TLogEntry& entry);
  void cleared();
  void unseenErrorsChanged();

 private:
  std::deque<TLogEntry> entries_;
  std::set<std::string> unseenErrors_;
  TScriptLog echo_ = TScriptLog::Silent;
};

}  // namespace tavolin
