// The plot in the window, against a pseudo-terminal device that prints a sine and a square wave
// as named pairs: the curves' pixels in the rendered view lie where the values say, while
// following, after a pause (the view holds while the lines go on coming), after zooming in, and
// after resuming (the view follows the newest line again, zoomed as it was). Also what the
// crosshair reads, the exports, the feed among the consumers only while the plot shows, and the
// plot's window and choices kept between runs.
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/ui/support/modal_watcher.h"
#include "tests/ui/support/receive_window.h"
#include "tests/ui/support/scratch_folder.h"
#include "ui/plot/plot.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double Sine(int line) {
  return std::sin(2 * kPi * line / 50.0);
}
double Square(int line) {
  return (line / 25) % 2 == 0 ? 0.8 : -0.8;
}

// Lines From..To as the device prints them, between lines of other text.
std::string WaveLines(int from, int to) {
  std::string text;
  for (int line = from; line <= to; ++line) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "sin:%.6f,square:%.1f\r\n", Sine(line), Square(line));
    text += buffer;
  }
  return text;
}

template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  Q_ASSERT(child);
  return child;
}

struct Expected {
  double x;
  double y;
};

// Where the view puts x and y, worked out from the range and the area it reports.
struct Mapping {
  ui::PlotRange range;
  QRect area;
  int Px(double x) const {
    if (x == range.x1) return area.left() + area.width() - 1;
    return area.left() +
           static_cast<int>(std::floor((x - range.x0) / (range.x1 - range.x0) * area.width()));
  }
  double Py(double y) const {
    return area.top() + (range.y1 - y) / (range.y1 - range.y0) * (area.height() - 1);
  }
};

// Every point in view has the series' colour within 2 pixels of where it belongs, and every
// pixel of that colour lies within 2 pixels of the line through the points.
QString CheckCurve(const QImage& image, const Mapping& map, const std::vector<Expected>& points,
                   const QColor& colour) {
  const QRgb rgb = colour.rgb();
  const auto isCurve = [&](int x, int y) {
    return image.rect().contains(x, y) && (image.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
  };
  int inView = 0;
  for (const Expected& point : points) {
    if (point.x < map.range.x0 || point.x > map.range.x1) continue;
    ++inView;
    const int px = map.Px(point.x);
    const int py = static_cast<int>(std::lround(map.Py(point.y)));
    bool found = false;
    for (int dx = -2; dx <= 2 && !found; ++dx)
      for (int dy = -2; dy <= 2 && !found; ++dy)
        found = isCurve(px + dx, py + dy);
    if (!found) return QStringLiteral("no curve at x %1 (value %2)").arg(point.x).arg(point.y);
  }
  if (inView < 10) return QStringLiteral("only %1 points in view").arg(inView);
  // The line through the points, column by column: the least and greatest y it passes.
  const int width = map.area.width();
  std::vector<double> low(static_cast<std::size_t>(width), 1e9);
  std::vector<double> high(static_cast<std::size_t>(width), -1e9);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double ax = map.Px(points[i - 1].x) - map.area.left();
    const double bx = map.Px(points[i].x) - map.area.left();
    const double ay = map.Py(points[i - 1].y);
    const double by = map.Py(points[i].y);
    for (int c = std::max(0, static_cast<int>(ax)); c <= std::min(width - 1, static_cast<int>(bx));
         ++c) {
      const double t = bx == ax ? 0 : (c - ax) / (bx - ax);
      const double y = ay + t * (by - ay);
      auto& lo = low[static_cast<std::size_t>(c)];
      auto& hi = high[static_cast<std::size_t>(c)];
      lo = std::min({lo, y, bx == ax ? std::min(ay, by) : y});
      hi = std::max({hi, y, bx == ax ? std::max(ay, by) : y});
      // A column's whole step (the stroke of a steep line) is the column's too.
      const double step = std::abs(by - ay) / std::max(1.0, bx - ax);
      lo = std::min(lo, y - step);
      hi = std::max(hi, y + step);
    }
  }
  for (int c = 0; c < width; ++c)
    for (int y = map.area.top(); y <= map.area.bottom(); ++y) {
      if (!isCurve(map.area.left() + c, y)) continue;
      bool near = false;
      for (int d = std::max(0, c - 2); d <= std::min(width - 1, c + 2) && !near; ++d)
        near =
            y >= low[static_cast<std::size_t>(d)] - 2 && y <= high[static_cast<std::size_t>(d)] + 2;
      if (!near) return QStringLiteral("a stray pixel at column %1, row %2").arg(c).arg(y);
    }
  return {};
}

