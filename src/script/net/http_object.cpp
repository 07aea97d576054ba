/*
 * Implements the script's HTTP object on top of the HTTP client. get, getFile, post and head run a
 * complete exchange: send, follow redirects, pass the body to a sink, close the connection, fire
 * the events and fill the response header object. request and response split the sending and the
 * reading of the head into two calls and leave the connection open, so a script can use the read
 * and write methods around them. The steps that talk to the server run inside Guarded, which is
 * given the verb for its messages.
 */
#include "script/net/http_object.h"

#include "script/core/code_page.h"
#include "script/net/http_header_objects.h"
#include "script/net/output_file.h"

namespace scrivel {
namespace {

// The status texts in the script's code page.
std::string text(std::string_view utf8) { return codepage::fromUtf8(utf8); }

// A server that names a new target in every answer would keep the call going forever.
constexpr int kMaxRedirects = 20;

// Per exchange kind: the request method and the verb of messages ("HTTP.get error").
struct TExchangeNames {
  const char* method;
  const char* verb;
};
// Indexed by the numeric value of TExchange, so the order here has to match that enum.
constexpr TExchangeNames kExchanges[] = {{"GET", "get"}, {"HEAD", "head"}, {"POST", "post"}};

}  // namespace

TJHTTPObject::TJHTTPObject(TJBaseEngine* engine, net::THttpTransport transport, const char* className)
    : TJBaseSocketObject(engine, "HTTP"),
      client_(std::make_unique<net::THttpClient>(transport)),
      request_(NewObject<TJRequestObject>(engine)),
      response_(NewObject<TJResponseObject>(engine)) {
  SetClassName(className);
  // These counted references belong to this object and are given back in ReleaseHeldValues.
  request_->AddRef();
  response_->AddRef();
  for (const char* name : {"onRequest", "onFailure", "onResponse", "onSuccess"}) RegisterEventName(name);
  client_->ResetHeaders();
  Attach(client_->Connection());
}

TJHTTPObject::~TJHTTPObject() {
  // Detached first, while the client and its connection still exist; the members are destroyed
  // only after this body has run.
  Detach(client_->Connection());
  ReleaseHeldValues();
}

void TJHTTPObject::ReleaseHeldValues() {
  if (request_) request_->Release();
  if (response_) response_->Release();
  // Null marks the objects as released: the destructor can run this again without a second
  // Release, and the code that uses them later tests for it.
  request_ = nullptr;
  response_ = nullptr;
  TJBaseSocketObject::ReleaseHeldValues();
}

const TJPropertyTable* TJHTTPObject::Properties() const {
  using T = TJHTTPObject;
  static const TJPropertyTable table{
      {
          prop::Object<T>("requestHeader", &T::RequestHeader),
          prop::Object<T>("responseHeader", &T::ResponseHeader),
          prop::String<T>("version", &T::Version, &T::SetVersion),
          prop::Integer<T>("length", &T::Length),
          prop::Boolean<T>("autoRedirect", &T::AutoRedirect, &T::SetAutoRedirect),
          prop::String<T>("proxy", &T::Proxy, &T::SetProxy),
      },
      TJBaseSocketObject::Properties()};
  return &table;
}

const TJMethodTable* TJHTTPObject::Methods() const {
  using T = TJHTTPObject;
  // The parent table is TJObject's, not the socket base's, so the socket methods are offered
  // through the entries listed here. open and close are second names for connect and disconnect.
  static const TJMethodTable table{{
                                       {"get", &T::DoGet},
                                       {"getFile", &T::DoGetFile},
                                       {"post", &T::DoPost},
                                       {"head", &T::DoHead},
                                       {"request", &T::DoRequest},
                                       {"response", &T::DoResponse},
                                       {"capture", &T::DoCapture},
                                       {"read", &T::DoRead},
                                       {"readln", &T::DoReadln},
                                       {"write", &T::DoWrite},
                                       {"writeln", &T::DoWriteln},
                                       {"connect", &T::DoConnect},
                                       {"open", &T::DoConnect},
                                       {"disconnect", &T::DoDisconnect},
                                       {"close", &T::DoDisconnect},
                                   },
                                   TJObject::Methods()};
  return &table;
}

TJObject* TJHTTPObject::RequestHeader() const { return request_; }
TJObject* TJHTTPObject::ResponseHeader() const { return response_; }

// Starts from the defaults for each request, so a header deleted from the request object does not
// linger from an earlier call. A member named like a default replaces it.
void TJHTTPObject::PrepareHeaders() {
  client_->ResetHeaders();
  if (!request_) return;
  for (const auto& [name, value] : request_->Headers()) client_->SetHeader(name, value);
}

void TJHTTPObject::Send(std::string_view method, const std::string& url, std::string_view body) {
  PrepareHeaders();
  // The headers are already collected here, so a handler that changes the request object affects
  // the next request, not this one.
  Fire("onRequest");
  client_->SendRequest(method, url, body);
}

void TJHTTPObject::Receive(net::THttpResponseHead& head) {
  client_->ReadResponse(head);
  length_ = static_cast<std::int32_t>(head.length);
  // The length is up to date when the handler runs, but the response header object is filled later
  // by the callers and still shows the previous answer.
  Fire("onResponse");
}

void TJHTTPObject::Redirected(TExchange kind, const std::string& url, std::string_view body, net::THttpResponseHead& head) {
  std::string target = url;
  // hop counts the redirects followed so far. The first request has hop 0 and the limit strikes at
  // hop 20, so at most 21 requests are sent.
  for (int hop = 0;; ++hop) {
    Send(kExchanges[static_cast<int>(kind)].method, target, body);
    Receive(head);
    client_->CheckStatus(head);
    // What counts is that a target is present, not a 3xx code; codes of 400 and more have already
    // failed in CheckStatus. HEAD reports the first answer and does not follow it.
    if (head.redirect.empty() || !autoRedirect_ || kind == TExchange::Head) return;
    if (hop == kMaxRedirects) Connection().Fail("more than " + std::to_string(kMaxRedirects) + " redirects");
    Status(net::TStatusKind::Info, head.redirect + text("にredirectします"));
    // The body of the redirecting answer is dropped unread, and the next Send opens a new
    // connection. Method and body stay the same, so a POST is repeated as a POST.
    Connection().Close();
    target = head.redirect;
  }
}

void TJHTTPObject::Exchange(TExchange kind, const std::string& url, std::string_view body, const TSinkFactory& sink) {
  const std::string verb = kExchanges[static_cast<int>(kind)].verb;
  Status(net::TStatusKind::Info, url + text("を") + verb + text("します"));
  net::THttpResponseHead head;
  Guarded(verb.c_str(), [&] {
    try {
      Redirected(kind, url, body, head);
      // The sink is made only after the final head has passed CheckStatus, so getFile does not
      // open its output file for an answer that is an error.
      client_->ReadBody(head, sink());
      Connection().Close();
    } catch (const EJException&) {
      // This clause has to stay ahead of the one for std::exception: an EJException passes on
      // without the status line, onFailure or the Close.
      throw;
    } catch (const std::exception&) {
      Status(net::TStatusKind::Info, url + text("の") + verb + text("異常終了"));
      Fire("onFailure");
      Connection().Close();
      throw;
    }
  });
  Fire("onSuccess");
  Status(net::TStatusKind::Info, url + text("の") + verb + text("正常終了"));
  // Filled after onSuccess has fired, so a handler of that event still finds the previous answer
  // in the response header object.
  if (response_) response_->Fill(head);
}

void TJHTTPObject::DoGet(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  std::string body;
  // The outer lambda is the factory and the inner one the sink. Both hold a reference to body,
  // which is fine because Exchange uses them only before it returns.
  Exchange(TExchange::Get, args->Get(0).ToString().Std(), {}, [&body] {
    return [&body](std::string_view bytes) { body.append(bytes); };
  });
  result.SetString(TJString(body));
}

void TJHTTPObject::DoGetFile(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 2) return;
  std::unique_ptr<net::TOutputFile> file;
  const std::string fileName = args->Get(1).ToString().Std();
  Exchange(TExchange::Get, args->Get(0).ToString().Std(), {}, [&] {
    file = std::make_unique<net::TOutputFile>(fileName);
    return [&file](std::string_view bytes) { file->Write(bytes); };
  });
  // Closing is a guarded step of its own, so a failure at this point is reported under the same
  // verb as one during the transfer.
  Guarded("get", [&] { file->Close(); });
  result.SetObject(this);
}

