// The port watch on Windows: the listing's registry key, watched for values set or removed
// (the serial drivers write one per port that arrives). The window learns of arrivals and
// removals from its own WM_DEVICECHANGE messages; the key's watch is for code without a window.
#include "platform/port_watch.h"

#include "platform/win32/unique_handle.h"
// dbt.h needs the system's headers first.
// clang-format off
#include "platform/win32/windows_headers.h"
#include <dbt.h>
// clang-format on

namespace platform {

struct PortWatch::Impl {
  HKEY key = nullptr;
  win32::UniqueHandle changed{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  bool armed = false;

  ~Impl() {
    // Closing the key ends the pending notification before the event goes.
    if (key) RegCloseKey(key);
  }

  void Arm() {
    armed = RegNotifyChangeKeyValue(key, FALSE, REG_NOTIFY_CHANGE_NAME | REG_NOTIFY_CHANGE_LAST_SET,
                                    changed.get(), TRUE) == ERROR_SUCCESS;
  }
};

PortWatch::PortWatch(const std::string& source) : impl_(std::make_unique<Impl>()) {
  if (!impl_->changed) return;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, source.c_str(), 0, KEY_NOTIFY, &impl_->key) !=
      ERROR_SUCCESS) {
    impl_->key = nullptr;
    return;
  }
  impl_->Arm();
}

PortWatch::~PortWatch() = default;

bool PortWatch::Watching() const {
  return impl_->armed;
}

int PortWatch::Descriptor() const {
  return -1;
}

bool PortWatch::TakeChanges() {
  if (!impl_->armed) return false;
  if (WaitForSingleObject(impl_->changed.get(), 0) != WAIT_OBJECT_0) return false;
  ResetEvent(impl_->changed.get());
  impl_->Arm();  // a notification is good for one change
  return true;
}

bool IsPortArrivalOrRemoval(const void* nativeMessage) {
  const auto* message = static_cast<const MSG*>(nativeMessage);
  if (!message || message->message != WM_DEVICECHANGE) return false;
  if (message->wParam != DBT_DEVICEARRIVAL && message->wParam != DBT_DEVICEREMOVECOMPLETE)
    return false;
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(message->lParam);
  return header && header->dbch_devicetype == DBT_DEVTYP_PORT;
}

}  // namespace platform
