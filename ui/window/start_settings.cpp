// The window at start takes what the command line chose (command_line.h): the port chosen in
// the port box, the line settings in their boxes as the user would pick them, the flow control
// for the run, and the port opened when asked, with the usual box when it does not open.
// Threads: see frm_main.h.
#include <algorithm>

#include "platform/network_address.h"
#include "ui/kit/words.h"
#include "ui/port/port_description.h"
#include "ui/window/frm_main.h"

namespace ui {
namespace {

// What the port box says of a port the list does not name.
QString GivenPortDescription(const std::string& Port, const LivePorts& Ports) {
  if (const std::optional<platform::NetworkAddress> address = platform::ParseNetworkAddress(Port))
    return address->protocol == platform::NetworkProtocol::Rfc2217
               ? Words::tr("网络端口（RFC 2217）")
               : Words::tr("网络端口（TCP）");
  return PortDescription(Ports.Describe(QString::fromLocal8Bit(Port)));
}

}  // namespace

void TFrmMain::UseStartSettings(const StartSettings& Start) {
  if (!Start.port.empty()) {
    LivePortList.Give(QString::fromLocal8Bit(Start.port),
                      GivenPortDescription(Start.port, LivePortList));
    ComboBox1Change();
  }
  if (Start.baudRate) {
    const QString rate = QString::number(*Start.baudRate);
    const int listed = ComboBox2.findText(rate, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (listed > 0) {
      ComboBox2.setCurrentIndex(listed);
    } else {
      // A rate of the user's own, as typed after 输入特定值; the edit holds a long one whole.
      ComboBox2.setCurrentIndex(0);
      MakeBaudRateEditable();
      QLineEdit& edit = *ComboBox2.lineEdit();
      edit.setMaxLength(std::max(edit.maxLength(), int(rate.size())));
      edit.setText(rate);
    }
    ComboBox2Change();
  }
  if (Start.parity) {
    ComboBox3.setCurrentIndex(int(*Start.parity));
    ComboBox3Change();
  }
  if (Start.byteSize) {
    ComboBox4.setCurrentIndex(int(*Start.byteSize));
    ComboBox4Change();
  }
  if (Start.stopBits) {
    ComboBox5.setCurrentIndex(int(*Start.stopBits));
    ComboBox5Change();
  }
  if (Start.flow) LineFeature.UseFlowForRun(*Start.flow);
  UpdateStatus();
  if (Start.open) btnSwitchClick();
  if (!Start.script.empty() && ScriptFeature)
    ScriptFeature->RunFile(QString::fromLocal8Bit(Start.script));
}

}  // namespace ui
