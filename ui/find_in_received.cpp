// Finding in the receive area: a small box (Ctrl+F) with the text to find and next / previous.
// The search is a scan of the area's bytes (byte_search.h), so it reaches the whole log, not
// only the rows on screen. In hexadecimal mode the area holds the bytes' digit groups, so the
// digits typed are put in that same form ("41 42") and found there. Threads: see frm_main.h.
#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/conversions/code_page.h"
#include "ui/conversions/hex_text.h"
#include "ui/frm_main.h"
#include "ui/receive_area/byte_search.h"
#include "ui/receive_area/hex_text_display.h"

namespace ui {

bool TFrmMain::FindInReceived(const QString& What, bool Backward) {
  QByteArray needle;
  if (cbRecHex.isChecked()) {
    const QByteArray typed = What.toLatin1();
    const std::string bytes =
        HexTextToBytes(std::string_view(typed.constData(), std::size_t(typed.size())), false);
    needle = BytesToHexText(QByteArrayView(bytes.data(), qsizetype(bytes.size()))).toLatin1();
  } else {
    needle = EncodeText(What, Encoding);
  }
  if (needle.isEmpty()) return false;
  const ByteLog& log = Memo1.Log();
  // On from the selection: a match selected now is passed over, in either direction.
  qint64 found = Backward
                     ? FindBackward(log, needle, Memo1.SelStart())
                     : FindForward(log, needle,
                                   Memo1.SelStart() + (Memo1.SelEnd() > Memo1.SelStart() ? 1 : 0));
  // Round again from the other end, as find boxes do.
  if (found < 0)
    found = Backward ? FindBackward(log, needle, log.Size()) : FindForward(log, needle, 0);
  if (found < 0 || found + needle.size() > Memo1.ShownEnd()) return false;
  Memo1.ShowSelection(found, found + needle.size());
  return true;
}

void TFrmMain::OpenFind() {
  if (!FindBox) {
    FindBox = std::make_unique<QDialog>(this);
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setWindowTitle(QStringLiteral("查找"));
    auto* rows = new QVBoxLayout(FindBox.get());
    auto* line = new QHBoxLayout;
    auto* what = new QLineEdit(FindBox.get());
    what->setObjectName(QStringLiteral("FindWhat"));
    auto* next = new QPushButton(QStringLiteral("下一个"), FindBox.get());
    next->setObjectName(QStringLiteral("FindNext"));
    next->setDefault(true);
    auto* previous = new QPushButton(QStringLiteral("上一个"), FindBox.get());
    previous->setObjectName(QStringLiteral("FindPrevious"));
    auto* result = new QLabel(FindBox.get());
    result->setObjectName(QStringLiteral("FindResult"));
    line->addWidget(what, 1);
    line->addWidget(next);
    line->addWidget(previous);
    rows->addLayout(line);
    rows->addWidget(result);
    const auto find = [this, what, result](bool backward) {
      const bool found = FindInReceived(what->text(), backward);
      result->setText(found ? QString() : QStringLiteral("找不到“%1”").arg(what->text()));
    };
    connect(next, &QPushButton::clicked, FindBox.get(), [find] { find(false); });
    connect(previous, &QPushButton::clicked, FindBox.get(), [find] { find(true); });
  }
  auto* what = FindBox->findChild<QLineEdit*>(QStringLiteral("FindWhat"));
  what->setPlaceholderText(cbRecHex.isChecked() ? QStringLiteral("十六进制，如 0D 0A")
                                                : QStringLiteral("文本"));
  FindBox->show();
  FindBox->raise();
  FindBox->activateWindow();
  what->setFocus();
  what->selectAll();
}

}  // namespace ui
