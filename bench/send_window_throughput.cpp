// Sending through the whole window (the real TFrmMain on the offscreen platform) into a
// pseudo-terminal whose master a thread drains, beside a plain write() loop on the same kind of
// pseudo-terminal in the same run:
// - a text file of LF lines sent with the file button (line ends become CR LF on the way);
// - auto-send of a 64-byte send area at the shortest period, 1 ms;
// - auto-send at 1 ms into a reader that takes only 960 bytes a second (a 9600-baud line), with
//   a 64-byte and a 64 KiB send area: the process's resident memory over the run (it must stay
//   flat: ticks are skipped while a second of line time waits), the ticks sent and skipped, and
//   whether every sent tick arrived whole once the reader speeds up.
// The engine alone, given the whole converted file in one SendData, shows the ceiling.
// For each: MB/s, CPU seconds per MB (the drain thread's own time left out), and the longest
// stall of the main thread, seen as the worst lateness of a 2 ms timer. The file's figures
// are the best of three runs (its stall the worst of three).
//
//   QT_QPA_PLATFORM=offscreen build/bench/send_window_throughput [file MB] [auto-send seconds]
//       [paced auto-send seconds]
//   (defaults: 20, 3, 30)
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "serial/comm.h"
#include "tests/support/pty_pair.h"
#include "ui/window/frm_main.h"

namespace {

using Clock = std::chrono::steady_clock;

// One raw pseudo-terminal whose master a thread reads, keeping a count and a checksum.
class DrainedPty {
 public:
  // bytesPerSecond 0: as fast as the master gives.
  explicit DrainedPty(std::uint64_t bytesPerSecond = 0) : pace_(bytesPerSecond) {
    reader_ = std::thread([this] { Drain(); });
  }
  ~DrainedPty() { Stop(); }
  // Ends the drain thread; its CPU time is known from then on.
  void Stop() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
  }
  DrainedPty(const DrainedPty&) = delete;
  DrainedPty& operator=(const DrainedPty&) = delete;

  const std::string& path() const { return pty_.slavePath(); }
  int slave() const { return pty_.slave(); }
  std::uint64_t received() const { return received_; }
  std::uint64_t sum() const { return sum_; }
  void SetPace(std::uint64_t bytesPerSecond) { pace_ = bytesPerSecond; }
  // CPU seconds the drain thread used; valid once Stop returned.
  double readerCpuSeconds() const { return readerCpu_; }

 private:
  void Drain() {
    std::vector<unsigned char> buffer(64 * 1024);
    const auto start = Clock::now();
    while (!stop_) {
      std::size_t wanted = buffer.size();
      if (const std::uint64_t pace = pace_) {
        // A slow line: no more than the pace allows since the start.
        const double due =
            std::chrono::duration<double>(Clock::now() - start).count() * double(pace);
        const double allowed = due - double(received_);
        if (allowed < 1) {
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        wanted = std::min(wanted, std::size_t(allowed));
      }
      pollfd ready{pty_.master(), POLLIN, 0};
      if (poll(&ready, 1, 20) <= 0) continue;
      const ssize_t got = read(pty_.master(), buffer.data(), wanted);
      if (got <= 0) continue;
      std::uint64_t sum = sum_;
      for (ssize_t i = 0; i < got; ++i)
        sum = sum * 31 + buffer[std::size_t(i)];
      sum_ = sum;
      received_ += std::uint64_t(got);
    }
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    readerCpu_ = double(cpu.tv_sec) + double(cpu.tv_nsec) / 1e9;
  }

  test_support::PtyPair pty_{test_support::PtyPair::Master::Blocking};
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> pace_;
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::uint64_t> sum_{0};
  double readerCpu_ = 0;
  std::thread reader_;
};

std::uint64_t Checksum(const std::string& bytes) {
  std::uint64_t sum = 0;
  for (const char c : bytes)
    sum = sum * 31 + static_cast<unsigned char>(c);
  return sum;
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The main thread's worst stall: a 2 ms timer's largest lateness.
class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kPeriodMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const auto now = Clock::now();
      const double late =
          std::chrono::duration<double, std::milli>(now - last_).count() - kPeriodMs;
      worstMs_ = std::max(worstMs_, late);
      last_ = now;
    });
  }
  void Start() {
    worstMs_ = 0;
    last_ = Clock::now();
    timer_.start();
  }
  double Stop() {
    timer_.stop();
    return worstMs_;
  }

 private:
  static constexpr int kPeriodMs = 2;
  QTimer timer_;
  Clock::time_point last_;
  double worstMs_ = 0;
};

