/*
 * Translates the line state to and from Windows' DCB, whose flags are bit-fields where LineState
 * has one packed word. The two functions mirror each other: a state taken through ToDcb and back
 * comes out the same, except that a zero length becomes the size of a DCB. Reserved fields and
 * unused flag bits are carried too, so reading a state, changing one setting and writing it back
 * leaves the rest as the driver gave it. A field added to one function needs its counterpart in
 * the other.
 */
#include "platform/win32/line_state_dcb.h"

namespace platform::win32 {

namespace {

// Bits 15 to 31 of the flag word: DCB's fDummy2.
constexpr int kDummy2Shift = 15;
// 15 + 17 = 32, so the named flags and this field together cover the whole word.
constexpr std::uint32_t kDummy2Width = 17;

// Reduces the flag to 1 or 0, because a one-bit field keeps only the lowest bit: 0x100 assigned
// directly would be stored as 0.
std::uint32_t Bit(std::uint32_t flags, std::uint32_t bit) {
  return (flags & bit) != 0 ? 1 : 0;
}

// Flags 0x2000 with shift 12 and width 2 give 2, the handshake setting of RTS. The width must stay
// below 32, where the shift of 1u would be undefined.
std::uint32_t Field(std::uint32_t flags, int shift, std::uint32_t width) {
  return (flags >> shift) & ((1u << width) - 1);
}

}  // namespace

DCB ToDcb(const LineState& state) {
  DCB dcb{};
  // A state made from scratch has no length yet; the system's own size is the right one.
  dcb.DCBlength = state.length != 0 ? state.length : sizeof(DCB);
  dcb.BaudRate = state.baudRate;
  const std::uint32_t flags = state.flags;
  dcb.fBinary = Bit(flags, dcb::kBinary);
  dcb.fParity = Bit(flags, dcb::kParity);
  dcb.fOutxCtsFlow = Bit(flags, dcb::kOutxCtsFlow);
  dcb.fOutxDsrFlow = Bit(flags, dcb::kOutxDsrFlow);
  dcb.fDtrControl = Field(flags, dcb::kDtrControlShift, 2);
  dcb.fDsrSensitivity = Bit(flags, dcb::kDsrSensitivity);
  dcb.fTXContinueOnXoff = Bit(flags, dcb::kTxContinueOnXoff);
  dcb.fOutX = Bit(flags, dcb::kOutX);
  dcb.fInX = Bit(flags, dcb::kInX);
  dcb.fErrorChar = Bit(flags, dcb::kErrorChar);
  dcb.fNull = Bit(flags, dcb::kNull);
  dcb.fRtsControl = Field(flags, dcb::kRtsControlShift, 2);
  dcb.fAbortOnError = Bit(flags, dcb::kAbortOnError);
  dcb.fDummy2 = Field(flags, kDummy2Shift, kDummy2Width);
  dcb.wReserved = state.reserved;
  dcb.XonLim = state.xonLimit;
  dcb.XoffLim = state.xoffLimit;
  dcb.ByteSize = state.byteSize;
  dcb.Parity = state.parity;
  dcb.StopBits = state.stopBits;
  dcb.XonChar = state.xonChar;
  dcb.XoffChar = state.xoffChar;
  dcb.ErrorChar = state.errorChar;
  dcb.EofChar = state.eofChar;
  dcb.EvtChar = state.evtChar;
  dcb.wReserved1 = state.reserved1;
  return dcb;
}

LineState FromDcb(const DCB& dcb) {
  LineState state;
  state.length = dcb.DCBlength;
  state.baudRate = dcb.BaudRate;
  std::uint32_t flags = 0;
  if (dcb.fBinary) flags |= dcb::kBinary;
  if (dcb.fParity) flags |= dcb::kParity;
  if (dcb.fOutxCtsFlow) flags |= dcb::kOutxCtsFlow;
  if (dcb.fOutxDsrFlow) flags |= dcb::kOutxDsrFlow;
  // Two-bit fields are shifted back whole, since testing them for non-zero would lose which of the
  // settings was chosen.
  flags |= static_cast<std::uint32_t>(dcb.fDtrControl) << dcb::kDtrControlShift;
  if (dcb.fDsrSensitivity) flags |= dcb::kDsrSensitivity;
  if (dcb.fTXContinueOnXoff) flags |= dcb::kTxContinueOnXoff;
  if (dcb.fOutX) flags |= dcb::kOutX;
  if (dcb.fInX) flags |= dcb::kInX;
  if (dcb.fErrorChar) flags |= dcb::kErrorChar;
  if (dcb.fNull) flags |= dcb::kNull;
  flags |= static_cast<std::uint32_t>(dcb.fRtsControl) << dcb::kRtsControlShift;
  if (dcb.fAbortOnError) flags |= dcb::kAbortOnError;
  // The cast keeps the shift unsigned: a 17-bit field would otherwise be promoted to int, and its
  // top bit lands on bit 31.
  flags |= static_cast<std::uint32_t>(dcb.fDummy2) << kDummy2Shift;
  state.flags = flags;
  state.reserved = dcb.wReserved;
  state.xonLimit = dcb.XonLim;
  state.xoffLimit = dcb.XoffLim;
  state.byteSize = dcb.ByteSize;
  state.parity = dcb.Parity;
  state.stopBits = dcb.StopBits;
  state.xonChar = dcb.XonChar;
  state.xoffChar = dcb.XoffChar;
  state.errorChar = dcb.ErrorChar;
  state.eofChar = dcb.EofChar;
  state.evtChar = dcb.EvtChar;
  state.reserved1 = dcb.wReserved1;
  return state;
}

}  // namespace platform::win32
