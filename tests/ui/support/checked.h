// A check made in a helper ends the helper only; CHECKED(helper(...)) ends the test as well.
#pragma once

#include <QTest>

#define CHECKED(call)                       \
  do {                                      \
    call;                                   \
    if (QTest::currentTestFailed()) return; \
  } while (false)
