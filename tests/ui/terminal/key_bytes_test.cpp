// Keys to bytes, as xterm sends them: Ctrl letters and punctuation, the cursor keys in both
// cursor modes, the editing keys, F1–F12 (with modifiers), the Backspace choice, Enter with each
// line ending, and typed text in the device's encoding.
#include <QTest>
#include <optional>
#include <string>

#include "ui/terminal/key_bytes.h"

// QFETCH and addColumn pass values through QVariant, which has to know these enums; the macro must
// stand outside any namespace.
Q_DECLARE_METATYPE(ui::SendLineEnd)
Q_DECLARE_METATYPE(ui::BackspaceByte)
Q_DECLARE_METATYPE(ui::TextEncoding)

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// Gives the bytes for one key, with "(none)" standing for a key that sends nothing, so that a
// table row can expect that outcome like any other value.
QByteArray Sent(int key, Qt::KeyboardModifiers modifiers, const QString& text,
                const ui::KeyBytesOptions& options) {
  const std::optional<std::string> bytes =
      ui::KeyBytes(ui::TerminalKey{key, modifiers, text}, options);
  if (!bytes) return QByteArray("(none)");
  // The size is passed along because Ctrl+Space gives a NUL byte, at which a plain C string would
  // end.
  return QByteArray(bytes->data(), qsizetype(bytes->size()));
}

}  // namespace

class KeyBytesTest : public QObject {
  Q_OBJECT

