// TComm's modem lines: DTR and RTS as the user drives them, the break, and the far end's lines
// (CTS, DSR, RI, DCD) as read at open and then as the receive worker sees them change.
//
// Threads: everything here runs on the owner thread (see comm.h). The receive worker gets the
// lines read at open before it starts, and reports changes only by COMM_MODEM_LINES notices.
#include "serial/comm.h"

namespace serial {

platform::Outcome TComm::SetDTR(bool On) {
  if (!CommHandle) return platform::Outcome::Of(platform::Status::InvalidHandle);
  const platform::Outcome answer = CommHandle->SetControlLine(platform::ControlLine::Dtr, On);
  if (answer.ok()) DtrChoice_ = On;
  return answer;
}

platform::Outcome TComm::SetRTS(bool On) {
  if (!CommHandle) return platform::Outcome::Of(platform::Status::InvalidHandle);
  const platform::Outcome answer = CommHandle->SetControlLine(platform::ControlLine::Rts, On);
  if (answer.ok()) RtsChoice_ = On;
  return answer;
}

bool TComm::DTR() const {
  return DtrControlWanted() == 1;
}

bool TComm::RTS() const {
  return RtsControlWanted() == 1;
}

platform::Outcome TComm::SetBreak(bool On) {
  if (!CommHandle) return platform::Outcome::Of(platform::Status::InvalidHandle);
  const platform::Outcome answer = CommHandle->SetBreak(On);
  if (answer.ok()) BreakHeld_ = On;
  return answer;
}

void TComm::ReleaseBreak() {
  // A port left in the break state would keep the far end's line low after we let it go.
  if (BreakHeld_ && CommHandle) CommHandle->SetBreak(false);
  BreakHeld_ = false;
}

void TComm::LookAtModemLines() {
  // Asked once per open: a device without modem lines says so here and is not asked again.
  std::uint32_t lines = 0;
  ModemLinesAnswer_ = CommHandle->GetModemLines(lines);
  if (ModemLinesAnswer_.ok())
    ModemLines_ = lines;
  else
    ModemLines_.reset();
}

void TComm::ModemLinesNoticed(const platform::Message& Message) {
  if (!CommHandle) return;  // closed since: the lines are no longer this port's
  if (Message.wParam == 0) {
    ModemLines_ = static_cast<Cardinal>(Message.lParam);
    ModemLinesAnswer_ = platform::Outcome::Success();
  } else {
    ModemLines_.reset();
    ModemLinesAnswer_ = platform::Outcome::Of(static_cast<platform::Status>(Message.wParam - 1),
                                              static_cast<int>(Message.lParam));
  }
  if (OnModemLinesChange_) OnModemLinesChange_(*this);
}

}  // namespace serial
