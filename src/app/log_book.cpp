/*
 * Collects what skins report as single-line entries in one shared, bounded list, and separately
 * remembers which skins have errors nobody has looked at. Views follow it through signals.
 */
#include "app/log_book.h"

#include <iostream>

#include "script/core/code_page.h"

namespace tavolin {

TLogBook& TLogBook::Instance() {
  static TLogBook book;
  return book;
}

void TLogBook::Add(const std::string& skinFile, LogLevel level, const std::string& text, TScriptLog echo) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string name = scrivel::codepage::toUtf8(skinFile.substr(skinFile.rfind('/') + 1));
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    if (echo == TScriptLog::ToStderr) std::cerr << name << ": " << line << "\n";
    // Makes room before adding, so the list never exceeds kCapacity.
    if (entries_.size() == kCapacity) entries_.pop_front();
    entries_.push_back({QDateTime::currentDateTime(), skinFile, level, line});
    emit added(entries_.back());
  }
  // insert().second is true only for a skin not yet in the set, so repeated errors do not signal
  // again.
  if (level == LogLevel::Error && unseenErrors_.insert(skinFile).second) emit unseenErrorsChanged();
}

void TLogBook::Clear() {
  // The unseen errors are kept; only MarkSeen drops them.
  entries_.clear();
  emit cleared();
}

void TLogBook::MarkSeen() {
  if (unseenErrors_.empty()) return;
  unseenErrors_.clear();
  emit unseenErrorsChanged();
}

}  // namespace tavolin
