#include "ui/line/flow_control.h"

#include "ui/kit/words.h"

namespace ui {

std::string_view FlowControlName(FlowControl Flow) {
  return kFlowControlNames.NameOf(Flow);
}

QString FlowControlText(FlowControl Flow) {
  return Words::tr(kFlowControlTexts.NameOf(Flow).data());
}

void ApplyFlowControl(serial::TComm& Comm, FlowControl Flow) {
  const bool hardware = Flow == FlowControl::RtsCts;
  const bool software = Flow == FlowControl::XonXoff;
  // The output flow goes off before RTS leaves handshake, and comes on after, so that no
  // state in between asks for CTS flow with RTS held by hand.
  if (!hardware) Comm.SetOutx_CtsFlow(false);
  Comm.SetRtsControl(hardware ? serial::TRtsControl::RtsHandshake : serial::TRtsControl::RtsEnable);
  if (hardware) Comm.SetOutx_CtsFlow(true);
  Comm.SetOutx_XonXoffFlow(software);
  Comm.SetInx_XonXoffFlow(software);
}

}  // namespace ui
