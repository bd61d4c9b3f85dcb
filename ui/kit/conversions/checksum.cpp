/*
 * Computes the checksum of a frame in two steps: ChecksumValue picks the algorithm and returns a
 * number, and ChecksumBytes cuts that number into the width and byte order that go after the
 * frame. Each call starts afresh and keeps no state, so a frame must be passed whole, not in
 * pieces.
 */
#include "ui/kit/conversions/checksum.h"

#include <cstdint>

namespace ui {
namespace {

// Where char is signed, a byte such as 80h would widen to a negative int and flip the high bits of
// a 16- or 32-bit CRC; the cast prevents that.
std::uint8_t Byte(char c) {
  return static_cast<std::uint8_t>(c);
}

// Bit by bit: frames typed by hand are short, so a table would buy nothing.
std::uint8_t Crc8(std::string_view frame) {
  // Example: the frame 01h shifts left seven times to 80h, and the eighth step drops the top bit
  // and leaves 07h.
  std::uint8_t crc = 0;
  for (char c : frame) {
    crc ^= Byte(c);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint8_t>((crc & 0x80) ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

// Reflected CRC-16 with polynomial 8005h (A001h reflected) from FFFFh.
std::uint16_t Crc16Modbus(std::string_view frame) {
  std::uint16_t crc = 0xFFFF;
  for (char c : frame) {
    // A reflected CRC shifts right, so the byte enters at the low end.
    crc ^= Byte(c);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
  }
  return crc;
}

// CRC-16 with polynomial 1021h from FFFFh, not reflected.
std::uint16_t Crc16CcittFalse(std::string_view frame) {
  std::uint16_t crc = 0xFFFF;
  for (char c : frame) {
    // This one shifts left, so the byte enters at the high end and bit 15 decides each step.
    crc ^= static_cast<std::uint16_t>(Byte(c) << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// Reflected CRC-32 with polynomial 04C11DB7h (EDB88320h reflected), from and to all ones.
std::uint32_t Crc32(std::string_view frame) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (char c : frame) {
    crc ^= Byte(c);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  // The final inversion makes an empty frame give 0, whereas the two 16-bit CRCs give FFFFh for
  // it.
  return ~crc;
}

// The value 1234h in 2 bytes gives 34h 12h; HighFirst gives 12h 34h.
std::string LowFirst(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

std::string HighFirst(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i)
    out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

unsigned long ChecksumValue(Checksum kind, std::string_view frame) {
  switch (kind) {
    case Checksum::None:
      return 0;
    case Checksum::Sum8: {
      std::uint8_t sum = 0;
      for (char c : frame)
        sum = static_cast<std::uint8_t>(sum + Byte(c));
      return sum;
    }
    case Checksum::Xor8: {
      std::uint8_t all = 0;
      for (char c : frame)
        all ^= Byte(c);
      return all;
    }
    case Checksum::Crc8:
      return Crc8(frame);
    case Checksum::Crc16Modbus:
      return Crc16Modbus(frame);
    case Checksum::Crc16CcittFalse:
      return Crc16CcittFalse(frame);
    case Checksum::Crc32:
      return Crc32(frame);
  }
  return 0;
}

// None yields no bytes at all, while another kind whose value is 0 still yields its full width in
// zero bytes.
std::string ChecksumBytes(Checksum kind, std::string_view frame) {
  const auto value = static_cast<std::uint32_t>(ChecksumValue(kind, frame));
  switch (kind) {
    case Checksum::None:
      return {};
    case Checksum::Sum8:
    case Checksum::Xor8:
    case Checksum::Crc8:
      return LowFirst(value, 1);
    case Checksum::Crc16Modbus:
      return LowFirst(value, 2);
    case Checksum::Crc16CcittFalse:
      return HighFirst(value, 2);
    case Checksum::Crc32:
      return LowFirst(value, 4);
  }
  return {};
}

// Every name ends in a zero: they are literals.
const char* ChecksumName(Checksum kind) {
  return kChecksumNames.NameOf(kind).data();
}

Checksum ChecksumNamed(std::string_view name) {
  return kChecksumNames.Named(name);
}

}  // namespace ui