 private slots:
  void keys_data() {
    QTest::addColumn<int>("key");
    // Modifiers travel as an int and become flags again in keys().
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("application");
    QTest::addColumn<QByteArray>("sent");
    const auto row = [](const char* name, int key, Qt::KeyboardModifiers modifiers,
                        const QString& text, bool application, const QByteArray& sent) {
      // The order streamed here must match the order of the columns above, or QTest rejects the
      // row.
      QTest::newRow(name) << key << int(modifiers) << text << application << sent;
    };
    // Ctrl with a letter, whatever text the system gave with it (X11 gives the control byte,
    // others nothing), and with Shift held.
    row("Ctrl+A", Qt::Key_A, kCtrl, QStringLiteral("\x01"), false, "\x01");
    // A control byte is the low five bits of the character: C is 0x43, which leaves 0x03.
    row("Ctrl+C", Qt::Key_C, kCtrl, QString(), false, "\x03");
    row("Ctrl+D", Qt::Key_D, kCtrl, QString(), false, "\x04");
    row("Ctrl+Z", Qt::Key_Z, kCtrl, QString(), false, "\x1a");
    row("Ctrl+Shift+A", Qt::Key_A, kCtrlShift, QString(), false, "\x01");
    // [ is 0x5b, which leaves 0x1b, the same byte as Escape.
    row("Ctrl+[", Qt::Key_BracketLeft, kCtrl, QString(), false, "\x1b");
    row("Ctrl+\\", Qt::Key_Backslash, kCtrl, QString(), false, "\x1c");
    row("Ctrl+]", Qt::Key_BracketRight, kCtrl, QString(), false, "\x1d");
    // Shift is held here as well and must not change the result: ^ is 0x5e, which leaves 0x1e.
    row("Ctrl+^", Qt::Key_AsciiCircum, kCtrlShift, QString(), false, "\x1e");
    row("Ctrl+_", Qt::Key_Underscore, kCtrlShift, QString(), false, "\x1f");
    // Built with its length, since QByteArray("\0") would be empty and the row would then expect
    // no bytes.
    row("Ctrl+Space", Qt::Key_Space, kCtrl, QString(), false, QByteArray("\0", 1));
    // Masking alone would turn 1 (0x31) into 0x11, the byte of Ctrl+Q, so the digit has to be
    // refused and not masked.
    row("Ctrl+1 is nothing", Qt::Key_1, kCtrl, QString(), false, "(none)");
    // The cursor keys: CSI in normal mode, SS3 in application mode; modified: CSI 1;m.
    row("Up", Qt::Key_Up, kNone, QString(), false, "\x1b[A");
    row("Down", Qt::Key_Down, kNone, QString(), false, "\x1b[B");
    row("Right", Qt::Key_Right, kNone, QString(), false, "\x1b[C");
    row("Left", Qt::Key_Left, kNone, QString(), false, "\x1b[D");
    row("Up, application", Qt::Key_Up, kNone, QString(), true, "\x1bOA");
    row("Down, application", Qt::Key_Down, kNone, QString(), true, "\x1bOB");
    row("Right, application", Qt::Key_Right, kNone, QString(), true, "\x1bOC");
    row("Left, application", Qt::Key_Left, kNone, QString(), true, "\x1bOD");
    row("Home", Qt::Key_Home, kNone, QString(), false, "\x1b[H");
    row("End", Qt::Key_End, kNone, QString(), false, "\x1b[F");
    row("Home, application", Qt::Key_Home, kNone, QString(), true, "\x1bOH");
    row("End, application", Qt::Key_End, kNone, QString(), true, "\x1bOF");
    // The number after the semicolon is 1 plus the modifiers' values (Shift 1, Alt 2, Ctrl 4), so
    // Ctrl gives 5.
    row("Ctrl+Left", Qt::Key_Left, kCtrl, QString(), false, "\x1b[1;5D");
    // With a modifier the application mode no longer matters: the key keeps the CSI form and does
    // not turn to SS3.
    row("Ctrl+Right, application", Qt::Key_Right, kCtrl, QString(), true, "\x1b[1;5C");
    // Shift alone gives 1 + 1 = 2.
    row("Shift+Up", Qt::Key_Up, kShift, QString(), false, "\x1b[1;2A");
    // The editing keys, the same in both modes.
    row("Insert", Qt::Key_Insert, kNone, QString(), false, "\x1b[2~");
    // Application mode is on in this row and in PgDn's, to show that it leaves the editing keys
    // alone.
    row("Delete", Qt::Key_Delete, kNone, QString(), true, "\x1b[3~");
    row("PgUp", Qt::Key_PageUp, kNone, QString(), false, "\x1b[5~");
    row("PgDn", Qt::Key_PageDown, kNone, QString(), true, "\x1b[6~");
    // Here the key's own number 3 stays first and the modifier follows it, unlike the cursor keys,
    // which put a 1 there.
    row("Ctrl+Delete", Qt::Key_Delete, kCtrl, QString(), false, "\x1b[3;5~");
    // F1–F4 as SS3, F5–F12 as CSI n ~ with xterm's gaps at 16 and 22.
    row("F1", Qt::Key_F1, kNone, QString(), false, "\x1bOP");
    row("F2", Qt::Key_F2, kNone, QString(), false, "\x1bOQ");
    row("F3", Qt::Key_F3, kNone, QString(), false, "\x1bOR");
    row("F4", Qt::Key_F4, kNone, QString(), false, "\x1bOS");
    row("F5", Qt::Key_F5, kNone, QString(), false, "\x1b[15~");
    row("F6", Qt::Key_F6, kNone, QString(), false, "\x1b[17~");
    row("F7", Qt::Key_F7, kNone, QString(), false, "\x1b[18~");
    row("F8", Qt::Key_F8, kNone, QString(), false, "\x1b[19~");
    row("F9", Qt::Key_F9, kNone, QString(), false, "\x1b[20~");
    row("F10", Qt::Key_F10, kNone, QString(), false, "\x1b[21~");
    row("F11", Qt::Key_F11, kNone, QString(), false, "\x1b[23~");
    row("F12", Qt::Key_F12, kNone, QString(), false, "\x1b[24~");
    // A modified F1 leaves the SS3 form: ESC O P becomes CSI 1;2P, with the same final letter.
    row("Shift+F1", Qt::Key_F1, kShift, QString(), false, "\x1b[1;2P");
    row("Ctrl+F5", Qt::Key_F5, kCtrl, QString(), false, "\x1b[15;5~");
    // Tab, Shift+Tab, Escape, and text.
    row("Tab", Qt::Key_Tab, kNone, QStringLiteral("\t"), false, "\t");
    // Qt reports Shift+Tab as a key of its own, Key_Backtab. Shift is part of that key, so no
    // modifier number appears in the sequence.
    row("Shift+Tab", Qt::Key_Backtab, kShift, QString(), false, "\x1b[Z");
    row("Escape", Qt::Key_Escape, kNone, QStringLiteral("\x1b"), false, "\x1b");
    row("a", Qt::Key_A, kNone, QStringLiteral("a"), false, "a");
    // The text already holds the effect of Shift, so it goes out as it is.
    row("Shift+a", Qt::Key_A, kShift, QStringLiteral("A"), false, "A");
    row("$", Qt::Key_Dollar, kShift, QStringLiteral("$"), false, "$");
    row("a lone Shift", Qt::Key_Shift, kShift, QString(), false, "(none)");
    // The key comes with a text, and still nothing may be sent: Alt has to be checked before the
    // text is used.
    row("Alt+x is the menus'", Qt::Key_X, Qt::AltModifier, QStringLiteral("x"), false, "(none)");
  }
  void keys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(bool, application);
    QFETCH(QByteArray, sent);
    ui::KeyBytesOptions options;
    // The other options keep their defaults, so the rows of this table must not depend on them.
    options.applicationCursor = application;
    QCOMPARE(Sent(key, Qt::KeyboardModifiers(modifiers), text, options), sent);
  }

  void enterFollowsTheLineEnding_data() {
    QTest::addColumn<ui::SendLineEnd>("end");
    QTest::addColumn<QByteArray>("sent");
    // Even with no line ending chosen, Enter must send something, and that is CR.
    QTest::newRow("none: CR") << ui::SendLineEnd::None << QByteArray("\r");
    QTest::newRow("CR") << ui::SendLineEnd::Cr << QByteArray("\r");
    QTest::newRow("LF") << ui::SendLineEnd::Lf << QByteArray("\n");
    QTest::newRow("CR LF") << ui::SendLineEnd::CrLf << QByteArray("\r\n");
  }
  void enterFollowsTheLineEnding() {
    QFETCH(ui::SendLineEnd, end);
    QFETCH(QByteArray, sent);
    ui::KeyBytesOptions options;
    options.enter = end;
    // The key's text is CR in every row, so the LF and CR LF rows show that the option decides and
    // not the text.
    QCOMPARE(Sent(Qt::Key_Return, kNone, QStringLiteral("\r"), options), sent);
    // The keypad's Enter is another key code and carries KeypadModifier; it must give the same
    // bytes as Return.
    QCOMPARE(Sent(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"), options), sent);
  }

  void backspaceIsTheChosenByte_data() {
    QTest::addColumn<ui::BackspaceByte>("choice");
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("DEL") << ui::BackspaceByte::Del << QByteArray("\x7f");
    QTest::newRow("BS") << ui::BackspaceByte::Bs << QByteArray("\b");
  }
  void backspaceIsTheChosenByte() {
    QFETCH(ui::BackspaceByte, choice);
    QFETCH(QByteArray, sent);
    ui::KeyBytesOptions options;
    options.backspace = choice;
    // The text is BS for both choices, so the DEL row passes only when the choice overrides the
    // text.
    QCOMPARE(Sent(Qt::Key_Backspace, kNone, QStringLiteral("\b"), options), sent);
  }

  void textGoesInTheDevicesEncoding_data() {
    QTest::addColumn<ui::TextEncoding>("encoding");
    QTest::addColumn<QByteArray>("sent");
    // The character is U+4E2D, which UTF-8 spreads over three bytes; the other two encodings take
    // two.
    QTest::newRow("UTF-8") << ui::TextEncoding::Utf8 << QByteArray("\xE4\xB8\xAD");
    QTest::newRow("GBK") << ui::TextEncoding::Gbk << QByteArray("\xD6\xD0");
    QTest::newRow("Big5") << ui::TextEncoding::Big5 << QByteArray("\xA4\xA4");
  }
  void textGoesInTheDevicesEncoding() {
    QFETCH(ui::TextEncoding, encoding);
    QFETCH(QByteArray, sent);
    // Whether a conversion exists depends on the build, so a missing one skips the row and does
    // not fail it.
    if (!ui::TextEncodingAvailable(encoding)) QSKIP("this build cannot convert the encoding");
    ui::KeyBytesOptions options;
    options.encoding = encoding;
    // Key 0 names no key, so the text alone decides what is sent.
    QCOMPARE(Sent(0, kNone, QStringLiteral("中"), options), sent);
  }
};

// Key conversion needs no window, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(KeyBytesTest)
#include "key_bytes_test.moc"
