/*
 * Runs an HTTP exchange over one connection. SendRequest parses the URL, connects to the server or
 * the proxy, starts TLS where needed and sends the composed request; ReadResponse then reads the
 * head, and ReadBody passes the body to a sink. The parsed URL and the method stay in the client,
 * because the later steps need them to resolve a redirect, fill the cookie and know that a HEAD
 * answer has no body. The calls therefore have to come in that order. Protocol errors go through
 * the connection's Fail, and the code after it relies on Fail not returning.
 */
#include "script/net/http_client.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "script/net/net_text.h"
#include "script/stdlib/base64.h"

namespace scrivel::net {
namespace {

// A response head larger than this is not a web server talking.
constexpr std::size_t kHeadLimit = 256 * 1024;
constexpr std::size_t kLineLimit = 64 * 1024;

// Reads the leading digits and ignores what follows, so "120 bytes" gives 120. Text without digits
// and values beyond 64 bits give -1; a minus sign is accepted, so other negative results are
// possible too.
std::int64_t number(std::string_view text, int base = 10) {
  std::int64_t value = -1;
  text = TrimSpace(text);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return error == std::errc() && end != text.data() ? value : -1;
}

// "bytes a-b/total" gives total - a.
std::int64_t rangeLength(std::string_view range) {
  range = TrimSpace(range);
  if (!range.starts_with("bytes")) return -1;
  range.remove_prefix(5);
  const std::size_t dash = range.find('-');
  const std::size_t slash = range.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash) return -1;
  // For "bytes 200-999/1000" first is 200 and total is 1000, which gives 800. An unknown total
  // written as "*" has no digits and makes the result -1.
  const std::int64_t first = number(range.substr(0, dash));
  const std::int64_t total = number(range.substr(slash + 1));
  return first >= 0 && total >= 0 ? total - first : -1;
}

// Brackets of an IPv6 literal are URL syntax, not part of the address.
std::string bareHost(const std::string& host) {
  return host.size() > 2 && host.front() == '[' && host.back() == ']' ? host.substr(1, host.size() - 2) : host;
}

// The comparison is exact, so "post" in lower case sends neither a body nor its two headers.
bool sendsBody(std::string_view method) { return method == "POST" || method == "PUT" || method == "TRACE"; }

}  // namespace

void THttpResponseHead::Reset() { *this = THttpResponseHead(); }

// The first match wins when a header is repeated. The comparison is exact, which works because
// ReadHead stores the names in lower case. The pointer refers into headers and is good only until
// that list changes.
const std::string* THttpResponseHead::Find(std::string_view lowerName) const {
  for (const auto& [name, value] : headers) {
    if (name == lowerName) return &value;
  }
  return nullptr;
}

// "Connection: close" asks the server to close after its answer, which is also what ends a body
// that comes without a length.
void THttpClient::ResetHeaders() { headers_ = {{"Accept", "*/*"}, {"Connection", "close"}}; }

void THttpClient::SetHeader(const std::string& name, const std::string& value) {
  for (auto& [n, v] : headers_) {
    if (SameTextIgnoringCase(n, name)) {
      // The stored spelling of the name stays: setting "accept" over the default still sends
      // "Accept".
      v = value;
      return;
    }
  }
  headers_.emplace_back(name, value);
}

bool THttpClient::TunnelsTls(const TUrlInfo& url) const {
  // Both conditions count: a Secure client uses a plain socket for an http URL, and a Plain client
  // does not start TLS even for an https one.
  return transport_ == THttpTransport::Secure && url.protocol == "https";
}

std::pair<std::string, int> THttpClient::ConnectPoint(const TUrlInfo& url) const {
  const std::string_view through = TrimSpace(proxy);
  if (through.empty()) return {bareHost(url.hostname), url.PortOr(TunnelsTls(url) ? 443 : 80)};
  // Only the entry before the first "+" is connected to; the later ones appear in the request
  // target alone. Without a "+", find returns npos and substr keeps the whole text.
  const TUrlInfo point = TUrlInfo::Parse(std::string(through.substr(0, through.find('+'))));
  return {bareHost(point.hostname), point.PortOr(8080)};
}

