#pragma once
// Mail: one message for scripts. Header fields are members by name (a missing one is an
// error as for any missing member), `message` the readable text, `attachments` the list
// of attached files: filled from a received message, and what sendMail attaches.

#include "script/core/object.h"
#include "script/net/mail_message.h"

namespace scrivel {

class TJStringsObject;

class TJMailObject : public TJObject {
 public:
  TJMailObject(TJBaseEngine* engine, TJValueList* args);
  ~TJMailObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  bool GetValue(const TJString& name, TJValue& out, TJValueList* indexArgs = nullptr) override;
  bool SetValue(const TJString& name, const TJValue& value, TJValueList* indexArgs = nullptr) override;
  bool HasKey(const TJString& name) override;
  bool KeysFollowMembers() const override { return false; }
  void GetPropertyList(std::vector<TJString>& out) override;
  void ReleaseHeldValues() override;

  // The message with the attachment list as the script left it.
  net::TMailMessage& Outgoing();
  // A message was parsed into Message(): the attachment list follows it.
  void Received();
  net::TMailMessage& Message() noexcept { return message_; }

  std::int32_t Number() const { return message_.number; }
  std::int32_t Length() const { return 0; }
  TJObject* Attachments() const;
  std::string Header() const { return net::JoinedLines(message_.headerLines); }
  std::string Body() const { return net::JoinedLines(message_.bodyLines); }
  std::string Text() const { return message_.text; }
  void SetText(const std::string& text) { message_.text = text; }

 private:
  void DoClear(TJValueList* args, TJValue& result);

  net::TMailMessage message_;
  TJStringsObject* attachments_;
};

}  // namespace scrivel
