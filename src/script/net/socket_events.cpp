/*
 * Maps a status kind to its text prefix and numeric level, and an errno value to its symbolic
 * name.
 */
#include "script/net/socket_events.h"

#include <cstring>

namespace scrivel::net {

const char* StatusPrefix(TStatusKind kind) {
  switch (kind) {
    case TStatusKind::Info: return "nfo>";
    case TStatusKind::Routine: return "rtn>";
    case TStatusKind::Success: return "suc>";
    case TStatusKind::Error: return "err>";
    case TStatusKind::Command: return "cmd>";
    case TStatusKind::Response: return "res>";
    case TStatusKind::Debug: return "dbg>";
    case TStatusKind::Detail: return "dtl>";
  }
  return "";
}

int StatusLevel(TStatusKind kind) {
  switch (kind) {
    case TStatusKind::Info: return 1;
    case TStatusKind::Debug: return 4;
    case TStatusKind::Detail: return 8;
    // Routine, Success, Error, Command and Response share level 2.
    default: return 2;
  }
}

std::string SocketErrorName(int code) {
  // strerrorname_np, a glibc extension, answers null for an unknown number; zero and negative
  // codes skip the call.
  const char* name = code > 0 ? strerrorname_np(code) : nullptr;
  return name ? name : "UNKNOWN ERROR";
}

}  // namespace scrivel::net
