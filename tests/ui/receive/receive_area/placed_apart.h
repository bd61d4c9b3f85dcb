// For tests that lay the same bytes out in two receive areas by different ways (pieces, a change
// of encoding) and expect the same rows.
#pragma once

#include <QString>

#include "ui/receive/receive_area/receive_log_view.h"

// The first byte of [0, end] that `view` places on another row or cell than `expected` does, told
// for a failure; empty when every byte stands in the same place.
inline QString FirstPlacedApart(const ui::TReceiveLogView& view,
                                const ui::TReceiveLogView& expected, qint64 end) {
  for (qint64 byte = 0; byte <= end; ++byte) {
    qint64 row = 0, cell = 0, expectedRow = 0, expectedCell = 0;
    view.RowCellOf(byte, row, cell);
    expected.RowCellOf(byte, expectedRow, expectedCell);
    if (row != expectedRow || cell != expectedCell)
      return QStringLiteral("byte %1 at row %2 cell %3, not row %4 cell %5")
          .arg(byte)
          .arg(row)
          .arg(cell)
          .arg(expectedRow)
          .arg(expectedCell);
  }
  return {};
}
