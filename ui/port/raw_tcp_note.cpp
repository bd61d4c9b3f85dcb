#include "ui/port/raw_tcp_note.h"
#include "ui/kit/words.h"

#include <optional>

#include "platform/network_address.h"

namespace ui {
namespace {

// Long enough to be read; the status line keeps saying "raw TCP" while the port is open.
constexpr int kShownMs = 15000;

}  // namespace

const QString& RawTcpNote::Words() {
  static const QString words = ui::Words::tr(
      "原始 TCP 端口：字节原样收发，波特率、数据位、校验位、停止位和流量控制都不适用");
  return words;
}

bool RawTcpNote::IsRawTcp(const QString& PortName) {
  const std::optional<platform::NetworkAddress> address =
      platform::ParseNetworkAddress(PortName.toStdString());
  return address && address->protocol == platform::NetworkProtocol::RawTcp;
}

QString RawTcpNote::OpenedText() {
  return QStringLiteral("raw TCP, no line settings");
}

void RawTcpNote::PortOpened(const QString& Name) {
  if (IsRawTcp(Name)) strip_.showMessage(Words(), kShownMs);
}

}  // namespace ui
