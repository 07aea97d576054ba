#pragma once
// The HTTP client under the HTTP and HTTPS objects: prepares and sends one request
// (default headers, Host, Basic authorization from the URL, form body headers, proxy and
// gateway chain, CONNECT for TLS through a proxy), reads the response head into a
// THttpResponseHead and the body into a sink (Content-Length, chunked with HTTP/1.1,
// else until the peer closes).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/net/cookie_record.h"
#include "script/net/socket_connection.h"
#include "script/net/url_info.h"

namespace scrivel::net {

using THeaderList = std::vector<std::pair<std::string, std::string>>;

struct THttpResponseHead {
  int code = 999;
  std::string text;
  std::string version;
  THeaderList headers;  // names in lower case, values trimmed; cookie lines excluded
  TCookieRecord cookie;
  std::string redirect;  // Location, else Content-Location, resolved; empty for none
  std::int64_t length = -1;
  bool chunked = false;

  void Reset();
  const std::string* Find(std::string_view lowerName) const;
};

// HTTP talks plain sockets only; HTTPS speaks TLS to https URLs, over CONNECT through a
// proxy.
enum class THttpTransport { Plain, Secure };

class THttpClient {
 public:
  explicit THttpClient(THttpTransport transport) : transport_(transport) {}

  TSocketConnection& Connection() noexcept { return connection_; }
  THttpTransport Transport() const noexcept { return transport_; }

  std::string version = "1.0";
  std::string proxy;

  // Back to exactly "Accept: */*" and "Connection: close".
  void ResetHeaders();
  // Adds or replaces (names compared without letter case).
  void SetHeader(const std::string& name, const std::string& value);

  // Connects to where the URL (or the proxy) says and sends the request.
  void SendRequest(std::string_view method, const std::string& url, std::string_view body);
  // Connects to the host and port of the last request URL.
  void ConnectToLast();
  // Status line and headers.
  void ReadResponse(THttpResponseHead& head);
  // Fails when the code is 400 or more.
  void CheckStatus(const THttpResponseHead& head);
  void ReadBody(const THttpResponseHead& head, const TByteSink& sink);

  // The request line's target and the host and port to connect to, for a URL.
  std::string RequestTarget(const TUrlInfo& url) const;
  std::pair<std::string, int> ConnectPoint(const TUrlInfo& url) const;
  const TUrlInfo& RequestUrl() const noexcept { return url_; }

 private:
  bool TunnelsTls(const TUrlInfo& url) const;
  void Open(const TUrlInfo& url);
  void OpenTunnel(const TUrlInfo& url);
  std::string Compose(std::string_view method, std::string_view body) const;
  void ReadHead(THttpResponseHead& head);
  void ReadChunked(const TByteSink& sink);

  THttpTransport transport_;
  TSocketConnection connection_;
  THeaderList headers_;
  TUrlInfo url_;
  std::string method_;
};

}  // namespace scrivel::net
