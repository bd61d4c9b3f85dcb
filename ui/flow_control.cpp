#include "ui/flow_control.h"

namespace ui {

std::string_view FlowControlName(FlowControl Flow) {
  switch (Flow) {
    case FlowControl::None:
      return "none";
    case FlowControl::RtsCts:
      return "rts-cts";
    case FlowControl::XonXoff:
      return "xon-xoff";
  }
  return "none";
}

FlowControl FlowControlNamed(std::string_view Name) {
  for (FlowControl flow : kFlowControls)
    if (FlowControlName(flow) == Name) return flow;
  return FlowControl::None;
}

const char* FlowControlText(FlowControl Flow) {
  switch (Flow) {
    case FlowControl::None:
      return "无";
    case FlowControl::RtsCts:
      return "RTS/CTS";
    case FlowControl::XonXoff:
      return "XON/XOFF";
  }
  return "无";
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
