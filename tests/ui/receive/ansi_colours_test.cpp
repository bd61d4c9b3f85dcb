// ANSI colours in the window, against a pseudo-terminal device printing ESP-IDF's coloured log
// lines: the area's model and its pixels show each line in its colour and the escapes nowhere;
// a copy and the capture of what is shown hold the text alone; the hexadecimal view, what is
// saved, the raw capture and find keep the bytes as received; the switch (显示 → ANSI 颜色, on
// at first) is kept across a restart, and off the escapes show as characters.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QTest>
#include <array>
#include <cmath>
#include <string>

#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/receive/find/find_in_received.h"
#include "ui/receive/receive_area/ansi_palette.h"

namespace {

const QByteArray kLog =
    "\x1b[0;32mI (100) wifi: connected\x1b[0m\r\n"
    "\x1b[0;33mW (200) wifi: weak signal\x1b[0m\r\n"
    "\x1b[0;31mE (300) wifi: lost\x1b[0m\r\n"
    "plain line\r\n";
const QString kShown = QStringLiteral(
    "I (100) wifi: connected\r\nW (200) wifi: weak signal\r\nE (300) wifi: lost\r\nplain line\r\n");

const QDateTime kStartedAt(QDate(2025, 1, 2), QTime(3, 4, 5));

ui::TFrmMainPlatform StartedAt() {
  ui::TFrmMainPlatform platform;
  platform.SaveClock = [] { return kStartedAt; };
  return platform;
}

QAction* Item(ui::TFrmMain& window, const char* name) {
  QAction* item = window.findChild<QAction*>(QString::fromLatin1(name));
  Q_ASSERT(item);
  return item;
}

bool Receive(ui_test::ReceivingWindow& window, const QByteArray& bytes) {
  return window.Device().WriteToSlave(bytes.toStdString()) &&
         ui_test::ShowsRx(*window, window->Memo1.Log().Size() + bytes.size());
}

// The foreground index of each logical line's first character, line ends aside (-1: the area's
// own colour).
std::vector<int> LineColours(const ui::TReceiveLogView& area) {
  std::vector<int> colours;
  ui::ReceiveText::Walker walker(area.Content(), 0);
  ui::Cluster cluster;
  qint64 line = -1;
  while (walker.Next(cluster)) {
    if (cluster.line == line || cluster.lineBreak) continue;
    line = cluster.line;
    const std::uint32_t fg = cluster.style.Foreground();
    colours.push_back(ui::TextStyle::KindOf(fg) == ui::TextStyle::ColourKind::kIndexed
                          ? static_cast<int>(ui::TextStyle::ValueOf(fg))
                          : -1);
  }
  return colours;
}

// Which of the inks a pixel is drawn in: a glyph's pixel lies between its ink and the
// background, at least half way to the ink. -1: the background, or none of them.
int InkOf(QRgb pixel, const std::vector<QColor>& inks, const QColor& background) {
  int best = -1;
  double bestResidual = 30;
  for (std::size_t i = 0; i < inks.size(); ++i) {
    const double d[3] = {double(inks[i].red() - background.red()),
                         double(inks[i].green() - background.green()),
                         double(inks[i].blue() - background.blue())};
    const double v[3] = {double(qRed(pixel) - background.red()),
                         double(qGreen(pixel) - background.green()),
                         double(qBlue(pixel) - background.blue())};
    const double part =
        (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (part < 0.5) continue;
    const double residual = std::hypot(v[0] - part * d[0], v[1] - part * d[1], v[2] - part * d[2]);
    if (residual < bestResidual) {
      bestResidual = residual;
      best = static_cast<int>(i);
    }
  }
  return best;
}

}  // namespace

class AnsiColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { qputenv("XDG_CONFIG_HOME", config_.Path().toUtf8()); }

