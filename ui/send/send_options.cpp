// Threads: see send_options.h.
#include "ui/send/send_options.h"

#include <utility>
#include <vector>

#include "ui/kit/conversions/code_page.h"
#include "ui/kit/conversions/hex_text.h"
#include "ui/kit/name_table.h"
#include "ui/kit/words.h"

namespace ui {
namespace {

const QString kLineEnd = QStringLiteral("send/line-end");
const QString kChecksum = QStringLiteral("send/checksum");
const QString kHistory = QStringLiteral("send/history");

// The items of a table's values, in its order: Caption holds the name ("无" for None), the
// object name is Prefix and the name, and the name is what the settings keep.
template <typename Value, std::size_t Count>
std::vector<Choice> ChoicesOf(const NameTable<Value, Count>& Names, const QString& Caption,
                              const QString& Prefix) {
  std::vector<Choice> choices;
  for (const NamedValue<Value>& entry : Names) {
    const QString name = QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
    choices.push_back(
        {Caption.arg(entry.value == Value::None ? Words::tr("无") : name), Prefix + name, name});
  }
  return choices;
}

template <typename Value, std::size_t Count>
Value ValueAt(const NameTable<Value, Count>& Names, int Index) {
  return Names.begin()[Index].value;
}

// The line endings' items, then a separator before the checksums'.
QMenu& AfterSeparator(QMenu& Menu) {
  Menu.addSeparator();
  return Menu;
}

}  // namespace

SendOptions::SendOptions(QMenu& Menu, SettingsStore& Settings, QPlainTextEdit& SendArea,
                         const QCheckBox& HexBox, std::function<TextEncoding()> Encoding)
    : settings_(Settings),
      sendArea_(SendArea),
      hexBox_(HexBox),
      encoding_(std::move(Encoding)),
      lineEnds_(Menu, Settings, kLineEnd,
                ChoicesOf(kSendLineEndNames, Words::tr("行尾：%1"), QStringLiteral("LineEnd ")),
                {}),
      checksums_(AfterSeparator(Menu), Settings, kChecksum,
                 ChoicesOf(kChecksumNames, Words::tr("校验：%1"), QStringLiteral("Checksum ")), {}),
      history_(Settings.Value(kHistory).toStringList()) {
  ShowHistoryTip(false);
  // Kept a little after a send, not at each: a run of sends costs one write of the settings.
  historyWrite_.setSingleShot(true);
  historyWrite_.setInterval(kHistoryWriteMs);
  QObject::connect(&historyWrite_, &QTimer::timeout, &historyWrite_, [this] { KeepHistory(); });
}

SendOptions::~SendOptions() {
  KeepHistory();
}

SendLineEnd SendOptions::LineEnd() const {
  return ValueAt(kSendLineEndNames, lineEnds_.Chosen());
}

Checksum SendOptions::FrameChecksum() const {
  return ValueAt(kChecksumNames, checksums_.Chosen());
}

std::string SendOptions::SendAreaOutput() const {
  return SendOutput(SendAreaBytes(*sendArea_.document(), encoding_()), hexBox_.isChecked());
}

std::string SendOptions::TextOutput(const QString& Text, bool Hex) const {
  return SendOutput(SendTextBytes(Text, encoding_()), Hex);
}

std::string SendOptions::SendOutput(const QByteArray& Text, bool Hex) const {
  const std::string_view bytes(Text.constData(), static_cast<std::size_t>(Text.size()));
  // No line ending or checksum goes alone.
  if (Hex) {
    std::string frame = HexTextToBytes(bytes, TextEncodingIsDoubleByte(encoding_()));
    if (!frame.empty()) frame += ChecksumBytes(FrameChecksum(), frame);
    return frame;
  }
  std::string line(bytes);
  if (!line.empty()) line += SendLineEndBytes(LineEnd());
  return line;
}

void SendOptions::RememberSent(const QString& Text) {
  ShowHistoryTip(SendHistory::TooLong(Text));
  if (!history_.Remember(Text)) return;
  historyUnsaved_ = true;
  if (!historyWrite_.isActive()) historyWrite_.start();
}

void SendOptions::KeepHistory() {
  historyWrite_.stop();
  if (!historyUnsaved_) return;
  historyUnsaved_ = false;
  settings_.SetValue(kHistory, history_.Items());
  settings_.Sync();
}

void SendOptions::ShowHistoryTip(bool LastTooLong) {
  // The send area is where the history is walked, so it tells what the history keeps.
  QString tip = Words::tr(
      "Ctrl+↑ / Ctrl+↓：翻看手动发送过的文本（最近 100 条；超过 4 KiB 的文本照常发送，但不存入"
      "历史）");
  if (LastTooLong) tip.prepend(Words::tr("刚发送的文本超过 4 KiB，未存入历史。\n"));
  sendArea_.setToolTip(tip);
}

}  // namespace ui
