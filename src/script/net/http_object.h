#pragma once
// HTTP and HTTPS: web requests for scripts. get, getFile, post and head run a whole
// exchange (prepared headers, redirects when asked for, the body, the events and status
// texts); request, response, read, write and capture drive the protocol by hand. HTTPS
// differs only in its connection: TLS with verified certificates for https URLs.

#include <memory>
#include <string>

#include "script/net/base_socket_object.h"
#include "script/net/http_client.h"

namespace scrivel {

class TJRequestObject;
class TJResponseObject;

class TJHTTPObject : public TJBaseSocketObject {
 public:
  TJHTTPObject(TJBaseEngine* engine, TJValueList* args) : TJHTTPObject(engine, net::THttpTransport::Plain, "HTTP") {}
  ~TJHTTPObject() override;

  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;
  void ReleaseHeldValues() override;
  net::TSocketConnection& Connection() const override { return client_->Connection(); }

  TJObject* RequestHeader() const;
  TJObject* ResponseHeader() const;
  std::string Version() const { return client_->version; }
  void SetVersion(const std::string& version) { client_->version = version; }
  std::int32_t Length() const { return length_; }
  bool AutoRedirect() const { return autoRedirect_; }
  void SetAutoRedirect(bool on) { autoRedirect_ = on; }
  std::string Proxy() const { return client_->proxy; }
  void SetProxy(const std::string& proxy) { client_->proxy = proxy; }

 protected:
  TJHTTPObject(TJBaseEngine* engine, net::THttpTransport transport, const char* className);

 private:
  enum class TExchange { Get, Head, Post };
  // What becomes of a body: opened when the final response's body begins.
  using TSinkFactory = std::function<net::TByteSink()>;

  void Exchange(TExchange kind, const std::string& url, std::string_view body, const TSinkFactory& sink);
  void Redirected(TExchange kind, const std::string& url, std::string_view body, net::THttpResponseHead& head);
  void Send(std::string_view method, const std::string& url, std::string_view body);
  void Receive(net::THttpResponseHead& head);
  void PrepareHeaders();

  void DoGet(TJValueList* args, TJValue& result);
  void DoGetFile(TJValueList* args, TJValue& result);
  void DoPost(TJValueList* args, TJValue& result);
  void DoHead(TJValueList* args, TJValue& result);
  void DoRequest(TJValueList* args, TJValue& result);
  void DoResponse(TJValueList* args, TJValue& result);
  void DoConnect(TJValueList* args, TJValue& result);

  std::unique_ptr<net::THttpClient> client_;
  TJRequestObject* request_;
  TJResponseObject* response_;
  std::int32_t length_ = -1;
  bool autoRedirect_ = false;
};

class TJHTTPSObject : public TJHTTPObject {
 public:
  TJHTTPSObject(TJBaseEngine* engine, TJValueList* args) : TJHTTPObject(engine, net::THttpTransport::Secure, "HTTPS") {}
};

}  // namespace scrivel
