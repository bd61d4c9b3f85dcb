// What the window's tests leave out under Wine's serial line, said once.
#pragma once

#include <QTest>

// Under Wine a run of sends to the test line now and then stops: a write never completes, and
// closing the port then waits on it for good (about one run in three, seen with either way of
// delivering notices; whether it is Wine's or the write path's is not known yet).
#ifdef Q_OS_WIN
#define SKIP_WHERE_SENDS_STALL() QSKIP("sends to Wine's serial line stall now and then")
#else
#define SKIP_WHERE_SENDS_STALL() \
  do {                           \
  } while (false)
#endif
