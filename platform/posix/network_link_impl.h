// Linux internals of NetworkLink: the connected socket and the eventfd that Wake writes.
//
// Threads: both descriptors are fixed once connected; poll() and the socket calls on them may
// come from any thread, as network_link.h says which.
#pragma once

#include "platform/network_link.h"
#include "platform/posix/unique_fd.h"

namespace platform {

struct NetworkLink::Impl {
  posix::UniqueFd socket;  // non-blocking, connected
  posix::UniqueFd wake;    // eventfd, non-blocking
};

}  // namespace platform