std::vector<Expected> Wave(double (*value)(int), int from, int to) {
  std::vector<Expected> points;
  for (int line = from; line <= to; ++line)
    points.push_back({static_cast<double>(line), value(line)});
  return points;
}

}  // namespace

class PlotWindowTest : public QObject {
  Q_OBJECT

 private:
  std::optional<ui_test::ScratchFolder> settings_;
  std::optional<ui_test::ScratchFolder> files_;
  std::vector<QString> asked_;  // the captions the save dialog was shown with

  ui::TFrmMainPlatform Platform() {
    ui::TFrmMainPlatform platform;
    // A settings file of each test's own (on Windows the settings folder is the program's).
    platform.SettingsFile = settings_->Path() + QStringLiteral("/settings.ini");
    platform.PlotSaveDialog = [this](QWidget*, const QString& caption, const QString& suggested,
                                     const QString&) -> std::optional<QString> {
      asked_.push_back(caption);
      return files_->Path() + QLatin1Char('/') + suggested;
    };
    return platform;
  }

  // The device prints the lines; the test waits until the live series hold line Last.
  static bool Print(ui_test::ReceivingWindow& window, const std::string& lines, qint64 last) {
    bool written = false;
    std::thread device([&] { written = window.Device().WriteToSlave(lines); });
    const bool came =
        QTest::qWaitFor([&] { return window->Plotting->Series().LastLine() >= last; }, 10000);
    device.join();
    return written && came;
  }

  static QImage Frame(ui::PlotWindow& plot, Mapping& map) {
    const QImage image = plot.View().grab().toImage();
    map = {plot.View().ShownRange(), plot.View().PlotArea()};
    return image;
  }

 private slots:
  void init() {
    settings_.emplace();
    files_.emplace();
    asked_.clear();
  }