std::string THttpClient::RequestTarget(const TUrlInfo& url) const {
  const std::string path = url.path.empty() ? "/" : url.path;
  const std::string_view through = TrimSpace(proxy);
  // A server reached directly or through a tunnel gets the bare path; a forwarding proxy needs the
  // absolute URL to know where to go.
  if (through.empty() || TunnelsTls(url)) return path;
  std::string target = (url.protocol.empty() ? std::string("http") : url.protocol) + "://" + url.Host() + path;
  const std::size_t plus = through.find('+');
  if (plus == std::string_view::npos || transport_ == THttpTransport::Secure) return target;
  std::string chain(through.substr(plus + 1));
  for (std::size_t at = 0; (at = chain.find('+', at)) != std::string::npos; at += 11) chain.replace(at, 1, "/-_-http://");
  return "http://" + chain + "/-_-" + target;
}

void THttpClient::Open(const TUrlInfo& url) {
  const auto [host, port] = ConnectPoint(url);
  connection_.Connect(host, port);
  if (!TunnelsTls(url)) return;
  // The tunnel is requested in clear text before TLS starts, because the proxy has to read the
  // CONNECT while the handshake is meant for the server behind it. For the same reason StartTls
  // gets the URL's host and not the proxy's.
  if (!TrimSpace(proxy).empty()) OpenTunnel(url);
  connection_.StartTls(bareHost(url.hostname));
}

void THttpClient::OpenTunnel(const TUrlInfo& url) {
  const std::string authority = url.hostname + ":" + std::to_string(url.PortOr(443));
  const std::string line = "CONNECT " + authority + " HTTP/1.1";
  connection_.Report(TStatusKind::Command, line);
  connection_.Send(line + "\r\nHost: " + authority + "\r\n\r\n");
  // A local head keeps the proxy's answer apart from the real response. Its code starts at 999, so
  // an answer without a status line counts as a refusal too.
  THttpResponseHead tunnel;
  ReadHead(tunnel);
  if (tunnel.code != 200) connection_.Fail("the proxy refused the tunnel: " + std::to_string(tunnel.code) + " " + tunnel.text);
}

std::string THttpClient::Compose(std::string_view method, std::string_view body) const {
  std::string request = std::string(method) + " " + RequestTarget(url_) + " HTTP/" + version + "\r\n";
  // Works on a copy, so that Host, Authorization and the body headers do not pile up in headers_
  // from one request to the next.
  THeaderList headers = headers_;
  headers.emplace_back("Host", url_.Host());
  if (!url_.username.empty()) headers.emplace_back("Authorization", "Basic " + Base64Encode(url_.username + ":" + url_.password));
  const bool withBody = sendsBody(method) && !body.empty();
  if (withBody) {
    headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    headers.emplace_back("Content-Length", std::to_string(body.size()));
  }
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  request += "\r\n";
  if (withBody) request += body;
  return request;
}

void THttpClient::SendRequest(std::string_view method, const std::string& url, std::string_view body) {
  url_ = TUrlInfo::Parse(url);
  method_ = std::string(method);
  Open(url_);
  connection_.Report(TStatusKind::Command, method_ + " " + RequestTarget(url_) + " HTTP/" + version);
  connection_.Send(Compose(method, body));
}

// Repeats the whole opening, tunnel and TLS included, but sends no request.
void THttpClient::ConnectToLast() { Open(url_); }

