/*
 * Turns a classified network failure into text for the user and decides whether it ended an open
 * connection. The term and the advice switch on the enum value directly, while IsConnectionLost
 * first has platform::NetworkFailureOf classify a whole Outcome. A value that a switch does not
 * list gives an empty string or false, so callers test for emptiness before they add the text to a
 * message.
 */
#include "ui/port/network_failure_text.h"
#include "ui/kit/words.h"

namespace ui {

using platform::NetworkFailure;

QString NetworkFailureTerm(NetworkFailure Failure) {
  switch (Failure) {
    case NetworkFailure::Refused:
      return QStringLiteral("connection refused");
    case NetworkFailure::NoSuchHost:
      return QStringLiteral("no such host");
    case NetworkFailure::TimedOut:
      return QStringLiteral("timed out");
    case NetworkFailure::Unreachable:
      return QStringLiteral("host unreachable");
    case NetworkFailure::Reset:
      return QStringLiteral("connection reset");
    case NetworkFailure::ClosedByServer:
      return QStringLiteral("closed by the server");
    case NetworkFailure::BadAddress:
      return QStringLiteral("not a network address");
    default:
      return {};
  }
}

QString NetworkFailureAdvice(NetworkFailure Failure) {
  switch (Failure) {
    case NetworkFailure::Refused:
      return Words::tr(
          "连接被拒绝（refused）：这个地址的端口上没有服务在等连接，请检查端口号，以及服务器上的"
          "串口服务是否在运行。");
    case NetworkFailure::NoSuchHost:
      return Words::tr("找不到主机（no such host）：请检查主机名的拼写和网络的域名设置。");
    case NetworkFailure::TimedOut:
      // The 5 seconds are fixed in the text, so a change to the connecting time limit does not
      // reach it.
      return Words::tr("连接超时（timed out）：主机在 5 秒内没有应答，请检查地址、网络和防火墙。");
    case NetworkFailure::Unreachable:
      return Words::tr("无法到达主机（unreachable）：请检查网络连接和地址。");
    // Both endings share one piece of advice, though NetworkFailureTerm tells them apart.
    case NetworkFailure::Reset:
    case NetworkFailure::ClosedByServer:
      return Words::tr(
          "连接被服务器关闭（closed by the server）：服务器的串口可能正被别的连接使用，或服务器"
          "不接受这个连接。");
    case NetworkFailure::BadAddress:
      return Words::tr("地址无效：应为 rfc2217://主机:端口 或 tcp://主机:端口。");
    default:
      return {};
  }
}

bool IsConnectionLost(const platform::Outcome& Failure) {
  switch (platform::NetworkFailureOf(Failure)) {
    case NetworkFailure::ClosedByServer:
    case NetworkFailure::Reset:
    case NetworkFailure::TimedOut:
    case NetworkFailure::Unreachable:
      return true;
    // Refused, NoSuchHost and BadAddress land here: they say that no connection was made, not that
    // one ended.
    default:
      return false;
  }
}

}  // namespace ui
