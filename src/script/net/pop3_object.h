/*
 * Declares the script object that joins a POP3 client, the login data and one reusable mail
 * object. Scripts set the properties first; connect then reads host, port, user and password, and
 * the fetch methods fill the object that Mail returns.
 */
#pragma once
// POP3: reads a mailbox into the mail object it owns.

#include "script/net/base_socket_object.h"
#include "script/net/mail_clients.h"

namespace scrivel {

class TJMailObject;

class TJPOP3Object : public TJBaseSocketObject {
 public:
  // Optional host and port.
  TJPOP3Object(TJBaseEngine* engine, TJValueList* args);
  ~TJPOP3Object() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;
  net::TSocketConnection& Connection() const override { return client_.Connection(); }

  std::string AttachPath() const { return attachPath_; }
  void SetAttachPath(const std::string& path) { attachPath_ = path; }
  bool DeleteOnRead() const { return deleteOnRead_; }
  void SetDeleteOnRead(bool on) { deleteOnRead_ = on; }
  std::int32_t MailCount() const { return mailCount_; }
  std::string Password() const { return password_; }
  void SetPassword(const std::string& password) { password_ = password; }
  std::string Userid() const { return userid_; }
  void SetUserid(const std::string& userid) { userid_ = userid; }
  // Defined in the .cpp file, because converting the pointer to TJObject needs the full mail
  // class.
  TJObject* Mail() const;

 private:
  void DoConnect(TJValueList* args, TJValue& result);
  void DoQuit(TJValueList* args, TJValue& result);
  void DoGetMail(TJValueList* args, TJValue& result);
  void DoGetSummary(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  // Fills the mail object from a received message.
  void Fill(const std::string& raw, int number);
  // DELE with onSuccess or onFailure.
  void DeleteMessage(int number);

  // Mutable because the const Connection() hands out a non-const reference to its connection.
  mutable net::TPop3Client client_;
  // A counted reference, null once ReleaseHeldValues has run.
  TJMailObject* mail_;
  std::string attachPath_;
  bool deleteOnRead_ = false;
  // The count from the last successful connect; deleting messages does not lower it.
  std::int32_t mailCount_ = 0;
  std::string password_;
  std::string userid_;
};

}  // namespace scrivel
