// Checksums appended to a hexadecimal send: the bytes a device expects after a frame, computed
// over the frame's bytes, in the order the protocol puts them on the line.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ui/kit/name_table.h"

namespace ui {

enum class Checksum {
  None,             // nothing appended
  Sum8,             // the bytes added, modulo 256
  Xor8,             // the bytes combined with exclusive or
  Crc8,             // CRC-8 (polynomial 07h, as SMBus uses it)
  Crc16Modbus,      // CRC-16/MODBUS, low byte first, as Modbus RTU frames carry it
  Crc16CcittFalse,  // CRC-16/CCITT-FALSE, high byte first
  Crc32,            // CRC-32 (the one of zip and Ethernet), low byte first
};

inline constexpr std::array<Checksum, 7> kChecksums = {
    Checksum::None, Checksum::Sum8,        Checksum::Xor8,
    Checksum::Crc8, Checksum::Crc16Modbus, Checksum::Crc16CcittFalse,
    Checksum::Crc32};

// The checksum as a number (for showing it), and as the bytes appended to the frame.
unsigned long ChecksumValue(Checksum kind, std::string_view frame);
std::string ChecksumBytes(Checksum kind, std::string_view frame);

// A short name for menus and settings ("CRC-16/MODBUS"); the same text is read back.
inline constexpr NameTable<Checksum, 7> kChecksumNames{{{
    {Checksum::None, "None"},
    {Checksum::Sum8, "SUM-8"},
    {Checksum::Xor8, "XOR-8"},
    {Checksum::Crc8, "CRC-8"},
    {Checksum::Crc16Modbus, "CRC-16/MODBUS"},
    {Checksum::Crc16CcittFalse, "CRC-16/CCITT-FALSE"},
    {Checksum::Crc32, "CRC-32"},
}}};
const char* ChecksumName(Checksum kind);
Checksum ChecksumNamed(std::string_view name);  // None for a name it does not know

}  // namespace ui
