/*
 * One constant table ties each failure to its status and words, and a row's place gives its code,
 * so nothing stores the code itself. Lookups by code compute the place and index the table; the
 * lookup by failure searches it and builds the code from the place found.
 */
#include "platform/network_layer_codes.h"

#include <iterator>

namespace platform {
namespace {

struct LayerCode {
  NetworkFailure failure;
  Status status;
  const char* words;
};

// A failure's code is its place in this table plus one, above the system's base; the order is
// kept, so codes read back from older outcomes mean what they meant.
constexpr LayerCode kLayerCodes[] = {
    {NetworkFailure::ClosedByServer, Status::Failed, "Connection closed by the server"},
    {NetworkFailure::BadAddress, Status::Failed,
     "Not a network port (rfc2217://host:port or tcp://host:port)"},
    {NetworkFailure::SettingRefused, Status::Failed, "The server set another value"},
    {NetworkFailure::NoAnswer, Status::Failed, "No answer from the server"},
    {NetworkFailure::NoPortControl, Status::NotSupported,
     "The server does not let the serial port be set"},
    {NetworkFailure::NoLineControl, Status::NotSupported,
     "No line settings or modem lines over raw TCP"},
    {NetworkFailure::NotCarried, Status::Failed, "RFC 2217 has no command for this setting"},
};

// With base 100, code 101 is place 0 and 107 is place 6, the last row; 100 and 108 give null, as
// any code outside the table does.
const LayerCode* Find(int code, int base) {
  const int place = code - base - 1;
  if (place < 0 || place >= static_cast<int>(std::size(kLayerCodes))) return nullptr;
  return &kLayerCodes[place];
}

}  // namespace

std::optional<std::string> LayerCodeText(int code, int base) {
  if (const LayerCode* found = Find(code, base)) return found->words;
  return std::nullopt;
}

NetworkFailure LayerFailureOf(int code, int base) {
  const LayerCode* found = Find(code, base);
  return found ? found->failure : NetworkFailure::None;
}

// The inverse of Find: NoAnswer, at place 3, gets base + 4, which Find turns back into 3.
std::optional<Outcome> LayerOutcome(NetworkFailure failure, int base) {
  for (std::size_t i = 0; i < std::size(kLayerCodes); ++i)
    if (kLayerCodes[i].failure == failure)
      return Outcome::Of(kLayerCodes[i].status, base + 1 + static_cast<int>(i));
  return std::nullopt;
}

}  // namespace platform
