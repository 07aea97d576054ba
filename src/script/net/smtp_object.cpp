/*
 * Lets scripts send mail through an SMTP client. The script fills the mail object held here,
 * connects, and calls sendMail, which passes the outgoing message, a fresh boundary and the
 * current UTC time to the client. Client calls run inside GuardedAs, and the methods return this
 * object so that calls can be chained.
 */
#include "script/net/smtp_object.h"

#include <random>

#include "script/net/mail_object.h"
#include "script/stdlib/date_time.h"

namespace scrivel {
namespace {

// 42 letters drawn at random.
std::string newBoundary() {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Seeded once, on the first call; later calls continue the same sequence.
  static std::mt19937 random{std::random_device{}()};
  // Both bounds are inclusive. The array holds 52 letters and a null, 53 bytes, so the last index
  // drawn is 51 and the null is never picked.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string boundary(42, 'a');
  for (char& c : boundary) c = letters[pick(random)];
  return boundary;
}

}  // namespace

TJSMTPObject::TJSMTPObject(TJBaseEngine* engine, TJValueList* args)
    : TJBaseSocketObject(engine, "SMTP"), mail_(NewObject<TJMailObject>(engine)) {
  SetClassName("SMTP");
  // Balanced by the Release in ReleaseHeldValues.
  mail_->AddRef();
  port_ = 25;
  TakeHostAndPort(args);
  Attach(client_.Connection());
}

TJSMTPObject::~TJSMTPObject() {
  Detach(client_.Connection());
  ReleaseHeldValues();
}

void TJSMTPObject::ReleaseHeldValues() {
  // The null test matters because the destructor repeats a release that may already have happened.
  if (mail_) mail_->Release();
  mail_ = nullptr;
  TJBaseSocketObject::ReleaseHeldValues();
}

const TJPropertyTable* TJSMTPObject::Properties() const {
  using T = TJSMTPObject;
  static const TJPropertyTable table{
      {
          prop::Object<T>("mail", &T::Mail),
          prop::String<T>("host", &T::Host, &T::SetHost),
          prop::Integer<T>("port", &T::Port, &T::SetPort),
      },
      TJBaseSocketObject::Properties()};
  return &table;
}

const TJMethodTable* TJSMTPObject::Methods() const {
  using T = TJSMTPObject;
  // connect and open share one handler, as do disconnect and close, so the paired names cannot
  // drift apart.
  static const TJMethodTable table{{
                                       {"connect", &T::DoConnect},
                                       {"open", &T::DoConnect},
                                       {"disconnect", &T::DoQuit},
                                       {"close", &T::DoQuit},
                                       {"sendMail", &T::DoSendMail},
                                   },
                                   TJObject::Methods()};
  return &table;
}

TJObject* TJSMTPObject::Mail() const { return mail_; }

void TJSMTPObject::DoConnect(TJValueList*, TJValue& result) {
  GuardedAs("SMTP.connect", [&] { client_.Connect(host_, port_); });
  result.SetObject(this);
}

void TJSMTPObject::DoQuit(TJValueList*, TJValue& result) {
  GuardedAs("SMTP.disconnect", [&] { client_.Quit(); });
  result.SetObject(this);
}

void TJSMTPObject::DoSendMail(TJValueList*, TJValue& result) {
  GuardedAs("SMTP.sendMail", [&] {
    // After the held values are released there is nothing to send; the call does nothing and still
    // returns this object.
    if (!mail_) return;
    client_.Send(mail_->Outgoing(), newBoundary(), datetime::nowUtc());
  });
  result.SetObject(this);
}

}  // namespace scrivel