struct Figures {
  double seconds = 0;
  std::uint64_t bytes = 0;
  double cpuSeconds = 0;
  double stallMs = -1;  // -1: not measured
  bool intact = false;
};

// Runs the event loop, as the program does, until done() holds or the time is up; a timer
// wakes it to look.
template <typename Done>
bool RunUntil(Done done, double limitSeconds) {
  QTimer look;
  look.start(2);
  const auto end = Clock::now() + std::chrono::duration<double>(limitSeconds);
  while (!done()) {
    if (Clock::now() > end) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

std::unique_ptr<ui::TFrmMain> OpenWindow(const std::string& port) {
  auto window = std::make_unique<ui::TFrmMain>();
  window->ComboBox1.addItem(QString::fromStdString(port));
  window->ComboBox1.setCurrentIndex(window->ComboBox1.count() - 1);
  window->ComboBox1Change();
  window->show();
  window->btnSwitchClick();
  if (!window->Comm1->PortOpen()) throw std::runtime_error("the window could not open " + port);
  return window;
}

std::uint64_t TxCountOf(const ui::TFrmMain& window) {
  return window.edTx.text().mid(3).toULongLong();
}

// Waits until the reader has every byte, then takes the figures of a run begun at start.
Figures AwaitAll(DrainedPty& pty, const std::string& bytes, Clock::time_point start, double cpu0) {
  while (pty.received() < bytes.size())
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  Figures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  pty.Stop();
  figures.cpuSeconds = ProcessCpuSeconds() - cpu0 - pty.readerCpuSeconds();
  figures.bytes = bytes.size();
  figures.intact = pty.sum() == Checksum(bytes);
  return figures;
}

Figures PlainWrite(const std::string& bytes) {
  DrainedPty pty;
  const double cpu0 = ProcessCpuSeconds();
  const auto start = Clock::now();
  for (std::size_t at = 0; at < bytes.size();) {
    const ssize_t n =
        write(pty.slave(), bytes.data() + at, std::min<std::size_t>(64 * 1024, bytes.size() - at));
    if (n < 0) throw std::runtime_error("write failed");
    at += std::size_t(n);
  }
  return AwaitAll(pty, bytes, start, cpu0);
}

// The ceiling for any window: the engine alone, given the converted file in one SendData.
Figures EngineWhole(const std::string& bytes) {
  DrainedPty pty;
  serial::TComm comm;
  comm.SetCommName(pty.path());
  comm.OpenPort();
  if (!comm.PortOpen()) throw std::runtime_error("the engine could not open " + pty.path());
  const double cpu0 = ProcessCpuSeconds();
  const auto start = Clock::now();
  if (!comm.SendData(bytes.data(), bytes.size())) throw std::runtime_error("SendData refused");
  Figures figures = AwaitAll(pty, bytes, start, cpu0);
  comm.ClosePort();
  return figures;
}

Figures WindowFile(const QString& fileName, const std::string& expected) {
  DrainedPty pty;
  auto window = OpenWindow(pty.path());
  window->edSendFile.setText(fileName);
  StallProbe probe;
  RunUntil([] { return false; }, 0.2);  // the window settles first
  const double cpu0 = ProcessCpuSeconds();
  const auto start = Clock::now();
  probe.Start();
  window->Button4Click();
  RunUntil([&] { return pty.received() >= expected.size(); }, 600);
  Figures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.stallMs = probe.Stop();
  pty.Stop();
  figures.cpuSeconds = ProcessCpuSeconds() - cpu0 - pty.readerCpuSeconds();
  figures.bytes = pty.received();
  figures.intact = pty.received() == expected.size() && pty.sum() == Checksum(expected) &&
                   TxCountOf(*window) == expected.size();
  return figures;
}

Figures WindowAutoSend(double seconds, std::uint64_t& ticks) {
  DrainedPty pty;
  auto window = OpenWindow(pty.path());
  const std::string area(64, 'a');
  window->Memo2.setPlainText(QString::fromStdString(area));
  window->SpinEdit1.setValue(1);
  ticks = 0;
  QObject::connect(&window->Timer1, &QTimer::timeout, [&ticks] { ++ticks; });
  StallProbe probe;
  RunUntil([] { return false; }, 0.2);
  const double cpu0 = ProcessCpuSeconds();
  const auto start = Clock::now();
  probe.Start();
  window->cbAutoSend.setChecked(true);
  RunUntil([] { return false; }, seconds);
  window->cbAutoSend.setChecked(false);
  const std::uint64_t sent = TxCountOf(*window);
  RunUntil([&] { return pty.received() >= sent; }, 60);
  Figures figures;
  figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  figures.stallMs = probe.Stop();
  pty.Stop();
  figures.cpuSeconds = ProcessCpuSeconds() - cpu0 - pty.readerCpuSeconds();
  figures.bytes = pty.received();
  figures.intact = sent == ticks * area.size() && pty.received() == sent;
  return figures;
}

double ResidentMegabytes() {
  long pages = 0;
  long resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Auto-send at 1 ms into a reader at 9600 baud's pace, then the reader speeds up and takes the
// rest: memory over the run, and whether what was sent is whole ticks.
void WindowPacedAutoSend(double seconds, std::size_t areaBytes) {
  constexpr std::uint64_t kLineBytesPerSecond = 960;
  DrainedPty pty(kLineBytesPerSecond);
  auto window = OpenWindow(pty.path());
  const std::string area(areaBytes, 'b');
  window->Memo2.setPlainText(QString::fromStdString(area));
  window->SpinEdit1.setValue(1);
  std::uint64_t ticks = 0;
  QObject::connect(&window->Timer1, &QTimer::timeout, [&ticks] { ++ticks; });
  RunUntil([] { return false; }, 0.2);
  const double rssBefore = ResidentMegabytes();
  window->cbAutoSend.setChecked(true);
  std::vector<double> rss;
  for (int second = 1; second <= int(seconds); ++second) {
    RunUntil([] { return false; }, 1.0);
    rss.push_back(ResidentMegabytes());
  }
  window->cbAutoSend.setChecked(false);
  const std::size_t waiting = window->Comm1->SendQueueBytes();
  const std::uint64_t sent = TxCountOf(*window);
  const auto* skippedLabel = window->findChild<QLabel*>(QStringLiteral("SkippedTicksLabel"));
  const QString skipped = skippedLabel && skippedLabel->isVisible()
                              ? skippedLabel->text()
                              : QStringLiteral("none skipped");
  pty.SetPace(0);
  RunUntil([&] { return pty.received() >= sent; }, 120);
  pty.Stop();
  std::string expected;
  for (std::uint64_t at = 0; at + area.size() <= sent; at += area.size())
    expected += area;
  const bool whole =
      sent % area.size() == 0 && pty.received() == sent && pty.sum() == Checksum(expected);
  const double rssMax = rss.empty() ? rssBefore : *std::max_element(rss.begin(), rss.end());
  std::printf(
      "auto-send %zu B / 1 ms into a 9600-baud reader, %.0f s: resident %.1f MB before, %.1f MB "
      "after 1 s, %.1f MB at the end, %.1f MB at most; %llu ticks, %llu sent (%llu bytes), %s; "
      "%zu bytes waiting at the end; %s\n",
      areaBytes, seconds, rssBefore, rss.empty() ? rssBefore : rss.front(),
      rss.empty() ? rssBefore : rss.back(), rssMax, static_cast<unsigned long long>(ticks),
      static_cast<unsigned long long>(sent / area.size()), static_cast<unsigned long long>(sent),
      qPrintable(skipped), waiting, whole ? "every sent tick arrived whole" : "DATA DIFFERS");
}

// Pseudo-terminal throughput on a small, busy machine varies a lot from run to run; the rates
// are the best of three runs, the plain loop's and the window's alike, and the stall is the
// worst of the three.
template <typename Run>
Figures Best(Run run) {
  Figures best = run();
  for (int i = 0; i < 2; ++i) {
    const Figures next = run();
    const double worstStall = std::max(best.stallMs, next.stallMs);
    const bool intact = best.intact && next.intact;
    if (next.seconds < best.seconds) best = next;
    best.stallMs = worstStall;
    best.intact = intact;
  }
  return best;
}

void Row(const char* what, const Figures& figures, const Figures* plain) {
  const double megabytes = double(figures.bytes) / 1e6;
  const double mbps = megabytes / figures.seconds;
  std::printf("%-30s %8.2f MB/s", what, mbps);
  if (plain) {
    std::printf("  %5.2f of plain", mbps / (double(plain->bytes) / 1e6 / plain->seconds));
  } else {
    std::printf("  %14s", "");
  }
  std::printf("  %7.3f CPU s/MB", megabytes > 0 ? figures.cpuSeconds / megabytes : 0.0);
  if (figures.stallMs >= 0) {
    std::printf("  %7.1f ms worst stall", figures.stallMs);
  } else {
    std::printf("  %22s", "");
  }
  std::printf("  %s\n", figures.intact ? "intact" : "DATA DIFFERS");
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const double fileMegabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
  const double autoSeconds = argc > 2 ? std::atof(argv[2]) : 3.0;
  const double pacedSeconds = argc > 3 ? std::atof(argv[3]) : 30.0;

  // A text file of numbered LF lines; what the device must get is the same with CR LF.
  std::string content;
  std::string expected;
  for (int line = 0; double(content.size()) < fileMegabytes * 1e6; ++line) {
    const std::string text = "line " + std::to_string(line) + " of the benchmark's text file";
    content += text + "\n";
    expected += text + "\r\n";
  }
  QTemporaryDir folder;
  const QString fileName = folder.filePath("bench.txt");
  {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content.data(), qint64(content.size())) != qint64(content.size())) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(fileName));
      return 1;
    }
  }
  std::printf(
      "file: %zu bytes on disk, %zu bytes on the line; auto-send: %.1f s of a 64-byte "
      "area at 1 ms\n\n",
      content.size(), expected.size(), autoSeconds);

  const Figures plain = Best([&] { return PlainWrite(expected); });
  Row("plain write() loop", plain, nullptr);
  Row("engine alone, one SendData", Best([&] { return EngineWhole(expected); }), &plain);
  Row("window, file", Best([&] { return WindowFile(fileName, expected); }), &plain);
  std::uint64_t ticks = 0;
  const Figures autoSend = WindowAutoSend(autoSeconds, ticks);
  Row("window, auto-send 64 B / 1 ms", autoSend, nullptr);
  std::printf("\nauto-send: %llu ticks in %.2f s, %llu bytes on the line (%s)\n",
              static_cast<unsigned long long>(ticks), autoSeconds,
              static_cast<unsigned long long>(autoSend.bytes),
              autoSend.intact ? "64 bytes per tick, all counted" : "NOT ONE SEND PER TICK");
  if (pacedSeconds > 0) {
    std::printf("\n");
    WindowPacedAutoSend(pacedSeconds, 64);
    WindowPacedAutoSend(pacedSeconds, 64 * 1024);
  }
  return 0;
}