void TJHTTPObject::DoPost(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 2) return;
  std::string body;
  // The view points into a temporary string, which lives until the whole Exchange call is
  // finished.
  Exchange(TExchange::Post, args->Get(0).ToString().Std(), args->Get(1).ToString().View(), [&body] {
    return [&body](std::string_view bytes) { body.append(bytes); };
  });
  result.SetString(TJString(body));
}

void TJHTTPObject::DoHead(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  // The sink is there only to satisfy Exchange; ReadBody returns before using it when the method
  // is HEAD.
  Exchange(TExchange::Head, args->Get(0).ToString().Std(), {}, [] { return [](std::string_view) {}; });
  result.SetObject(this);
}

void TJHTTPObject::DoRequest(TJValueList* args, TJValue& result) {
  if (ArgCount(args) < 2) return;
  const std::string body = ArgCount(args) > 2 ? args->Get(2).ToString().Std() : std::string();
  // Takes whatever method the script names, follows no redirect and leaves the connection open for
  // the answer.
  Guarded("request", [&] { Send(args->Get(0).ToString().View(), args->Get(1).ToString().Std(), body); });
  result.SetObject(this);
}

void TJHTTPObject::DoResponse(TJValueList*, TJValue& result) {
  net::THttpResponseHead head;
  Guarded("response", [&] {
    try {
      Receive(head);
      client_->CheckStatus(head);
    } catch (...) {
      // An error answer still fills the response header object, so the script can look at the code
      // and headers after the failure. If no status line arrived, the code is 999.
      if (response_) response_->Fill(head);
      throw;
    }
  });
  if (response_) response_->Fill(head);
  result.SetObject(this);
}

void TJHTTPObject::DoConnect(TJValueList*, TJValue& result) {
  Guarded("connect", [&] { client_->ConnectToLast(); });
  result.SetObject(this);
}

}  // namespace scrivel