void THttpClient::ReadHead(THttpResponseHead& head) {
  // The whole head must come within one time limit: a server dripping bytes or sending
  // headers without end cannot hold the call.
  connection_.SetDeadline(TClock::now() + std::chrono::seconds(std::max(connection_.Timeout(), 0)));
  // The destructor lifts the deadline on every way out, exceptions included, so the limit meant
  // for the head does not carry over to the body.
  struct Clear {
    TSocketConnection& c;
    ~Clear() { c.SetDeadline(std::nullopt); }
  } clear{connection_};
  std::size_t size = 0;
  for (;;) {
    std::optional<std::string> line = connection_.ReadLine(kLineLimit);
    if (!line) connection_.Fail("the connection closed before the end of the response head", ECONNRESET);
    if (line->empty()) return;
    size += line->size();
    if (size > kHeadLimit) connection_.Fail("response head larger than " + std::to_string(kHeadLimit) + " bytes", EMSGSIZE);
    connection_.Report(TStatusKind::Response, *line);
    const std::string_view text = *line;
    // For "HTTP/1.1 404 Not Found" the version is "1.1", the code 404 and the text "Not Found".
    // The test applies to every line of the head, so a later line starting with "HTTP" overwrites
    // these fields.
    if (text.starts_with("HTTP")) {
      const std::size_t blank = text.find(' ');
      // The size check keeps substr from throwing on a line as short as "HTTP".
      head.version = text.size() > 5 ? std::string(text.substr(5, 3)) : std::string();
      if (blank == std::string_view::npos) continue;
      const std::string_view rest = text.substr(blank + 1);
      const std::size_t second = rest.find(' ');
      const std::int64_t code = number(rest.substr(0, second));
      // An unreadable or out-of-range code becomes 999, which CheckStatus treats as an error.
      head.code = code >= 0 && code < 1000 ? static_cast<int>(code) : 999;
      head.text = second == std::string_view::npos ? std::string() : std::string(TrimSpace(rest.substr(second + 1)));
      continue;
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string name = LowerCase(TrimSpace(text.substr(0, colon)));
    const std::string value(TrimSpace(text.substr(colon + 1)));
    if (name == "set-cookie") {
      head.cookie.Parse(url_, value);
    } else {
      head.headers.emplace_back(name, value);
    }
  }
}

void THttpClient::ReadResponse(THttpResponseHead& head) {
  head.Reset();
  ReadHead(head);
  const std::string* location = head.Find("location");
  if (!location) location = head.Find("content-location");
  if (location) head.redirect = url_.Expand(*location);
  if (const std::string* length = head.Find("content-length")) {
    // Content-Length takes precedence even when its value cannot be read; the range is consulted
    // only if that header is absent.
    head.length = number(*length);
  } else if (const std::string* range = head.Find("content-range")) {
    head.length = rangeLength(*range);
  }
  const std::string* coding = head.Find("transfer-encoding");
  // The version tested is the one this client sends, not the one in the answer.
  head.chunked = version == "1.1" && coding && LowerCase(*coding).find("chunked") != std::string::npos;
}

void THttpClient::CheckStatus(const THttpResponseHead& head) {
  if (head.code >= 400) connection_.Fail("the server answered " + std::to_string(head.code) + " " + head.text);
}

void THttpClient::ReadBody(const THttpResponseHead& head, const TByteSink& sink) {
  // These answers have no body by the rules of HTTP, so reading until the peer closes could only
  // wait for nothing.
  if (method_ == "HEAD" || head.code == 204 || head.code == 304 || (head.code >= 100 && head.code < 200)) return;
  if (head.chunked) return ReadChunked(sink);
  const std::string* length = head.Find("content-length");
  // Taken from the header again because head.length may stem from Content-Range; -1 stands for an
  // unknown length.
  const std::int64_t count = length ? number(*length) : -1;
  connection_.ReadInto(count, sink, TSocketConnection::TShortRead::Fails);
}

void THttpClient::ReadChunked(const TByteSink& sink) {
  for (;;) {
    const std::optional<std::string> line = connection_.ReadLine(kLineLimit);
    if (!line) connection_.Fail("the connection closed inside a chunked body", ECONNRESET);
    // The size is hexadecimal and may be followed by an extension after ";": "1a;x=1" gives 26.
    const std::int64_t size = number(std::string_view(*line).substr(0, line->find(';')), 16);
    if (size < 0) connection_.Fail("bad chunk size line: " + *line, EPROTO);
    if (size == 0) break;
    connection_.ReadInto(size, sink, TSocketConnection::TShortRead::Fails);
    // The data of a chunk is followed by a line end that its size does not count; it has to be
    // consumed before the next size line can be read.
    if (!connection_.ReadLine(kLineLimit)) connection_.Fail("the connection closed inside a chunked body", ECONNRESET);
  }
  // Trailer lines up to the empty one.
  for (std::optional<std::string> line; (line = connection_.ReadLine(kLineLimit)) && !line->empty();) {
  }
}

}  // namespace scrivel::net
