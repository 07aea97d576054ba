#pragma once
// CRC: the CRC-16 and CRC-32 of a text or a file (see checksums.h); the last results are
// properties, all bits set before any calculation and after a failed one.

#include "script/core/object.h"

namespace scrivel {

class TJCRCObject : public TJObject {
 public:
  TJCRCObject(TJBaseEngine* engine, TJValueList* args);
  const TJPropertyTable* Properties() const override;
  const TJMethodTable* Methods() const override;

  std::int32_t Crc16() const { return crc16_; }
  // The unsigned checksum's bits as a signed integer.
  std::int32_t Crc32() const { return static_cast<std::int32_t>(crc32_); }

 private:
  void DoCalc(TJValueList* args, TJValue& result);
  void DoCalcFile(TJValueList* args, TJValue& result);

  std::int32_t crc16_ = 0xFFFF;
  std::uint32_t crc32_ = 0xFFFFFFFF;
};

}  // namespace scrivel
