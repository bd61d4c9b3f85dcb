// The port watch on Linux: a udev monitor on the "tty" subsystem and an inotify watch on the
// listing's dev folder, both in one epoll set whose descriptor the owner waits on.
#include "platform/port_watch.h"

#include <libudev.h>
#include <sys/epoll.h>
#include <sys/inotify.h>

#include <array>
#include <cerrno>
#include <filesystem>

#include "platform/posix/unique_fd.h"

namespace platform {
namespace {

struct UdevDeleter {
  void operator()(udev* handle) const { udev_unref(handle); }
  void operator()(udev_monitor* monitor) const { udev_monitor_unref(monitor); }
  void operator()(udev_device* device) const { udev_device_unref(device); }
};
using Udev = std::unique_ptr<udev, UdevDeleter>;
using UdevMonitor = std::unique_ptr<udev_monitor, UdevDeleter>;
using UdevDevice = std::unique_ptr<udev_device, UdevDeleter>;

// What makes or removes a port's entry: a node or link made, removed or renamed, or its owner
// and mode set (udev grants access just after the node appears; an open tried before fails).
constexpr std::uint32_t kDevEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB;

}  // namespace

struct PortWatch::Impl {
  posix::UniqueFd set{epoll_create1(EPOLL_CLOEXEC)};
  posix::UniqueFd dev;
  Udev udevContext;
  UdevMonitor monitor;

  bool Add(int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return epoll_ctl(set.get(), EPOLL_CTL_ADD, fd, &event) == 0;
  }

  void WatchDev(const std::string& source) {
    posix::UniqueFd fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd.valid()) return;
    const std::string folder = (std::filesystem::path(source) / "dev").string();
    if (inotify_add_watch(fd.get(), folder.c_str(), kDevEvents) < 0) return;
    if (Add(fd.get())) dev = std::move(fd);
  }

  void WatchUdev() {
    Udev context(udev_new());
    if (!context) return;
    UdevMonitor tty(udev_monitor_new_from_netlink(context.get(), "udev"));
    if (!tty) return;
    if (udev_monitor_filter_add_match_subsystem_devtype(tty.get(), "tty", nullptr) < 0) return;
    if (udev_monitor_enable_receiving(tty.get()) < 0) return;
    if (!Add(udev_monitor_get_fd(tty.get()))) return;
    udevContext = std::move(context);
    monitor = std::move(tty);
  }

  bool DrainDev() {
    bool changed = false;
    // Whole events only: the buffer holds at least one with the longest name.
    alignas(inotify_event) std::array<char, 16 * 1024> buffer;
    for (;;) {
      const ssize_t got = ::read(dev.get(), buffer.data(), buffer.size());
      if (got <= 0) return changed;
      changed = true;
    }
  }

  bool DrainUdev() {
    bool changed = false;
    // The monitor's socket is non-blocking: each call takes one waiting event or none.
    while (UdevDevice device{udev_monitor_receive_device(monitor.get())})
      changed = true;
    return changed;
  }
};

PortWatch::PortWatch(const std::string& source) : impl_(std::make_unique<Impl>()) {
  if (!impl_->set.valid()) return;
  impl_->WatchDev(source);
  impl_->WatchUdev();
}

PortWatch::~PortWatch() = default;

bool PortWatch::Watching() const {
  return impl_->dev.valid() || impl_->monitor != nullptr;
}

int PortWatch::Descriptor() const {
  return Watching() ? impl_->set.get() : -1;
}

bool PortWatch::TakeChanges() {
  bool changed = false;
  if (impl_->dev.valid()) changed = impl_->DrainDev() || changed;
  if (impl_->monitor) changed = impl_->DrainUdev() || changed;
  return changed;
}

bool IsPortArrivalOrRemoval(const void*) {
  return false;
}

}  // namespace platform
