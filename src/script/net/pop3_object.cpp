/*
 * Exposes a POP3 client to scripts as an object with properties, methods and events. Connecting
 * stores the message count; getMail and getSummary then fetch raw text by message number and pass
 * it through Fill into the one mail object held here, so each fetch reuses that object. Client
 * calls run inside GuardedAs under the script-level method name. Deletion, whether asked for
 * directly or after a read, goes through DeleteMessage, which fires the events.
 */
#include "script/net/pop3_object.h"

#include "script/net/mail_object.h"

namespace scrivel {

TJPOP3Object::TJPOP3Object(TJBaseEngine* engine, TJValueList* args)
    : TJBaseSocketObject(engine, "POP3"), mail_(NewObject<TJMailObject>(engine)) {
  SetClassName("POP3");
  // This reference keeps the mail object alive until ReleaseHeldValues gives it back.
  mail_->AddRef();
  RegisterEventName("onSuccess");
  RegisterEventName("onFailure");
  port_ = 110;
  TakeHostAndPort(args);
  Attach(client_.Connection());
}

TJPOP3Object::~TJPOP3Object() {
  Detach(client_.Connection());
  ReleaseHeldValues();
}

void TJPOP3Object::ReleaseHeldValues() {
  if (mail_) mail_->Release();
  // Clearing the pointer makes a second call harmless: the destructor calls this again even if the
  // values were released earlier.
  mail_ = nullptr;
  TJBaseSocketObject::ReleaseHeldValues();
}

const TJPropertyTable* TJPOP3Object::Properties() const {
  using T = TJPOP3Object;
  // Built on the first call and shared by all instances. mailCount and length read the same getter
  // and have no setter.
  static const TJPropertyTable table{
      {
          prop::String<T>("attachPath", &T::AttachPath, &T::SetAttachPath),
          prop::Boolean<T>("deleteOnRead", &T::DeleteOnRead, &T::SetDeleteOnRead),
          prop::Integer<T>("mailCount", &T::MailCount),
          prop::Integer<T>("length", &T::MailCount),
          prop::String<T>("password", &T::Password, &T::SetPassword),
          prop::String<T>("userid", &T::Userid, &T::SetUserid),
          prop::Object<T>("mail", &T::Mail),
          prop::String<T>("host", &T::Host, &T::SetHost),
          prop::Integer<T>("port", &T::Port, &T::SetPort),
      },
      TJBaseSocketObject::Properties()};
  return &table;
}

const TJMethodTable* TJPOP3Object::Methods() const {
  using T = TJPOP3Object;
  static const TJMethodTable table{{
                                       {"connect", &T::DoConnect},
                                       {"open", &T::DoConnect},
                                       {"disconnect", &T::DoQuit},
                                       {"close", &T::DoQuit},
                                       {"getMail", &T::DoGetMail},
                                       {"getSummary", &T::DoGetSummary},
                                       {"delete", &T::DoDelete},
                                   },
                                   TJObject::Methods()};
  return &table;
}

TJObject* TJPOP3Object::Mail() const { return mail_; }

void TJPOP3Object::DoConnect(TJValueList*, TJValue& result) {
  // If Connect throws, the assignment is skipped and the earlier count stays.
  GuardedAs("POP3.connect", [&] { mailCount_ = client_.Connect(host_, port_, userid_, password_); });
  result.SetObject(this);
}

void TJPOP3Object::DoQuit(TJValueList*, TJValue& result) {
  GuardedAs("POP3.disconnect", [&] { client_.Quit(); });
  result.SetObject(this);
}

void TJPOP3Object::Fill(const std::string& raw, int number) {
  if (!mail_) return;
  net::TMailMessage& message = mail_->Message();
  // The folder is set before Parse so that it is in place while the message is taken apart.
  message.attachFolder = attachPath_;
  message.Parse(raw);
  message.number = number;
  mail_->Received();
}

void TJPOP3Object::DeleteMessage(int number) {
  try {
    client_.Delete(number);
  } catch (const net::ESocketFailure&) {
    // Fires the event, then rethrows so that GuardedAs still sees the failure.
    Fire("onFailure");
    throw;
  }
  Fire("onSuccess");
}

void TJPOP3Object::DoGetMail(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  const int number = args->Get(0).ToInteger();
  GuardedAs("POP3.getMail", [&] {
    // With deleteOnRead set, getMail(3) retrieves message 3, fills the mail object and only then
    // deletes 3. A throw from either earlier step leaves the message on the server.
    Fill(client_.Retrieve(number), number);
    if (deleteOnRead_) DeleteMessage(number);
  });
  result.SetObject(mail_);
}

void TJPOP3Object::DoGetSummary(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  const int number = args->Get(0).ToInteger();
  // Asks for the headers and one body line, so the mail object then holds only the start of the
  // message.
  GuardedAs("POP3.getSummary", [&] { Fill(client_.Top(number, 1), number); });
  result.SetObject(mail_);
}

void TJPOP3Object::DoDelete(TJValueList* args, TJValue& result) {
  const int number = ArgCount(args) > 0 ? args->Get(0).ToInteger() : 0;
  GuardedAs("POP3.delete", [&] { DeleteMessage(number); });
  result.SetObject(this);
}

}  // namespace scrivel
