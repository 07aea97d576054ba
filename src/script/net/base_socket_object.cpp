/*
 * Lets a script drive a socket connection: a script method runs its work inside Guarded and
 * reaches the connection through Connection(). What the connection reports meanwhile comes back
 * through the lambdas set by Attach, which call the script's handlers. The data handlers can
 * answer back with a cancel flag, handed to the connection as a false return. Until Attach has
 * run, reports reach no handler.
 */
#include "script/net/base_socket_object.h"

#include "script/core/base_engine.h"
#include "script/core/engine.h"
#include "script/core/host_services.h"
#include "script/stdlib/global_object.h"
#include "script/net/output_file.h"
#include "script/stdlib/number_object.h"

namespace scrivel {

TJBaseSocketObject::TJBaseSocketObject(TJBaseEngine* engine, const char* messagePrefix)
    : TJObject(engine), messagePrefix_(messagePrefix) {
  for (const char* name : {"onStatus", "onConnect", "onDisconnect", "onError", "onPacketRecvd", "onPacketSend"}) {
    RegisterEventName(name);
  }
}

const TJPropertyTable* TJBaseSocketObject::Properties() const {
  using T = TJBaseSocketObject;
  static const TJPropertyTable table{
      prop::Integer<T>("timeout", &T::Timeout, &T::SetTimeout),
      prop::Boolean<T>("debug", &T::Debug, &T::SetDebug),
      prop::Integer<T>("bytesTotal", &T::BytesTotal),
      prop::Integer<T>("bytesRead", &T::BytesRead),
      prop::Integer<T>("bytesWrote", &T::BytesWrote),
  };
  return &table;
}

void TJBaseSocketObject::TakeHostAndPort(TJValueList* args) {
  if (ArgCount(args) > 0) host_ = args->Get(0).ToString().Std();
  // SetPort keeps the low 16 bits, so 65557 becomes 21 and -1 becomes 65535; a missing argument
  // leaves the value already held.
  if (ArgCount(args) > 1) SetPort(args->Get(1).ToInteger());
}

// The lambdas hold a bare `this`, so a connection that could still report after this object is
// gone must first go through Detach, which empties them.
void TJBaseSocketObject::Attach(net::TSocketConnection& connection) {
  connection.events.status = [this](net::TStatusKind kind, const std::string& text) { Status(kind, text); };
  connection.events.connected = [this] { Fire("onConnect"); };
  connection.events.disconnected = [this] { Fire("onDisconnect"); };
  connection.events.error = [this](int code, const std::string& name) {
    Fire("onError", {TJValue::Integer(code), TJValue::String(TJString(name))});
  };
  connection.events.received = [this](std::size_t bytes) { return FireData("onRead", bytes); };
  connection.events.sent = [this](std::size_t bytes) { return FireData("onWrite", bytes); };
  connection.events.idle = [this] { Engine()->Host().ProcessEventsWhileWaiting(); };
}

void TJBaseSocketObject::Fire(const char* name, std::initializer_list<TJValue> extra) {
  const TJString event(name);
  if (!CanCallEvent(event)) return;
  TJValueList args;
  args.AddObject(this);
  for (const TJValue& v : extra) args.Add(v);
  TJValue result;
  CallEvent("", event, result, &args);
}

bool TJBaseSocketObject::FireData(const char* name, std::size_t bytes) {
  const TJString event(name);
  if (!CanCallEvent(event)) return true;
  // The flag is an object so that what the handler sets in it can be read here after the call;
  // true makes this function return false.
  TJBooleanObject* cancel = NewObject<TJBooleanObject>(Engine());
  TJValueList args;
  args.AddObject(this);
  args.AddInteger(static_cast<std::int32_t>(bytes));
  args.AddObject(cancel);
  TJValue result;
  CallEvent("", event, result, &args);
  return !cancel->Value();
}

void TJBaseSocketObject::Status(net::TStatusKind kind, const std::string& text) {
  if (net::StatusLevel(kind) > 2) return;
  const std::string line = net::StatusPrefix(kind) + text;
  if (debug_) {
    // Debug output needs a TJEngine; under another engine it is dropped and the event still fires.
    if (auto* engine = dynamic_cast<TJEngine*>(Engine())) engine->Global().Write(line + "\r\n");
  }
  // What a status handler raises never reaches the network call.
  try {
    Fire("onStatus", {TJValue::String(TJString(line))});
  } catch (const EJRuntimeError&) {
  }
}

void TJBaseSocketObject::DoRead(TJValueList* args, TJValue& result) {
  // Any negative count turns into -1, the same as no argument: read(-5) and read() both ask for
  // -1, while read(0) asks for 0.
  const std::int64_t count = ArgCount(args) > 0 ? args->Get(0).ToInteger() : -1;
  Guarded("read", [&] { result.SetString(TJString(Connection().Read(count < 0 ? -1 : count))); });
}

void TJBaseSocketObject::DoReadln(TJValueList*, TJValue& result) {
  Guarded("readln", [&] {
    const std::optional<std::string> line = Connection().ReadLine();
    // An empty line is a valid result; a missing one means the stream ended. Fail has to throw
    // here, since the next line dereferences `line`.
    if (!line) Connection().Fail("the peer closed the connection", ECONNRESET);
    result.SetString(TJString(*line));
  });
}

void TJBaseSocketObject::DoWrite(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  Guarded("write", [&] { Connection().Send(args->Get(0).ToString().View()); });
  result.SetObject(this);
}

void TJBaseSocketObject::DoWriteln(TJValueList* args, TJValue& result) {
  // The text is converted outside Guarded, so an exception from the conversion is not turned into
  // the writeln error.
  std::string line = ArgCount(args) > 0 ? args->Get(0).ToString().Std() : std::string();
  Guarded("writeln", [&] { Connection().Send(line + "\r\n"); });
  result.SetObject(this);
}

void TJBaseSocketObject::DoCapture(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  Guarded("capture", [&] {
    net::TOutputFile file(args->Get(0).ToString().Std());
    Connection().ReadInto(-1, [&file](std::string_view bytes) { file.Write(bytes); });
    // Closing inside Guarded lets a failure of Close surface as the capture error.
    file.Close();
  });
  result.SetObject(this);
}

void TJBaseSocketObject::DoDisconnect(TJValueList*, TJValue& result) {
  Guarded("disconnect", [&] { Connection().Close(); });
  result.SetObject(this);
}

}  // namespace scrivel
