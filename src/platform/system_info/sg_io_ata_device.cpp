/*
 * Sends an ATA command by wrapping it in a 16-byte SCSI command block and passing it to the SG_IO
 * ioctl. Commands with and without data share one path, told apart by whether a sector buffer is
 * given. Success needs the ioctl, the transport, the SCSI status and the decoded sense data all to
 * agree, since a drive's own error may show up only in the last. The object owns the descriptor
 * and closes it when destroyed.
 */
#include "platform/system_info/sg_io_ata_device.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavolin::systeminfo {
namespace {

constexpr std::uint8_t kAtaPassThrough16 = 0x85;
constexpr std::uint8_t kProtocolNonData = 3;
constexpr std::uint8_t kProtocolPioDataIn = 4;
// Transfer from the device, length counted in blocks, block count in the sector count field.
constexpr std::uint8_t kDataInLength = 0x0E;
constexpr unsigned kTimeoutMs = 10000;

constexpr unsigned kDriverErrorMask = 0x07;  // driver_status besides the "sense follows" bit
constexpr std::uint8_t kCheckCondition = 0x02;
constexpr std::uint8_t kSenseNone = 0x00;
constexpr std::uint8_t kSenseRecovered = 0x01;
constexpr std::uint8_t kAtaStatusReturnDescriptor = 0x09;
constexpr std::uint8_t kAtaErrorBits = 0x21;  // ERR and DF in the status register

struct SenseResult {
  std::uint8_t key = kSenseNone;
  bool ataError = false;
};

// Translating layers report the drive's own status in the sense data, also on success.
SenseResult decodeSense(const std::uint8_t* sense, std::size_t length) {
  SenseResult result;
  if (length < 8) return result;
  // The top bit is a validity flag, not part of the format code.
  std::uint8_t format = sense[0] & 0x7F;
  if (format == 0x72 || format == 0x73) {
    result.key = sense[1] & 0x0F;
    // Byte 7 counts the bytes after the 8-byte header; the end is also held to what was actually
    // received.
    std::size_t end = std::min<std::size_t>(length, 8 + sense[7]);
    // Each descriptor has a type byte and a length byte before its payload, hence the step of 2
    // plus that length.
    for (std::size_t at = 8; at + 1 < end; at += 2 + sense[at + 1]) {
      // The status register is the last byte of this 14-byte descriptor: one starting at 8 is read
      // only if byte 21 arrived.
      if (sense[at] == kAtaStatusReturnDescriptor && at + 13 < end)
        result.ataError = (sense[at + 13] & kAtaErrorBits) != 0;
    }
  } else if (format == 0x70 || format == 0x71) {
    result.key = sense[2] & 0x0F;
  }
  return result;
}

}  // namespace

std::unique_ptr<AtaDevice> SgIoAtaDevice::open(const std::filesystem::path& node) {
  int fd = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  return std::unique_ptr<AtaDevice>(new SgIoAtaDevice(fd));
}

SgIoAtaDevice::~SgIoAtaDevice() { ::close(fd_); }

bool SgIoAtaDevice::run(const AtaCommand& command) { return execute(command, nullptr); }

bool SgIoAtaDevice::read(const AtaCommand& command, AtaSector& data) {
  return execute(command, &data);
}

bool SgIoAtaDevice::execute(const AtaCommand& command, AtaSector* data) {
  std::array<std::uint8_t, 16> cdb{};
  cdb[0] = kAtaPassThrough16;
  // The protocol field starts at bit 1, so 4 is stored as 8 and 3 as 6.
  cdb[1] = std::uint8_t((data ? kProtocolPioDataIn : kProtocolNonData) << 1);
  cdb[2] = data ? kDataInLength : 0;
  // The odd bytes skipped from here to 11 hold the high halves of 48-bit commands and stay zero.
  cdb[4] = command.feature;
  cdb[6] = command.sectorCount;
  cdb[8] = command.lbaLow;
  cdb[10] = command.lbaMid;
  cdb[12] = command.lbaHigh;
  cdb[13] = command.device;
  cdb[14] = command.command;

  std::array<std::uint8_t, 64> sense{};
  sg_io_hdr_t io{};
  io.interface_id = 'S';
  io.cmd_len = cdb.size();
  io.cmdp = cdb.data();
  io.mx_sb_len = sense.size();
  io.sbp = sense.data();
  io.timeout = kTimeoutMs;
  io.dxfer_direction = data ? SG_DXFER_FROM_DEV : SG_DXFER_NONE;
  if (data) {
    io.dxferp = data->data();
    io.dxfer_len = data->size();
  }
  if (::ioctl(fd_, SG_IO, &io) != 0) return false;
  if (io.host_status != 0 || (io.driver_status & kDriverErrorMask) != 0) return false;
  if (io.status != 0 && io.status != kCheckCondition) return false;
  SenseResult result = decodeSense(sense.data(), io.sb_len_wr);
  // Without sense bytes the decoded result keeps its defaults and would pass as success, so this
  // case has to fail explicitly.
  if (io.status == kCheckCondition && io.sb_len_wr == 0) return false;
  return (result.key == kSenseNone || result.key == kSenseRecovered) && !result.ataError;
}

}  // namespace tavolin::systeminfo
