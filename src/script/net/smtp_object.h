#pragma once
// SMTP: sends the mail object it owns to a mail server.

#include "script/net/base_socket_object.h"
#include "script/net/mail_clients.h"

namespace scrivel {

class TJMailObject;

class TJSMTPObject : public TJBaseSocketObject {
 public:
  // Optional host and port.
  TJSMTPObject(TJBaseEngine* engine, TJValueList* args);
  ~TJSMTPObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;
  net::TSocketConnection& Connection() const override { return client_.Connection(); }

  TJObject* Mail() const;

 private:
  void DoConnect(TJValueList* args, TJValue& result);
  void DoQuit(TJValueList* args, TJValue& result);
  void DoSendMail(TJValueList* args, TJValue& result);

  mutable net::TSmtpClient client_;
  TJMailObject* mail_;
};

}  // namespace scrivel
