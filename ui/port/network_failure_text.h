// What the window says of a network port's failure, in the words its users know: a short term
// for the status line ("refused", "no such host", "timed out", "closed by the server") and a
// sentence for the failed-open box that says what to look at. And which failures of an open
// network port are the connection lost, which reconnecting waits out.
//
// Threads: none; plain functions on values.
#pragma once

#include <QString>

#include "platform/network_failure.h"
#include "platform/outcome.h"

namespace ui {

// The status line's term; empty for None and for what is no failure of the connection.
QString NetworkFailureTerm(platform::NetworkFailure Failure);

// The failed-open box's advice; empty where there is nothing to add.
QString NetworkFailureAdvice(platform::NetworkFailure Failure);

// True when an open network port's failure is its connection ending (closed by the server,
// reset, a peer keep-alive found dead, the way to it gone): a server that comes back can be
// connected to again.
bool IsConnectionLost(const platform::Outcome& Failure);

}  // namespace ui
