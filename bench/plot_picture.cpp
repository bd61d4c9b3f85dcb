// Draws the plot's window as it shows three named series from a device (a temperature, its set
// point and a heater's duty, ten seconds of them at 50 lines a second, with the crosshair over
// them) and saves it as a PNG: the README's picture, docs/plot.png.
//
//   build/bench/plot_picture docs/plot.png
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

#include "ui/plot/plot_feed.h"
#include "ui/plot/plot_series.h"
#include "ui/plot/plot_window.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("plot.png");
  QTemporaryDir folder;
  ui::SettingsStore settings(folder.filePath(QStringLiteral("settings.ini")));
  ui::PlotSeriesStore store;
  ui::PlotFeed feed(store);
  ui::PlotWindow window(settings, store, feed, {}, nullptr);
  window.resize(820, 460);
  window.show();
  const qint64 start = QDateTime(QDate(2025, 3, 14), QTime(15, 9, 26)).toMSecsSinceEpoch();
  double temperature = 20.0;
  for (int line = 0; line < 500; ++line) {
    const double t = line / 50.0;
    const double target = t < 3 ? 22.0 : 26.0;
    const double duty = std::clamp((target - temperature) * 40.0, 0.0, 100.0);
    temperature +=
        (duty / 100.0 * 0.9 - (temperature - 20.0) * 0.04) * 0.2 + 0.03 * std::sin(line * 1.7);
    char text[96];
    const int length = std::snprintf(text, sizeof text, "temp:%.2f target:%.1f duty=%.0f\r\n",
                                     temperature, target, duty / 4.0);
    feed.TakeReceived(QByteArrayView(text, length), start + line * 20);
  }
  window.DrawFrame();
  QApplication::processEvents();
  window.DrawFrame();
  const QPoint over = window.View().PlotArea().center() + QPoint(120, 40);
  QMouseEvent move(QEvent::MouseMove, over, window.View().mapToGlobal(over), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&window.View(), &move);
  QApplication::processEvents();
  if (!window.grab().save(out, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
    return 1;
  }
  std::printf("%s\n", qPrintable(out));
  return 0;
}