  void curvesLieWhereTheValuesSayAfterPauseZoomAndResume() {
    ui_test::ReceivingWindow window(Platform());
    window->findChild<QAction*>(QStringLiteral("Plot"))->trigger();
    ui::PlotWindow& plot = window->Plotting->Window();
    QVERIFY(QTest::qWaitForWindowExposed(&plot));
    Child<QComboBox>(plot, "PlotAxis")->setCurrentIndex(1);        // the line's number
    Child<QComboBox>(plot, "PlotWindowUnit")->setCurrentIndex(1);  // a window of lines
    Child<QDoubleSpinBox>(plot, "PlotWindowLength")->setValue(200);
    Child<QCheckBox>(plot, "PlotAutoscale")->setChecked(false);
    Child<QDoubleSpinBox>(plot, "PlotLow")->setValue(-1.5);
    Child<QDoubleSpinBox>(plot, "PlotHigh")->setValue(1.5);
    const QColor sine = ui::PlotView::SeriesColour(0);
    const QColor square = ui::PlotView::SeriesColour(1);

    QVERIFY(Print(window, "booting...\r\n" + WaveLines(2, 201), 201));
    // The legend follows on the next frame (and takes its room from the view).
    const auto legend = [&](int index) {
      return plot.Legend().Entry(index) ? plot.Legend().Entry(index)->text() : QString();
    };
    QTRY_COMPARE(legend(0), QStringLiteral("sin: %1").arg(Sine(201), 0, 'g', 6));
    QCOMPARE(legend(1), QStringLiteral("square: %1").arg(Square(201)));
    Mapping map;
    QImage image = Frame(plot, map);
    QCOMPARE(map.range.x1, 201.0);
    QCOMPARE(map.range.x0, 1.0);
    QString wrong = CheckCurve(image, map, Wave(Sine, 2, 201), sine);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    wrong = CheckCurve(image, map, Wave(Square, 2, 201), square);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // Paused: lines keep coming underneath, the view holds what it showed.
    QTest::mouseClick(Child<QPushButton>(plot, "PlotPause"), Qt::LeftButton);
    QVERIFY(plot.Paused());
    QVERIFY(Print(window, WaveLines(202, 301), 301));
    const ui::PlotRange before = map.range;
    image = Frame(plot, map);
    QCOMPARE(map.range.x0, before.x0);
    QCOMPARE(map.range.x1, before.x1);
    wrong = CheckCurve(image, map, Wave(Sine, 2, 201), sine);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // Zoomed in about the middle: two steps of the wheel.
    const QPoint middle = plot.View().PlotArea().center();
    QWheelEvent wheel(middle, plot.View().mapToGlobal(middle), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot.View(), &wheel);
    image = Frame(plot, map);
    const double zoomed = map.range.x1 - map.range.x0;
    QVERIFY2(std::abs(zoomed - 200 * 0.64) < 1, qPrintable(QString::number(zoomed)));
    QVERIFY(map.range.x0 > 1 && map.range.x1 < 201);
    wrong = CheckCurve(image, map, Wave(Sine, 2, 201), sine);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    wrong = CheckCurve(image, map, Wave(Square, 2, 201), square);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // The crosshair over a point reads its value.
    const int line = static_cast<int>(std::ceil(map.range.x0)) + 20;
    const QPoint over(map.Px(line), map.area.center().y());
    QMouseEvent move(QEvent::MouseMove, over, plot.View().mapToGlobal(over), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&plot.View(), &move);
    QTRY_VERIFY(plot.View().CrosshairText().contains(
        QStringLiteral("sin: %1").arg(std::round(Sine(line) * 1e6) / 1e6, 0, 'g', 6)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&plot.View(), &leave);

    // Resumed: the newest line at the right edge, as zoomed as it was, with what came meanwhile.
    QTest::mouseClick(Child<QPushButton>(plot, "PlotPause"), Qt::LeftButton);
    QVERIFY(!plot.Paused());
    image = Frame(plot, map);
    QCOMPARE(map.range.x1, 301.0);
    QVERIFY(std::abs((map.range.x1 - map.range.x0) - zoomed) < 1e-6);
    wrong = CheckCurve(image, map, Wave(Sine, 102, 301), sine);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    wrong = CheckCurve(image, map, Wave(Square, 102, 301), square);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // A series hidden from the legend leaves the view.
    QTest::mouseClick(plot.Legend().Entry(1), Qt::LeftButton);
    image = Frame(plot, map);
    QVERIFY(!CheckCurve(image, map, Wave(Square, 102, 301), square).isEmpty());
    wrong = CheckCurve(image, map, Wave(Sine, 102, 301), sine);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  void autoscaleFitsTheValuesInView() {
    ui_test::ReceivingWindow window(Platform());
    window->findChild<QAction*>(QStringLiteral("Plot"))->trigger();
    ui::PlotWindow& plot = window->Plotting->Window();
    Child<QComboBox>(plot, "PlotAxis")->setCurrentIndex(1);
    QVERIFY(Child<QCheckBox>(plot, "PlotAutoscale")->isChecked());
    QVERIFY(Print(window, WaveLines(1, 100), 100));
    Mapping map;
    const QImage image = Frame(plot, map);
    // The sine's extremes and 5 % beside them.
    QVERIFY2(map.range.y0 < -1.0 && map.range.y0 > -1.15,
             qPrintable(QString::number(map.range.y0)));
    QVERIFY2(map.range.y1 > 1.0 && map.range.y1 < 1.15, qPrintable(QString::number(map.range.y1)));
    const QString wrong = CheckCurve(image, map, Wave(Sine, 1, 100), ui::PlotView::SeriesColour(0));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
  }

  void exportsThePointsAndTheView() {
    ui_test::ReceivingWindow window(Platform());
    window->findChild<QAction*>(QStringLiteral("Plot"))->trigger();
    ui::PlotWindow& plot = window->Plotting->Window();
    Child<QComboBox>(plot, "PlotAxis")->setCurrentIndex(1);
    QVERIFY(Print(window, "a=1 b=2\r\nnothing\r\nb=3\r\na=-1,5;b=4e2\r\n", 4));
    ui_test::ModalWatcher watcher;
    QTest::mouseClick(Child<QPushButton>(plot, "PlotExportCsv"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(plot, "PlotExportPng"), Qt::LeftButton);
    QCOMPARE(asked_,
             (std::vector<QString>{QStringLiteral("导出 CSV"), QStringLiteral("导出 PNG")}));
    const QStringList csv = QDir(files_->Path()).entryList({QStringLiteral("*.csv")});
    QCOMPARE(csv.size(), 1);
    QCOMPARE(ui_test::FileContents(files_->Path() + QLatin1Char('/') + csv[0]),
             QByteArray("line,a,b\r\n1,1,2\r\n3,,3\r\n4,-1.5,400\r\n"));
    const QStringList png = QDir(files_->Path()).entryList({QStringLiteral("*.png")});
    QCOMPARE(png.size(), 1);
    const QImage picture(files_->Path() + QLatin1Char('/') + png[0]);
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() >= plot.View().width() && picture.height() > plot.View().height());
    QVERIFY(watcher.boxes.empty());
  }

  void takesBytesOnlyWhileShown() {
    ui_test::ReceivingWindow window(Platform());
    QCOMPARE(window->Received.Size(), std::size_t{1});
    QAction* item = window->findChild<QAction*>(QStringLiteral("Plot"));
    item->trigger();
    QCOMPARE(window->Received.Size(), std::size_t{2});
    window->Plotting->Window().close();  // by its own window's close
    QVERIFY(!item->isChecked());
    QCOMPARE(window->Received.Size(), std::size_t{1});
    window.Receive("v:1\r\n");
    QCOMPARE(window->Plotting->Series().LastLine(), qint64{0});
  }

  void theWindowAndItsChoicesAreKeptBetweenRuns() {
    const QRect place(40, 60, 900, 500);  // over the controls' least width on either system
    {
      ui::TFrmMain window(Platform());
      window.findChild<QAction*>(QStringLiteral("Plot"))->trigger();
      ui::PlotWindow& plot = window.Plotting->Window();
      plot.setGeometry(place);
      Child<QComboBox>(plot, "PlotFormat")->setCurrentIndex(1);
      auto* expression = Child<QLineEdit>(plot, "PlotExpression");
      expression->setText(QStringLiteral("v=(\\d+)"));
      emit expression->editingFinished();
      Child<QDoubleSpinBox>(plot, "PlotWindowLength")->setValue(30);
      window.close();
    }
    ui::TFrmMain window(Platform());
    ui::PlotWindow& plot = window.Plotting->Window();
    QVERIFY(!plot.isVisible());  // not before the terminal's window
    window.show();
    QTRY_VERIFY(plot.isVisible());
    QCOMPARE(plot.geometry(), place);
    QCOMPARE(Child<QComboBox>(plot, "PlotFormat")->currentIndex(), 1);
    QCOMPARE(Child<QLineEdit>(plot, "PlotExpression")->text(), QStringLiteral("v=(\\d+)"));
    QCOMPARE(window.Plotting->Series().Window().length, 30.0);
    // The expression reads the lines.
    std::vector<ui::PlotValue> values;
    window.Plotting->Feed().Parser().Parse("x v=42", values);
    QCOMPARE(values.size(), std::size_t{1});
    QCOMPARE(values[0].value, 42.0);
  }
};

QTEST_MAIN(PlotWindowTest)
#include "plot_window_test.moc"
