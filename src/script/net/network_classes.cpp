/*
 * Makes the network classes known to an engine by pairing each script name with the class
 * information of its C++ type and registering the pairs in table order.
 */
#include "script/net/network_classes.h"

#include "script/core/base_engine.h"
#include "script/net/cookie_object.h"
#include "script/net/ftp_object.h"
#include "script/net/html_objects.h"
#include "script/net/http_object.h"
#include "script/net/mail_object.h"
#include "script/net/pop3_object.h"
#include "script/net/smtp_object.h"
#include "script/net/tcp_socket_object.h"
#include "script/net/url_object.h"

namespace scrivel {

void RegisterNetworkClasses(TJBaseEngine& engine) {
  // A new network class needs its header included above and a row here; the name is the string
  // handed to RegisterClass.
  const struct {
    const char* name;
    TJClassInfo info;
  } classes[] = {
      {"URL", TJClassInfo::Of<TJURLInfoObject>()},
      {"Cookie", TJClassInfo::Of<TJCookieObject>()},
      {"HTTP", TJClassInfo::Of<TJHTTPObject>()},
      {"HTTPS", TJClassInfo::Of<TJHTTPSObject>()},
      {"TCPSocket", TJClassInfo::Of<TJTCPSocketObject>()},
      {"Mail", TJClassInfo::Of<TJMailObject>()},
      {"POP3", TJClassInfo::Of<TJPOP3Object>()},
      {"SMTP", TJClassInfo::Of<TJSMTPObject>()},
      {"HtmlTag", TJClassInfo::Of<TJHtmlTagObject>()},
      {"HtmlParser", TJClassInfo::Of<TJHtmlParserObject>()},
      {"FTP", TJClassInfo::Of<TJFtpObject>()},
  };
  // Runs once per call for the engine given, so each engine needs its own call.
  for (const auto& c : classes) engine.RegisterClass(c.name, c.info);
}

}  // namespace scrivel
