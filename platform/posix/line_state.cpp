#include "platform/posix/line_state.h"

#include <sys/ioctl.h>

#include <cerrno>

namespace platform::posix {
namespace {

constexpr std::uint32_t kDtrEnable = 1, kDtrHandshake = 2;
constexpr std::uint32_t kRtsEnable = 1, kRtsHandshake = 2;

std::uint32_t DtrControl(const LineState& state) {
  return (state.flags & dcb::kDtrControlMask) >> dcb::kDtrControlShift;
}
std::uint32_t RtsControl(const LineState& state) {
  return (state.flags & dcb::kRtsControlMask) >> dcb::kRtsControlShift;
}
void SetRtsControl(LineState& state, std::uint32_t control) {
  state.flags = (state.flags & ~dcb::kRtsControlMask) | (control << dcb::kRtsControlShift);
}

bool WantsHardwareFlow(const LineState& state) {
  return (state.flags & dcb::kOutxCtsFlow) != 0 || RtsControl(state) == kRtsHandshake;
}

void SetFlag(std::uint32_t& flags, std::uint32_t flag, bool on) {
  flags = on ? flags | flag : flags & ~flag;
}

tcflag_t SizeBits(std::uint8_t byteSize) {
  switch (byteSize) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

std::uint8_t ByteSizeOf(tcflag_t cflag) {
  switch (cflag & CSIZE) {
    case CS5:
      return 5;
    case CS6:
      return 6;
    case CS7:
      return 7;
    default:
      return 8;
  }
}

}  // namespace

void MakeRaw(termios2& settings) {
  settings.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR | IGNCR | ICRNL |
                        IUCLC | IXON | IXANY | IXOFF | IMAXBEL | IUTF8);
  settings.c_oflag &= ~OPOST;
  settings.c_lflag &= ~(ECHO | ECHOE | ECHOK | ECHONL | ECHOCTL | ECHOPRT | ECHOKE | ICANON | ISIG |
                        IEXTEN | NOFLSH | TOSTOP | XCASE);
  settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR);
  settings.c_cflag |= CS8 | CREAD | CLOCAL;
  // One byte, no timer: with O_NONBLOCK a read then returns what there is, or EAGAIN when there
  // is nothing, so that a read of 0 means a hang-up. With 0 here a read of nothing would also
  // return 0, and a vanished device could not be told from a quiet one.
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
}

int ToTermios(const LineState& state, termios2& settings) {
  if (state.baudRate == 0) return EINVAL;  // B0 would hang the line up
  if (state.byteSize < 5 || state.byteSize > 8) return EINVAL;
  if (state.parity > dcb::kSpaceParity) return EINVAL;
  switch (state.stopBits) {
    case dcb::kOneStopBit:
      break;
    case dcb::kOne5StopBits:
      // A UART sends 1.5 stop bits for "two" when the character has 5 bits, and only then.
      if (state.byteSize != 5) return EINVAL;
      break;
    case dcb::kTwoStopBits:
      if (state.byteSize == 5) return EINVAL;
      break;
    default:
      return EINVAL;
  }

  MakeRaw(settings);

  // The same rate both ways: an input rate field of 0 means "as the output".
  settings.c_cflag &= ~(CBAUD | CIBAUD);
  settings.c_cflag |= BOTHER;
  settings.c_ospeed = state.baudRate;
  settings.c_ispeed = state.baudRate;

  settings.c_cflag &= ~CSIZE;
  settings.c_cflag |= SizeBits(state.byteSize);

  settings.c_cflag &= ~(PARENB | PARODD | CMSPAR);
  switch (state.parity) {
    case dcb::kOddParity:
      settings.c_cflag |= PARENB | PARODD;
      break;
    case dcb::kEvenParity:
      settings.c_cflag |= PARENB;
      break;
    case dcb::kMarkParity:
      settings.c_cflag |= PARENB | CMSPAR | PARODD;
      break;
    case dcb::kSpaceParity:
      settings.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }

  if (state.stopBits == dcb::kOneStopBit) {
    settings.c_cflag &= ~CSTOPB;
  } else {
    settings.c_cflag |= CSTOPB;
  }

  // Parity checking: the driver marks each byte with an error so that the layer can report it
  // and replace it, as Windows does, rather than turning it into a plain zero.
  if (state.flags & dcb::kParity) settings.c_iflag |= INPCK | PARMRK;

  if (WantsHardwareFlow(state)) {
    settings.c_cflag |= CRTSCTS;
  } else {
    settings.c_cflag &= ~CRTSCTS;
  }
  if (state.flags & dcb::kOutX) settings.c_iflag |= IXON;
  if (state.flags & dcb::kInX) settings.c_iflag |= IXOFF;
  settings.c_cc[VSTART] = static_cast<cc_t>(state.xonChar);
  settings.c_cc[VSTOP] = static_cast<cc_t>(state.xoffChar);
  return 0;
}

