/*
 * Turns a host name and port into socket addresses without letting a slow lookup hold the caller
 * past its deadline. ResolveHost first tries the host as a numeric address on the calling thread.
 * Failing that, it starts a detached thread that runs the blocking lookup and publishes its result
 * in a shared TLookup. The caller waits on the condition variable there and runs the idle hook
 * between waits. AddressText goes the other way, from address to text.
 */
#include "script/net/name_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "script/net/socket_events.h"

namespace scrivel::net {
namespace {

constexpr auto kSlice = std::chrono::milliseconds(20);

// Owned jointly by the waiting caller and the worker through a shared_ptr, because either may
// finish first. The mutex guards the other fields.
struct TLookup {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  int status = 0;
  std::vector<TSocketAddress> addresses;
};

int lookup(const std::string& host, int port, int flags, std::vector<TSocketAddress>& out) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // One socket type keeps getaddrinfo from listing the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  // A null node without AI_PASSIVE yields the loopback address, so an empty host means this
  // machine.
  const int status = getaddrinfo(host.empty() ? nullptr : host.c_str(), service.c_str(), &hints, &list);
  if (status != 0) return status;
  for (addrinfo* a = list; a; a = a->ai_next) {
    TSocketAddress entry;
    std::memcpy(&entry.address, a->ai_addr, a->ai_addrlen);
    entry.length = a->ai_addrlen;
    entry.family = a->ai_family;
    out.push_back(entry);
  }
  freeaddrinfo(list);
  return 0;
}

}  // namespace

std::vector<TSocketAddress> ResolveHost(const std::string& host, int port, TClock::time_point deadline,
                                        const std::function<void()>& idle) {
  std::vector<TSocketAddress> numeric;
  if (lookup(host, port, AI_NUMERICHOST, numeric) == 0) return numeric;
  auto state = std::make_shared<TLookup>();
  std::thread([state, host, port] {
    // The lookup fills a local vector with the mutex free; holding it here would stop the caller
    // from waking to check its deadline.
    std::vector<TSocketAddress> found;
    const int status = lookup(host, port, AI_ADDRCONFIG, found);
    std::lock_guard lock(state->mutex);
    state->status = status;
    state->addresses = std::move(found);
    state->finished = true;
    state->done.notify_all();
  }).detach();
  std::unique_lock lock(state->mutex);
  while (!state->finished) {
    const auto now = TClock::now();
    if (now >= deadline) throw ESocketFailure("name resolution of " + host + " timed out", ETIMEDOUT);
    // With an idle hook and 50 ms left, the waits end after about 20, 40 and 50 ms; without one, a
    // single wait may last until the deadline.
    state->done.wait_until(lock, idle ? std::min(deadline, now + kSlice) : deadline);
    if (!state->finished && idle) {
      // The hook runs unlocked so that the worker can publish meanwhile. The loop then tests
      // finished again under the lock.
      lock.unlock();
      idle();
      lock.lock();
    }
  }
  if (state->status != 0 || state->addresses.empty()) {
    throw ESocketFailure("cannot resolve " + host + ": " + gai_strerror(state->status), EHOSTUNREACH);
  }
  return state->addresses;
}

std::string AddressText(const TSocketAddress& address) {
  // Stays empty if inet_ntop rejects the family.
  char text[INET6_ADDRSTRLEN] = "";
  const void* raw = address.family == AF_INET6
                        ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(&address.address)->sin6_addr)
                        : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(&address.address)->sin_addr);
  inet_ntop(address.family, raw, text, sizeof text);
  return text;
}

}  // namespace scrivel::net
