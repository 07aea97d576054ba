#pragma once
// Name resolution that obeys a time limit: getaddrinfo runs on a thread of its own while
// the caller waits in slices (running the idle hook); a lookup that outlives the limit is
// abandoned to finish on its own. Numeric addresses resolve at once.

#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace scrivel::net {

struct TSocketAddress {
  sockaddr_storage address{};
  socklen_t length = 0;
  int family = AF_UNSPEC;
};

using TClock = std::chrono::steady_clock;

// Every address of the host for the port; raises ESocketFailure when there is none or
// the deadline passes (errno-like code: EAI_* errors become EHOSTUNREACH, ETIMEDOUT).
std::vector<TSocketAddress> ResolveHost(const std::string& host, int port, TClock::time_point deadline,
                                        const std::function<void()>& idle);

// The numeric text of an address ("127.0.0.1", "::1").
std::string AddressText(const TSocketAddress& address);

}  // namespace scrivel::net
