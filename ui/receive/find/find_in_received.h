// Finding in the receive area: the 记录 menu's 查找… (Ctrl+F), which opens a small box with the
// text to find and next / previous. The search is a scan of the area's bytes (byte_search.h), so
// it reaches the whole log, not only the rows on screen, and a match is what the area shows as
// the text (shown_search.h). Text is looked for in the device's encoding; one the encoding
// cannot hold is refused, and the box says so. While the area shows hexadecimal it holds the
// bytes' digit groups, so the digits typed are put in that same form ("41 42") and found there.
//
// Threads: main thread only.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/kit/conversions/text_encoding.h"
#include "ui/receive/receive_area/receive_log_view.h"

namespace ui {

class FindInReceived {
 public:
  // Adds a separator and the item to the end of `menu`. The box is `boxParent`'s; `hexSwitch`
  // says whether the area shows hexadecimal, `encoding` what the device's encoding is now.
  FindInReceived(QMenu& menu, QWidget& boxParent, TReceiveLogView& area, const QCheckBox& hexSwitch,
                 std::function<TextEncoding()> encoding);

  // What is text, or hexadecimal digits while the area shows hexadecimal; the match found from
  // the selection on (or back from it) is selected and shown, round again from the other end.
  // False when there is none, and when the encoding cannot hold the text (`refusal`, when
  // given, then says so).
  bool Find(const QString& what, bool backward, QString* refusal = nullptr);
  // The find box, made when first opened.
  void OpenBox();

 private:
  void MakeBox();

  QWidget& boxParent_;
  TReceiveLogView& area_;
  const QCheckBox& hexSwitch_;
  std::function<TextEncoding()> encoding_;
  QAction find_;
  std::unique_ptr<QDialog> box_;
};

}  // namespace ui
