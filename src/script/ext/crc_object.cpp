/*
 * Runs a text or a file through a fresh TChecksums and keeps both results in the object, where the
 * CRC16 and CRC32 properties read them until the next calculation. calc and calcFile answer the
 * object itself, so a script can read a property straight from the call.
 */
#include "script/ext/crc_object.h"

#include "script/core/code_page.h"
#include "script/core/error_names.h"
#include "script/ext/checksums.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace scrivel {
namespace {

[[noreturn]] void crcError(const char* message) { throw EJThrow(errors::kCrcError, message); }

// Reads in pieces of up to 1 MiB, so memory use doesn't grow with the file. nullopt means that
// opening or reading failed; an empty file succeeds, with 0xFFFF and 0 as its sums.
std::optional<TChecksums> checksumsOfFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  TChecksums sums;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = read(fd, buffer.data(), buffer.size());
    // A signal can interrupt read() before any byte has arrived; that is no failure, so the read
    // is repeated.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close(fd);
      if (got < 0) return std::nullopt;
      return sums;
    }
    sums.Update(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

}  // namespace

TJCRCObject::TJCRCObject(TJBaseEngine* engine, TJValueList* args) : TJObject(engine) { SetClassName("CRC"); }

const TJPropertyTable* TJCRCObject::Properties() const {
  using T = TJCRCObject;
  static const TJPropertyTable table{
      prop::Integer<T>("CRC16", &T::Crc16),
      prop::Integer<T>("CRC32", &T::Crc32),
  };
  return &table;
}

const TJMethodTable* TJCRCObject::Methods() const {
  using T = TJCRCObject;
  static const TJMethodTable table{{
                                       {"calc", &T::DoCalc},
                                       {"calcFile", &T::DoCalcFile},
                                   },
                                   TJObject::Methods()};
  return &table;
}

void TJCRCObject::DoCalc(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) crcError("calc error");
  TChecksums sums;
  sums.Update(args->Get(0).ToString().View());
  crc16_ = sums.Crc16();
  crc32_ = sums.Crc32();
  result.SetObject(this);
}

void TJCRCObject::DoCalcFile(TJValueList* args, TJValue& result) {
  if (ArgCount(args) == 0) crcError("calcFile error");
  const auto sums = checksumsOfFile(codepage::toUtf8(args->Get(0).ToString().View()));
  // Stored before the throw, so a script that catches the error finds all bits set rather than the
  // sums of an earlier calculation.
  crc16_ = sums ? sums->Crc16() : 0xFFFF;
  crc32_ = sums ? sums->Crc32() : 0xFFFFFFFF;
  if (!sums) crcError("calcFile error");
  result.SetObject(this);
}

}  // namespace scrivel
