#include "platform/name_lookup.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/network_failure.h"

namespace platform {
namespace {

// Shared by the caller and the lookup's thread, so that whichever leaves last frees it.
struct PendingLookup {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<LookupResult> result;
};

}  // namespace

LookupResult LookUpHostWithin(const NetworkAddress& address, std::chrono::milliseconds limit) {
  if (address.literal) return LookUpHost(address);  // a number: no name server is asked
  auto pending = std::make_shared<PendingLookup>();
  try {
    std::thread([pending, address] {
      LookupResult result = LookUpHost(address);
      std::lock_guard lock(pending->mutex);
      pending->result = std::move(result);
      pending->done.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return LookUpHost(address);  // no thread to be had: the caller waits as long as it takes
  }
  std::unique_lock lock(pending->mutex);
  if (!pending->done.wait_for(lock, limit, [&] { return pending->result.has_value(); }))
    return {{}, NetworkOutcome(NetworkFailure::TimedOut)};
  return std::move(*pending->result);
}

}  // namespace platform