void FromTermios(const termios2& settings, LineState& state) {
  const tcflag_t cflag = settings.c_cflag;
  state.baudRate = settings.c_ospeed;
  state.byteSize = ByteSizeOf(cflag);
  if (!(cflag & PARENB)) {
    state.parity = dcb::kNoParity;
  } else if (cflag & CMSPAR) {
    state.parity = (cflag & PARODD) ? dcb::kMarkParity : dcb::kSpaceParity;
  } else {
    state.parity = (cflag & PARODD) ? dcb::kOddParity : dcb::kEvenParity;
  }
  if (!(cflag & CSTOPB)) {
    state.stopBits = dcb::kOneStopBit;
  } else {
    state.stopBits = state.byteSize == 5 ? dcb::kOne5StopBits : dcb::kTwoStopBits;
  }

  state.flags |= dcb::kBinary;
  SetFlag(state.flags, dcb::kParity, (settings.c_iflag & INPCK) != 0);
  SetFlag(state.flags, dcb::kOutX, (settings.c_iflag & IXON) != 0);
  SetFlag(state.flags, dcb::kInX, (settings.c_iflag & IXOFF) != 0);
  // CRTSCTS stands for CTS output flow and RTS handshake together; the remembered flags tell
  // which was asked for, unless the device has since been changed behind the layer's back.
  const bool hardwareFlow = (cflag & CRTSCTS) != 0;
  if (hardwareFlow != WantsHardwareFlow(state)) {
    SetFlag(state.flags, dcb::kOutxCtsFlow, hardwareFlow);
    if (hardwareFlow) {
      SetRtsControl(state, kRtsHandshake);
    } else if (RtsControl(state) == kRtsHandshake) {
      SetRtsControl(state, kRtsEnable);
    }
  }
  state.xonChar = static_cast<char>(settings.c_cc[VSTART]);
  state.xoffChar = static_cast<char>(settings.c_cc[VSTOP]);
}

bool RateTaken(std::uint32_t asked, std::uint32_t reported) {
  const std::uint64_t difference = asked > reported ? asked - reported : reported - asked;
  return difference * 100 <= std::uint64_t{asked} * 3;
}

ModemLineChange ModemLinesFor(const LineState& state) {
  ModemLineChange change;
  // Handshake and toggle have no counterpart the layer could keep up, so they leave the line as
  // it is (RTS handshake is CRTSCTS, where the driver drives RTS itself).
  switch (DtrControl(state)) {
    case 0:
      change.drop |= TIOCM_DTR;
      break;
    case kDtrEnable:
      change.raise |= TIOCM_DTR;
      break;
    default:
      break;
  }
  switch (RtsControl(state)) {
    case 0:
      change.drop |= TIOCM_RTS;
      break;
    case kRtsEnable:
      change.raise |= TIOCM_RTS;
      break;
    default:
      break;
  }
  return change;
}

InputFilterSettings InputFilterFor(const LineState& state) {
  InputFilterSettings filter;
  filter.dropZeros = (state.flags & dcb::kNull) != 0;
  filter.readMarks = (state.flags & dcb::kParity) != 0;
  filter.replaceErrors = filter.readMarks && (state.flags & dcb::kErrorChar) != 0;
  filter.errorChar = state.errorChar;
  return filter;
}

}  // namespace platform::posix
