/*
 * Lets scripts load shared libraries, turn their exports into callable members, and copy or fill
 * raw memory. DoRegister reads the descriptor texts, finds or opens the library, resolves the
 * export and puts a function holding a TNativeCall on the object itself. The memory methods bind
 * their arguments through TNativeBuffer, cap the length by what each buffer holds, copy through
 * the kernel and then write changed text back to its object. Bad input and failed lookups end in
 * an EJThrow with the same error code.
 */
#include "script/automation/dynacall_object.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "script/automation/native_buffer.h"
#include "script/automation/native_call.h"
#include "script/core/code_page.h"

namespace scrivel {
namespace {

// Changes ASCII letters only, so the result does not depend on the locale and other bytes pass
// through.
std::string Lowered(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

[[noreturn]] void InvalidParameter() { throw EJThrow(errors::kDLLLoadError, "invalid parameter"); }

// Copies through the kernel, which reports an unreadable or unwritable range instead of
// faulting.
bool CopyChecked(char* to, const char* from, std::size_t length) {
  iovec local{to, length};
  iovec remote{const_cast<char*>(from), length};
  // A range that is only partly accessible gives a smaller count, which is a failure too, though
  // some bytes may already have been written.
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(length);
}

}  // namespace

TJDynaCallObject::TJDynaCallObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) {
  SetClassName("DynaCall");
}

TJDynaCallObject::~TJDynaCallObject() = default;

const TJMethodTable* TJDynaCallObject::Methods() const {
  using T = TJDynaCallObject;
  static const TJMethodTable table{{
                                       {"register", &T::DoRegister},
                                       {"sendMessage", &T::DoSendMessage},
                                       {"postMessage", &T::DoPostMessage},
                                       {"copyMemory", &T::DoCopyMemory},
                                       {"moveMemory", &T::DoCopyMemory},
                                       {"fillMemory", &T::DoFillMemory},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJDynaCallObject::ReleaseHeldValues() {
  libraries_.clear();
  TJObject::ReleaseHeldValues();
}

void TJDynaCallObject::DoRegister(TJValueList* args, TJValue& result) {
  std::string text[5];
  // Arguments past the fifth are ignored. Missing ones stay empty, which the check below refuses
  // for the library and the export name.
  for (std::size_t i = 0; i < std::min<std::size_t>(ArgCount(args), 5); ++i) text[i] = args->Get(i).ToString().Std();
  const std::string& library = text[0];
  const std::string& exportName = text[1];
  if (library.empty() || exportName.empty())
    throw EJThrow(errors::kDLLLoadError, "register error: " + library + " " + exportName);
  std::string parameters, flags, results;
  for (int i = 2; i < 5; ++i) {
    // The prefix decides the meaning, so the descriptors may come in any order: "R=D" is lowered
    // to "r=d" and sets `results` to "d". Texts without a known prefix are ignored.
    const std::string d = Lowered(text[i]);
    if (d.rfind("i=", 0) == 0) parameters = d.substr(2);
    else if (d.rfind("f=", 0) == 0) flags = d.substr(2);
    else if (d.rfind("r=", 0) == 0) results = d.substr(2);
  }
  std::shared_ptr<TNativeLibrary> handle;
  if (auto it = libraries_.find(library); it != libraries_.end()) handle = it->second;
  else handle = TNativeLibrary::Open(codepage::toUtf8(library));
  if (!handle) throw EJThrow(errors::kDLLLoadError, library);
  void* address = handle->Find(exportName);
  // Second try with the suffix Windows gives its ANSI exports, "MessageBox" being found as
  // "MessageBoxA". The member still gets the name the script asked for.
  if (!address) address = handle->Find(exportName + "A");
  // A library loaded just now and lacking the export goes again with `handle`.
  if (!address) throw EJThrow(errors::kDLLLoadError, exportName);
  // Does nothing when the name is already in the map, so further exports of one library share the
  // first handle.
  libraries_.emplace(library, handle);

  TJFunction f;
  f.name = TJString(exportName);
  f.kind = TJFunctionKind::DynaCall;
  // The handle goes along because the address means something only while its library is loaded.
  f.extension = std::make_shared<TNativeCall>(handle, address, parameters, flags, results);
  PutMember(TJString(exportName), TJValue::Function(new TJFunctionImpl(std::move(f))));
  // Returning the object itself lets a script chain registrations.
  result.SetObject(this);
}

// There is no window system messaging to send to.
void TJDynaCallObject::DoSendMessage(TJValueList*, TJValue& result) { result.SetInteger(0); }

void TJDynaCallObject::DoPostMessage(TJValueList*, TJValue& result) { result.SetBool(false); }

void TJDynaCallObject::DoCopyMemory(TJValueList* args, TJValue&) {
  TNativeBuffer to, from;
  // Rounds ties to even, so a length of 0.5 becomes 0 and is refused below, as is one that is not
  // a number.
  const std::int64_t length = RoundToInt64(ArgOrUndefined(args, 2).ToNumber());
  // A plain string is accepted as the source only: as a target, just the buffer's private copy
  // would change and the result would be lost.
  if (!to.Bind(ArgOrUndefined(args, 0), TNativeBuffer::kAddresses) ||
      !from.Bind(ArgOrUndefined(args, 1), TNativeBuffer::kAddresses | TNativeBuffer::kTexts) || length <= 0)
    InvalidParameter();
  // Buffers of our own objects are never overrun, whatever length is asked.
  const std::size_t n = std::min({static_cast<std::size_t>(length), to.Limit(), from.Limit()});
  // Asking for 100 bytes of a 10-byte text copies 10. As the length is positive here, `n` is 0
  // only when a bound text is empty.
  if (n == 0 || !CopyChecked(to.Data(), from.Data(), n)) InvalidParameter();
  to.WriteBack();
}

void TJDynaCallObject::DoFillMemory(TJValueList* args, TJValue&) {
  TNativeBuffer to;
  const std::int64_t length = RoundToInt64(ArgOrUndefined(args, 1).ToNumber());
  if (!to.Bind(ArgOrUndefined(args, 0), TNativeBuffer::kAddresses) || length <= 0) InvalidParameter();
  // Capped before the block is built, so for an object the block is never larger than the object's
  // own memory.
  const std::size_t n = std::min(static_cast<std::size_t>(length), to.Limit());
  const std::vector<char> bytes(n, static_cast<char>(ArgOrUndefined(args, 2).ToChar()));
  if (n == 0 || !CopyChecked(to.Data(), bytes.data(), n)) InvalidParameter();
  to.WriteBack();
}

}  // namespace scrivel
