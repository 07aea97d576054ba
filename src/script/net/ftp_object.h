/*
 * Ties two script classes to the FTP client and the listing parser. Connection settings live in
 * client_ alone: the property accessors read and write its fields, so setting one sends nothing by
 * itself. Scripts reach the Do methods through the table from Methods(), and these run their work
 * through Operation, which uses busy_ to keep operations from nesting. Listing results are handed
 * over as FileProperty objects that own their entry and so remain readable after the connection is
 * closed.
 */
#pragma once
// FTP: a synchronous FTP client for scripts (directories, listings into FileProperty
// entries, transfers streamed to and from files, raw commands); FileProperty is one
// listing line.

#include <functional>
#include <string>

#include "script/net/base_socket_object.h"
#include "script/net/ftp_client.h"
#include "script/net/ftp_listing.h"

namespace scrivel {

class TJFtpFilePropertyObject : public TJObject {
 public:
  static constexpr bool kHasGlobalInstance = false;
  TJFtpFilePropertyObject(TJBaseEngine* engine, TJValueList* args);

  const TJPropertyTable* Properties() const override;
  // As text the object is the raw line the server sent, without its line ending.
  TJString ToString(const TJValue* arg = nullptr) override { return TJString(entry_.line); }

  // The constructor leaves entry_ at its defaults; Listing calls this right after creating the
  // object.
  void SetEntry(net::TFtpEntry entry) { entry_ = std::move(entry); }
  std::string FileType() const { return entry_.fileType; }
  std::int32_t Size() const { return static_cast<std::int32_t>(entry_.size); }
  std::string Name() const { return entry_.name; }
  TJObject* LastModified() const;
  std::int32_t Attribute() const { return entry_.attribute; }

 private:
  net::TFtpEntry entry_;
};

class TJFtpObject : public TJBaseSocketObject {
 public:
  // Optional host and port.
  TJFtpObject(TJBaseEngine* engine, TJValueList* args);
  ~TJFtpObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  // A const method that hands out a changeable connection, which is why client_ is mutable.
  net::TSocketConnection& Connection() const override { return client_.Control(); }

  // The value last taken from a reply; reading it does not ask the server.
  std::string CurrentDir() const { return client_.currentDir; }
  std::string Password() const { return client_.password; }
  void SetPassword(const std::string& v) { client_.password = v; }
  std::string Userid() const { return client_.user; }
  void SetUserid(const std::string& v) { client_.user = v; }
  bool PassiveMode() const { return client_.passive; }
  void SetPassiveMode(bool on) { client_.passive = on; }
  std::string Proxy() const { return client_.proxy; }
  void SetProxy(const std::string& v) { client_.proxy = v; }
  std::string Host() const { return client_.host; }
  void SetHost(const std::string& v) { client_.host = v; }
  std::int32_t Port() const { return client_.port; }
  // Keeps the low 16 bits, so the port always lies within 0 to 65535: 65557 becomes 21 and -1
  // becomes 65535.
  void SetPort(std::int32_t port) { client_.port = port & 0xFFFF; }
  std::int32_t Length() const { return 0; }

 private:
  // Runs one operation of the given kind: "protocol busy" inside another, onSuccess or
  // onFailure (whose flag may excuse the failure), the method's ESocketError.
  void Operation(const char* method, const char* kind, const std::function<void()>& work);
  // The required string argument, or a failure of the operation.
  static std::string Arg(TJValueList* args, std::size_t index);
  // These helpers throw on failure and do not report it themselves, so they are to be called only
  // within the work of an Operation.
  TJObject* Listing(const char* command);
  // Leaves the server in the last directory visited; the caller has to go back.
  void FindFiles(const std::string& directory, const std::string& mask, bool recursive, std::vector<std::string>& out);
  std::vector<net::TFtpEntry> Entries(const char* command);
  void Download(const std::string& remote, const std::string& local, bool resume);
  void Upload(const std::string& command, const std::string& local, std::int64_t restart);

  // Apart from the methods that return a text or a list, these set result to the object itself, so
  // that calls can be chained.
  void DoConnect(TJValueList* args, TJValue& result);
  void DoLogin(TJValueList* args, TJValue& result);
  void DoQuit(TJValueList* args, TJValue& result);
  void DoAbort(TJValueList* args, TJValue& result);
  void DoChangeDir(TJValueList* args, TJValue& result);
  void DoPrintWorkDir(TJValueList* args, TJValue& result);
  void DoMakeDir(TJValueList* args, TJValue& result);
  void DoRemoveDir(TJValueList* args, TJValue& result);
  void DoDelete(TJValueList* args, TJValue& result);
  void DoRename(TJValueList* args, TJValue& result);
  void DoList(TJValueList* args, TJValue& result);
  void DoNList(TJValueList* args, TJValue& result);
  void DoFindFiles(TJValueList* args, TJValue& result);
  void DoDownload(TJValueList* args, TJValue& result);
  void DoDownloadRestore(TJValueList* args, TJValue& result);
  void DoUpload(TJValueList* args, TJValue& result);
  void DoUploadAppend(TJValueList* args, TJValue& result);
  void DoUploadRestore(TJValueList* args, TJValue& result);
  void DoUploadUnique(TJValueList* args, TJValue& result);
  void DoType(TJValueList* args, TJValue& result);
  void DoReinitialize(TJValueList* args, TJValue& result);
  void DoCommand(TJValueList* args, TJValue& result);

  mutable net::TFtpClient client_;
  // True only while the work of an Operation runs, and already false when onSuccess or onFailure
  // fires.
  bool busy_ = false;
};

}  // namespace scrivel
