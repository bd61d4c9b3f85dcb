// The plot's memory over a long run: ten minutes (or the minutes given) of 1,000 lines a second,
// eight named values each, fed to the plot's feed as the window hands chunks over (a line per
// chunk, stamped 1 ms apart on a simulated clock, so the run takes seconds, not minutes), with
// a frame drawn into an image every 25 ms of that clock, as the plot's window draws while data
// flows. Prints, each simulated minute, the process's resident memory, the bytes the series
// hold and the points in view; flat figures after the first window (10 s) mean the store is
// bounded.
//
//   build/bench/plot_memory [minutes [window seconds]]
#include <QApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/process_figures.h"
#include "ui/plot/plot_feed.h"
#include "ui/plot/plot_series.h"
#include "ui/plot/plot_view.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const double minutes = argc > 1 ? std::strtod(argv[1], nullptr) : 10.0;
  const double windowSeconds = argc > 2 ? std::strtod(argv[2], nullptr) : 10.0;
  ui::PlotSeriesStore store;
  store.SetWindow({ui::PlotWindowSpan::Unit::Seconds, windowSeconds});
  ui::PlotFeed feed(store);
  ui::PlotView view;
  view.resize(800, 400);
  view.SetStore(&store);
  QImage frame(view.size(), QImage::Format_RGB32);

  const qint64 start = 1'700'000'000'000;
  const auto lines = static_cast<qint64>(minutes * 60'000);
  std::printf("%7s %12s %12s %10s\n", "minute", "resident KB", "series KB", "points");
  const long before = bench::ResidentKb();
  std::printf("%7s %12ld %12s %10s\n", "start", before, "-", "-");
  char text[160];
  for (qint64 line = 1; line <= lines; ++line) {
    const double t = static_cast<double>(line) / 1000.0;
    const int length = std::snprintf(
        text, sizeof text, "a:%.3f b:%.3f c:%.3f d:%.3f e:%.3f f:%.3f g:%.3f h:%.3f\r\n",
        std::sin(t), std::cos(t), t, -t, std::sin(3 * t), std::fmod(t, 1.0), 0.5, -0.5);
    feed.TakeReceived(QByteArrayView(text, length), start + line);
    if (line % 25 == 0) view.render(&frame);
    if (line % 60'000 == 0) {
      std::size_t points = 0;
      for (const ui::PlotSeries& series : store.Series())
        points += series.points.Size();
      std::printf("%7lld %12ld %12zu %10zu\n", static_cast<long long>(line / 60'000),
                  bench::ResidentKb(), store.HeldBytes() / 1024, points);
      std::fflush(stdout);
    }
  }
  return 0;
}
