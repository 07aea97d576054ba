/*
 * Puts one net::TSocketConnection behind a script object. The methods that use the network hand
 * their work to Guarded together with the operation's script name. host and port are plain
 * properties, read when connect or bind is called, so a script sets them first. A server binds and
 * then accepts; accept wraps the new descriptor in a second object of this class, through the
 * constructor that takes over a handle.
 */
#include "script/net/tcp_socket_object.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

#include "script/core/code_page.h"

namespace scrivel {
namespace {

constexpr int kBacklog = 5;
constexpr std::size_t kFileBlock = 65536;

}  // namespace

TJTCPSocketObject::TJTCPSocketObject(TJBaseEngine* engine, TJValueList* args)
    : TJBaseSocketObject(engine, "TCPSocket"), connection_(std::make_unique<net::TSocketConnection>()) {
  SetClassName("TCPSocket");
  Attach(*connection_);
  if (ArgCount(args) == 0 || args->Get(0).IsUndefined()) return;
  const int fd = args->Get(0).ToInteger();
  int type = 0;
  socklen_t length = sizeof type;
  // Only a stream socket can be taken over. getsockopt fails for a descriptor that is closed or is
  // no socket, and SO_TYPE tells a datagram socket from a stream. The -1 that DoAccept starts with
  // is refused here too.
  if (fd < 0 || getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) {
    // The destructor does not run for an object whose constructor throws, so its Detach has to be
    // done here.
    Detach(*connection_);
    throw EJThrow(kSocketError, "TCPSocket.create error");
  }
  connection_->Adopt(fd);
}

// The connection still exists at this point; the member is destroyed after this body.
TJTCPSocketObject::~TJTCPSocketObject() { Detach(*connection_); }

const TJPropertyTable* TJTCPSocketObject::Properties() const {
  using T = TJTCPSocketObject;
  static const TJPropertyTable table{
      {
          prop::String<T>("host", &T::Host, &T::SetHost),
          prop::Integer<T>("port", &T::Port, &T::SetPort),
      },
      TJBaseSocketObject::Properties()};
  return &table;
}

const TJMethodTable* TJTCPSocketObject::Methods() const {
  using T = TJTCPSocketObject;
  // "open" and "close" are second names for connect and disconnect.
  static const TJMethodTable table{{
                                       {"connect", &T::DoConnect},
                                       {"open", &T::DoConnect},
                                       {"disconnect", &T::DoDisconnect},
                                       {"close", &T::DoDisconnect},
                                       {"abort", &T::DoAbort},
                                       {"read", &T::DoRead},
                                       {"readln", &T::DoReadln},
                                       {"write", &T::DoWrite},
                                       {"writeln", &T::DoWriteln},
                                       {"capture", &T::DoCapture},
                                       {"sendFile", &T::DoSendFile},
                                       {"bind", &T::DoBind},
                                       {"accept", &T::DoAccept},
                                       {"isConnected", &T::DoIsConnected},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJTCPSocketObject::DoConnect(TJValueList*, TJValue& result) {
  Guarded("connect", [&] { connection_->Connect(host_, port_); });
  result.SetObject(this);
}

void TJTCPSocketObject::DoAbort(TJValueList*, TJValue&) {
  Guarded("abort", [&] {
    connection_->Cancel();
    connection_->Close();
    connection_->Fail("aborted", ECANCELED);
  });
}

void TJTCPSocketObject::DoSendFile(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) return;
  std::ifstream file(codepage::toUtf8(args->Get(0).ToString().View()), std::ios::binary);
  result.SetObject(this);
  // A file that cannot be opened sends nothing and raises nothing; the script still gets this
  // object back.
  if (!file) return;
  Guarded("sendFile", [&] {
    std::string block(kFileBlock, '\0');
    // The last read usually comes up short and puts the stream in its fail state, so gcount
    // decides whether bytes are left to send. A file of 100000 bytes goes out as 65536 and then
    // 34464; an empty file sends nothing.
    while (file.read(block.data(), static_cast<std::streamsize>(block.size())) || file.gcount() > 0) {
      connection_->Send(std::string_view(block.data(), static_cast<std::size_t>(file.gcount())));
    }
    // Reaching the end of the file also ends the loop; bad() singles out a real read error.
    if (file.bad()) connection_->Fail("cannot read the file");
  });
}

void TJTCPSocketObject::DoBind(TJValueList*, TJValue& result) {
  Guarded("bind", [&] { connection_->Listen(host_, port_, kBacklog); });
  // Port 0 lets the system choose; the script learns which.
  if (port_ == 0) port_ = connection_->LocalPort();
  result.SetObject(this);
}

void TJTCPSocketObject::DoAccept(TJValueList*, TJValue& result) {
  int fd = -1;
  Guarded("accept", [&] { fd = connection_->Accept(); });
  TJValueList args;
  args.AddInteger(fd);
  // The descriptor belongs to this method until the new object adopts it, so a refusal by the
  // constructor must close it here.
  try {
    result.SetObject(NewObject<TJTCPSocketObject>(Engine(), &args));
  } catch (const EJThrow&) {
    ::close(fd);
    throw EJThrow(kSocketError, "TCPSocket.accept error");
  }
}

void TJTCPSocketObject::DoIsConnected(TJValueList*, TJValue& result) { result.SetBool(connection_->IsUsable()); }

}  // namespace scrivel