  void colouredLinesShowInTheirColours() {
    ui_test::ReceivingWindow window;
    QVERIFY(Item(*window, "AnsiColours")->isChecked());  // on at first
    QVERIFY(Receive(window, kLog));
    QCOMPARE(window->Memo1.Text(), kShown);
    QCOMPARE(LineColours(window->Memo1), (std::vector<int>{2, 3, 1, -1}));

    // Drawn: each row's ink is its line's colour, and only that.
    const QImage shown =
        window->Memo1.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const std::vector<QColor> inks = {Qt::black, ui::AnsiPalette::Indexed(2, false),
                                      ui::AnsiPalette::Indexed(3, false),
                                      ui::AnsiPalette::Indexed(1, false)};
    const QColor background(0xFF, 0xFF, 0xE1);
    const int rowPixels = QFontMetrics(window->Memo1.font()).height();
    const int expected[] = {1, 2, 3, 0};  // green, amber, red, black
    for (int row = 0; row < 4; ++row) {
      std::array<int, 4> counts{};
      for (int y = 2 + row * rowPixels; y < 2 + (row + 1) * rowPixels; ++y)
        for (int x = 0; x < shown.width() - 20; ++x)
          if (const int ink = InkOf(shown.pixel(x, y), inks, background); ink >= 0) ++counts[ink];
      for (int ink = 0; ink < 4; ++ink) {
        if (ink == expected[row]) {
          QVERIFY2(
              counts[ink] > 20,
              qPrintable(QStringLiteral("row %1: %2 pixels of its ink").arg(row).arg(counts[ink])));
        } else {
          QVERIFY2(counts[ink] <= 2, qPrintable(QStringLiteral("row %1: %2 pixels of ink %3")
                                                    .arg(row)
                                                    .arg(counts[ink])
                                                    .arg(ink)));
        }
      }
    }

    // A copy is the text alone.
    window->Memo1.SelectAll();
    window->Memo1.Copy();
    QCOMPARE(QApplication::clipboard()->text(), kShown);
    // What is saved (the log's bytes) and what find looks through are the bytes as received.
    QCOMPARE(window->Memo1.Bytes(), kLog);
    window->Memo1.Select(0, 0);
    QVERIFY(window->FindFeature->Find(QStringLiteral("wifi: lost"), false));
    QCOMPARE(window->Memo1.SelectedText(), QStringLiteral("wifi: lost"));
  }

  void theHexadecimalViewShowsTheBytes() {
    ui_test::ReceivingWindow window;
    window->cbRecHex.setChecked(true);
    QVERIFY(Receive(window, "\x1b[31mA\r\n"));
    QCOMPARE(window->Memo1.Text(), QStringLiteral("1B 5B 33 31 6D 41 0D 0A "));
  }

  void theCaptureHoldsTheBytesOrTheText_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("captured");
    QTest::newRow("raw") << QStringLiteral("CaptureForm Raw")
                         << QStringLiteral("Cap250102030405.bin") << kLog;
    QTest::newRow("as shown") << QStringLiteral("CaptureForm Shown")
                              << QStringLiteral("Cap250102030405.txt") << kShown.toUtf8();
  }
  void theCaptureHoldsTheBytesOrTheText() {
    QFETCH(QString, form);
    QFETCH(QString, file);
    QFETCH(QByteArray, captured);
    ui_test::ReceivingWindow window(StartedAt());
    ui_test::ScratchFolder folder;
    window->edPath.setText(QDir::toNativeSeparators(folder.Path()) + QDir::separator());
    Item(*window, form.toLatin1().constData())->trigger();
    Item(*window, "StartCapture")->trigger();
    // Split inside the sequences, as a device's bytes come.
    QVERIFY(Receive(window, kLog.first(3)));
    QVERIFY(Receive(window, kLog.sliced(3, 40)));
    QVERIFY(Receive(window, kLog.sliced(43)));
    Item(*window, "StopCapture")->trigger();
    QCOMPARE(ui_test::FileContents(folder.Path() + u'/' + file), captured);
  }

  void theSwitchIsKeptAndOffShowsTheEscapes() {
    {
      ui_test::ReceivingWindow window;
      QVERIFY(Receive(window, kLog));
      Item(*window, "AnsiColours")->setChecked(false);
      QCOMPARE(window->Memo1.Text(), QString::fromLatin1(kLog));
      QCOMPARE(LineColours(window->Memo1), (std::vector<int>{-1, -1, -1, -1}));
    }
    {
      ui_test::ReceivingWindow window;
      QVERIFY(!Item(*window, "AnsiColours")->isChecked());
      QVERIFY(Receive(window, kLog));
      QCOMPARE(window->Memo1.Text(), QString::fromLatin1(kLog));
      Item(*window, "AnsiColours")->setChecked(true);
      QCOMPARE(window->Memo1.Text(), kShown);
      QCOMPARE(LineColours(window->Memo1), (std::vector<int>{2, 3, 1, -1}));
    }
    ui_test::ReceivingWindow window;
    QVERIFY(Item(*window, "AnsiColours")->isChecked());
  }

 private:
  ui_test::ScratchFolder config_;
};

QTEST_MAIN(AnsiColoursTest)
#include "ansi_colours_test.moc"
