#pragma once
// TCPSocket: a raw, synchronous TCP connection for scripts, as a client (connect, read,
// write) or a server (bind, accept).

#include <memory>
#include <string>

#include "script/net/base_socket_object.h"

namespace scrivel {

class TJTCPSocketObject : public TJBaseSocketObject {
 public:
  // No argument: unconnected; a number: the handle of a connected socket to take over.
  TJTCPSocketObject(TJBaseEngine* engine, TJValueList* args);
  ~TJTCPSocketObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  net::TSocketConnection& Connection() const override { return *connection_; }


 private:
  void DoConnect(TJValueList* args, TJValue& result);
  void DoAbort(TJValueList* args, TJValue& result);
  void DoSendFile(TJValueList* args, TJValue& result);
  void DoBind(TJValueList* args, TJValue& result);
  void DoAccept(TJValueList* args, TJValue& result);
  void DoIsConnected(TJValueList* args, TJValue& result);

  std::unique_ptr<net::TSocketConnection> connection_;
};

}  // namespace scrivel
