#pragma once
// TJBaseSocketObject: what every socket-based network object shares. It owns no
// connection itself: each class hands its own to Attach, which turns the connection's
// reports into script events (onStatus, onConnect, onDisconnect, onError, onRead,
// onWrite) and keeps the program alive while a wait lasts. Guarded() runs one method's
// work and turns any failure into the method's ESocketError.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "script/core/object.h"
#include "script/net/socket_connection.h"

namespace scrivel {

inline constexpr const char* kSocketError = "ESocketError";

class TJBaseSocketObject : public TJObject {
 public:
  // `messagePrefix` names the class in error messages ("HTTP" in "HTTP.read error").
  TJBaseSocketObject(TJBaseEngine* engine, const char* messagePrefix);

  const TJPropertyTable* Properties() const override;

  virtual net::TSocketConnection& Connection() const = 0;

  std::int32_t Timeout() const { return Connection().Timeout(); }
  void SetTimeout(std::int32_t seconds) { Connection().SetTimeout(seconds); }
  bool Debug() const { return debug_; }
  void SetDebug(bool on) { debug_ = on; }
  // The low 32 bits of the 64-bit counters.
  std::int32_t BytesTotal() const { return static_cast<std::int32_t>(Connection().BytesTotal()); }
  std::int32_t BytesRead() const { return static_cast<std::int32_t>(Connection().BytesRead()); }
  std::int32_t BytesWrote() const { return static_cast<std::int32_t>(Connection().BytesWrote()); }
  // The peer of the classes that publish `host` and `port`.
  std::string Host() const { return host_; }
  void SetHost(const std::string& host) { host_ = host; }
  std::int32_t Port() const { return port_; }
  void SetPort(std::int32_t port) { port_ = port & 0xFFFF; }

 protected:
  // `new X(host, port)`: both optional.
  void TakeHostAndPort(TJValueList* args);
  // Connects the connection's reports to this object's events.
  void Attach(net::TSocketConnection& connection);
  // Cuts the events off before the connection goes.
  static void Detach(net::TSocketConnection& connection) { connection.events = {}; }
  // Calls the member `name` with this object and `extra` as arguments, when it has one.
  void Fire(const char* name, std::initializer_list<TJValue> extra = {});
  // A status message as every network object delivers it (onStatus, debug output).
  void Status(net::TStatusKind kind, const std::string& text);
  // Runs a method's work; any failure of it raises ESocketError with the message of
  // `method` ("read" gives "HTTP.read error").
  template <class F>
  void Guarded(const char* method, F&& work) {
    GuardedAs(std::string(messagePrefix_) + "." + method + " error", std::forward<F>(work));
  }
  // The same with the whole message given.
  template <class F>
  void GuardedAs(const std::string& message, F&& work) {
    try {
      work();
    } catch (const EJException&) {
      throw;
    } catch (const std::exception&) {
      throw EJThrow(kSocketError, message);
    }
  }

  // The stream methods of the classes that offer them.
  void DoRead(TJValueList* args, TJValue& result);
  void DoReadln(TJValueList* args, TJValue& result);
  void DoWrite(TJValueList* args, TJValue& result);
  void DoWriteln(TJValueList* args, TJValue& result);
  void DoCapture(TJValueList* args, TJValue& result);
  void DoDisconnect(TJValueList* args, TJValue& result);

 private:
  // onRead/onWrite with a cancel flag; false when the handler set it.
  bool FireData(const char* name, std::size_t bytes);

  const char* messagePrefix_;
  bool debug_ = false;

 protected:
  std::string host_;
  std::int32_t port_ = 0;
};

}  // namespace scrivel
