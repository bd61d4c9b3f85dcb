#include "ui/port/reconnect_backoff.h"

#include <array>

namespace ui {
namespace {

using std::chrono::milliseconds;

// Short at first, for a device whose access rights are set a moment after it appears; the
// last is kept for as long as the user waits.
constexpr std::array kPauses{milliseconds(200), milliseconds(500), milliseconds(1000),
                             milliseconds(2000), milliseconds(5000)};

}  // namespace

milliseconds ReconnectBackoff::NextPause() const {
  return tries_ < int(kPauses.size()) ? kPauses[std::size_t(tries_)] : kPauses.back();
}

}  // namespace ui
