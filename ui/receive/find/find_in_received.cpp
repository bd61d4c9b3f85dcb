/*
 * Searches the receive area's content for text or hexadecimal digits and selects the match. Find
 * turns what was typed into the bytes the area holds, searches from the selection, then once more
 * from the far end. OpenBox makes the dialog through MakeBox on first use and keeps it; its
 * buttons call Find and put the outcome in a label. The hexadecimal switch and the encoding are
 * read at each search, so a change between two searches takes effect.
 */
#include "ui/receive/find/find_in_received.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "ui/kit/conversions/hex_text.h"
#include "ui/kit/words.h"
#include "ui/receive/receive_area/hex_text_display.h"
#include "ui/receive/receive_area/shown_search.h"
#include "ui/receive/receive_area/text_to_find.h"
#include "ui/receive/view_options.h"

namespace ui {

// find_ is a member whose parent is the menu, and the box is a child of boxParent, so this object
// must be destroyed before both; a parent that went first would delete them itself.
FindInReceived::FindInReceived(QMenu& menu, QWidget& boxParent, TReceiveLogView& area,
                               const QCheckBox& hexSwitch, std::function<TextEncoding()> encoding)
    : boxParent_(boxParent),
      area_(area),
      hexSwitch_(hexSwitch),
      encoding_(std::move(encoding)),
      find_(&menu) {
  find_.setText(Words::tr("查找…"));
  find_.setObjectName(QStringLiteral("Find"));
  find_.setShortcut(QKeySequence::Find);
  QObject::connect(&find_, &QAction::triggered, &find_, [this] { OpenBox(); });
  menu.addSeparator();
  menu.addAction(&find_);
}

bool FindInReceived::Find(const QString& what, bool backward, QString* refusal) {
  const bool hex = hexSwitch_.isChecked();
  QByteArray needle;
  if (hex) {
    const QByteArray typed = what.toLatin1();
    const std::string bytes =
        HexTextToBytes(std::string_view(typed.constData(), std::size_t(typed.size())), false);
    // Written out again from the parsed bytes, so the needle has the same form as the groups the
    // area holds.
    needle = BytesToHexText(QByteArrayView(bytes.data(), qsizetype(bytes.size()))).toLatin1();
  } else {
    const TextEncoding encoding = encoding_();
    const std::optional<QByteArray> bytes = TextToFind(what, encoding);
    if (!bytes) {
      if (refusal)
        *refusal = Words::tr("当前编码（%1）无法表示“%2”").arg(EncodingMenuText(encoding), what);
      return false;
    }
    needle = *bytes;
  }
  // Nothing typed, or digits that gave no byte: false with refusal untouched, which the box
  // reports as not found.
  if (needle.isEmpty()) return false;
  const ReceiveText& text = area_.Content();
  // Forward starts one byte past the selection's start, not at its end: with 10 to 15 selected it
  // looks from 11, so a match overlapping the selected one is still reached. With only a caret at
  // 10 it looks from 10.
  const ShownForm form = hex ? ShownForm::HexGroups : ShownForm::Text;
  // On from the selection: a match selected now is passed over, in either direction.
  qint64 found = backward
                     ? FindShownBackward(text, form, needle, area_.SelStart())
                     : FindShownForward(text, form, needle,
                                        area_.SelStart() + (area_.SelEnd() > area_.SelStart()));
  // Round again from the other end, as find boxes do.
  if (found < 0)
    found = backward ? FindShownBackward(text, form, needle, text.Size())
                     : FindShownForward(text, form, needle, 0);
  if (found < 0) return false;
  area_.ShowSelection(found, found + needle.size());
  return true;
}

void FindInReceived::OpenBox() {
  // Must come before the lookup by name below, whose result is used without a test.
  if (!box_) MakeBox();
  auto* what = box_->findChild<QLineEdit*>(QStringLiteral("FindWhat"));
  what->setPlaceholderText(hexSwitch_.isChecked() ? Words::tr("十六进制，如 0D 0A")
                                                  : Words::tr("文本"));
  box_->show();
  box_->raise();
  box_->activateWindow();
  what->setFocus();
  what->selectAll();
}

void FindInReceived::MakeBox() {
  box_ = std::make_unique<QDialog>(&boxParent_);
  box_->setObjectName(QStringLiteral("FindBox"));
  box_->setWindowTitle(Words::tr("查找"));
  auto* rows = new QVBoxLayout(box_.get());
  auto* line = new QHBoxLayout;
  auto* what = new QLineEdit(box_.get());
  what->setObjectName(QStringLiteral("FindWhat"));
  auto* next = new QPushButton(Words::tr("下一个"), box_.get());
  next->setObjectName(QStringLiteral("FindNext"));
  next->setDefault(true);
  auto* previous = new QPushButton(Words::tr("上一个"), box_.get());
  previous->setObjectName(QStringLiteral("FindPrevious"));
  auto* result = new QLabel(box_.get());
  result->setObjectName(QStringLiteral("FindResult"));
  line->addWidget(what, 1);
  line->addWidget(next);
  line->addWidget(previous);
  rows->addLayout(line);
  rows->addWidget(result);
  // An empty refusal after a failed search means there was no match; a filled one replaces that
  // message.
  const auto find = [this, what, result](bool backward) {
    QString refusal;
    const bool found = Find(what->text(), backward, &refusal);
    result->setText(found               ? QString()
                    : refusal.isEmpty() ? Words::tr("找不到“%1”").arg(what->text())
                                        : refusal);
  };
  QObject::connect(next, &QPushButton::clicked, box_.get(), [find] { find(false); });
  QObject::connect(previous, &QPushButton::clicked, box_.get(), [find] { find(true); });
}

}  // namespace ui
