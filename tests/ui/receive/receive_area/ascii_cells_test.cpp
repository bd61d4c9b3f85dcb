// Runs of ASCII drawn from ready-made cells must look as the painter's own glyph drawing does:
// the same pixels inside the run (but where two glyphs' ink meets in one pixel), nothing drawn
// outside it, in every colour pair, and on a screen that scales the painter draws itself.
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "ui/receive/receive_area/ascii_cells.h"
#include "ui/receive/receive_area/cell_widths.h"
#include "ui/receive/receive_area/receive_log_view.h"

namespace {

const QColor kOutside(0xFF, 0x00, 0xFF);

struct Grid {
  QFont font;
  int cell;
  int row;
  int ascent;
};

Grid ViewGrid() {
  const ui::TReceiveLogView view;
  const ui::CellWidths widths(view.font());
  return {view.font(), widths.CellPixels(), widths.RowPixels(), QFontMetrics(view.font()).ascent()};
}

// The run starts one cell in, so that anything drawn left of it shows.
QImage Canvas(const Grid& grid, qsizetype length, qreal scale = 1.0) {
  QImage image(static_cast<int>((length + 2) * grid.cell * scale),
               static_cast<int>(grid.row * scale), QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(kOutside);
  return image;
}

}  // namespace

class AsciiCellsTest : public QObject {
  Q_OBJECT

 private slots:
  void runsLookAsGlyphsDrawnOneByOne_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QColor>("background");
    QString every;
    for (char16_t c = ui::AsciiCells::kFirst; c <= ui::AsciiCells::kLast; ++c)
      every.append(QChar(c));
    const QColor paper(0xFF, 0xFF, 0xE1);
    QTest::newRow("every character, text") << every << QColor(Qt::black) << paper;
    QTest::newRow("every character, sent") << every << QColor(0x1F, 0x5F, 0xBF) << paper;
    QTest::newRow("selected") << every << QColor(Qt::white) << QColor(0x30, 0x8C, 0xC6);
    QTest::newRow("ink past the cell, side by side") << "WwjW&|wW|jj" << QColor(Qt::black) << paper;
    QTest::newRow("hexadecimal groups") << "3F 0D 0A 7E 20 " << QColor(Qt::black) << paper;
    QTest::newRow("one character") << "W" << QColor(Qt::black) << paper;
  }

  void runsLookAsGlyphsDrawnOneByOne() {
    QFETCH(QString, text);
    QFETCH(QColor, ink);
    QFETCH(QColor, background);
    const Grid grid = ViewGrid();
    ui::AsciiCells cells(grid.font, grid.cell, grid.row, grid.ascent);
#ifdef _WIN32
    if (!cells.Usable()) QSKIP("this system's grid font has ink beyond its neighbours' cells");
#else
    QVERIFY(cells.Usable());
#endif
    const QPoint at(grid.cell, 0);
    QImage drawn = Canvas(grid, text.size());
    QImage expected = Canvas(grid, text.size());
    {
      QPainter painter(&drawn);
      cells.Draw(painter, at, text, ink, background);
      // Twice: the second run comes from the strip made by the first.
      cells.Draw(painter, at, text, ink, background);
    }
    {
      QPainter painter(&expected);
      cells.DrawGlyphs(painter, at, text, ink, background);
    }
    // Where each glyph alone puts ink: a pixel inked by two is blended by the painter.
    const QRect run(at, QSize(static_cast<int>(text.size()) * grid.cell, grid.row));
    std::vector<int> inked(static_cast<std::size_t>(run.width() * run.height()));
    for (qsizetype i = 0; i < text.size(); ++i) {
      QImage alone = Canvas(grid, text.size());
      alone.fill(background);
      QPainter painter(&alone);
      cells.DrawGlyphs(painter, at + QPoint(static_cast<int>(i) * grid.cell, 0),
                       QStringView(text).mid(i, 1), ink, background);
      painter.end();
      for (int y = 0; y < run.height(); ++y)
        for (int x = 0; x < run.width(); ++x)
          if (alone.pixel(run.left() + x, y) != background.rgb()) ++inked[y * run.width() + x];
    }
    int compared = 0;
    int inkCompared = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        const QPoint point(x, y);
        if (!run.contains(point)) {
          QCOMPARE(QColor(drawn.pixel(point)), kOutside);
          continue;
        }
        const int inks = inked[(y - run.top()) * run.width() + (x - run.left())];
        if (inks > 1) continue;
        ++compared;
        if (inks == 1) ++inkCompared;
        if (drawn.pixel(point) != expected.pixel(point))
          QFAIL(qPrintable(
              QStringLiteral("pixel %1,%2 is %3, drawn as glyphs %4")
                  .arg(x)
                  .arg(y)
                  .arg(QColor(drawn.pixel(point)).name(), QColor(expected.pixel(point)).name())));
      }
    }
    // Most of the run was compared, and its ink with it.
    QVERIFY(compared > run.width() * run.height() * 9 / 10);
    QVERIFY(inkCompared > 0);
  }

  void aScalingScreenGetsTheGlyphsThemselves() {
    const Grid grid = ViewGrid();
    ui::AsciiCells cells(grid.font, grid.cell, grid.row, grid.ascent);
    const QString text = QStringLiteral("Hello, W0rld|");
    QImage drawn = Canvas(grid, text.size(), 2.0);
    QImage expected = Canvas(grid, text.size(), 2.0);
    {
      QPainter painter(&drawn);
      cells.Draw(painter, QPoint(grid.cell, 0), text, Qt::black, Qt::white);
    }
    {
      QPainter painter(&expected);
      cells.DrawGlyphs(painter, QPoint(grid.cell, 0), text, Qt::black, Qt::white);
    }
    QCOMPARE(drawn, expected);
  }
};

QTEST_MAIN(AsciiCellsTest)
#include "ascii_cells_test.moc"
