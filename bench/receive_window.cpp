// The whole window receiving through a pseudo-terminal: the real TFrmMain on the offscreen
// platform opens the slave as its port; a thread of this program plays the device on the master.
// Beside each figure, a plain read() loop on the same kind of pseudo-terminal in the same run.
//
// - Bursts: 20 MB (or the megabytes given) of text lines and of random bytes, each shown as text
//   and as hexadecimal, with auto-clean on and off. MB/s until RxCount shows the total and the
//   view has painted the last byte; CPU seconds per MB (getrusage, the whole process); peak
//   memory growth per received byte (VmHWM, reset before the run, against the RSS before it);
//   the longest stall of the main thread (worst lateness of a 5 ms timer).
// - Bursts and paced runs in terminal mode (the screen over the area, the log underneath).
// - Bursts and paced runs with timestamps, with a raw capture to a file, and with both; a
//   capture that does not hold every byte is told. A paced run with the log (text form, a new
//   file at each MB) beside the same run without it: "intact" there tells whether the files, in
//   order and without their stamps, hold every byte sent.
// - Bursts and paced runs of log lines coloured as ESP-IDF colours them (ANSI colours on, as
//   at first).
// - Paced runs at 11.5 KB/s, 92 KB/s, 300 KB/s, 1.2 MB/s and 2.5 MB/s for a few seconds each,
//   written in slices every 10 ms (or as given) (text lines as text, random bytes as hexadecimal,
//   auto-clean on): the window's share of a core, the largest backlog (bytes written but not yet
//   shown in "Rx:", which the window redraws ten times a second, so a tenth of a second's bytes is
//   its floor) in the first and the second half of the run, the writer's worst lateness against its
//   schedule (a pseudo-terminal holds a few KB, so a reader that falls behind blocks the writer),
//   and how long after the last write "Rx:" showed the total. Text lines go through ten answer
//   rules as well (a row of their own beside the plain one). A run keeps up when the writer was
//   never more than 2 % of the run late and everything was shown within 1 s of the last write.
//   From 200 KB/s up, text lines with a line of eight numbers ("a:1.234 b:...") 1,000 times a
//   second among them, without the plot and with the plot's window open.
// - CPU is the whole process's less the writer thread's own (the device's work is not the
//   window's). After the plain rows, "intact" tells whether "Rx:" counts every byte and the
//   receive area holds exactly the tail of what was sent (auto-clean keeps only the tail).
// - --xvfb: the window is drawn by a private Xvfb (x_server.h) through the xcb platform, and the
//   X server's share of a core over each run stands beside the program's.
// - On Windows (built by tools/test-windows.sh, run under Wine through it) the line is its test
//   line, a COM port; the plain loop reads the port with overlapped ReadFile; --xvfb is not
//   there (Wine draws on the X server that the script starts; QT_QPA_PLATFORM=windows shows
//   the real window, which Wine takes as WINEQT_QPA_PLATFORM); peak memory cannot be reset, so
//   bytes/byte is the growth of the process's peak.
//
//   build/bench/receive_window [--xvfb] [megabytes [seconds per paced run [burst|paced [rate
//                               [slice ms]]]]]
// where rate is bytes/s for paced, or a part of the rows' names for burst; slice ms is how often
// the paced writer writes (10 unless given; a USB CDC device hands bytes over every 1 ms).
// (defaults: 20, 3, both; the offscreen platform unless QT_QPA_PLATFORM or --xvfb say otherwise)
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/device_line.h"
#include "bench/log_text_files.h"
#include "bench/process_figures.h"
#include "bench/text_lines.h"
#include "tests/support/pty_pair.h"
#include "ui/automation/answer_rule.h"
#include "ui/receive/receive_area/hex_text_display.h"
#include "ui/window/frm_main.h"
#ifndef _WIN32
#include "bench/x_server.h"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A run whose bytes are not all shown this long after the last write has lost some.
constexpr auto kGiveUp = std::chrono::seconds(30);

using test_support::PtyPair;

using bench::ProcessCpuSeconds;
using bench::ThreadCpuSeconds;

#ifdef _WIN32
bool PrivateXServer() {
  return false;
}
double XCpuSeconds() {
  return 0.0;
}
#else
// The private X server when --xvfb asked for one; its CPU is measured beside the program's.
const bench::XServer* xServer = nullptr;

bool PrivateXServer() {
  return xServer != nullptr;
}
double XCpuSeconds() {
  return xServer ? xServer->CpuSeconds() : 0.0;
}
#endif

// Lines of printable text ending in CR LF, as devices print them.
// Log lines coloured as ESP-IDF colours them: "\x1b[0;32mI (123) tag: message\x1b[0m", a
// warning in yellow now and then, an error in red more seldom.
std::vector<char> ColouredLogPayload(std::size_t size) {
  std::vector<char> data;
  data.reserve(size);
  std::mt19937 random(5);
  static const char* const kTags[] = {"wifi", "main", "esp_netif", "httpd", "nvs"};
  for (long tick = 0; data.size() < size; tick += 1 + static_cast<long>(random() % 50)) {
    const unsigned level = random() % 16;
    const char* const colour = level == 0 ? "31" : level < 3 ? "33" : "32";
    const char letter = level == 0 ? 'E' : level < 3 ? 'W' : 'I';
    std::string line = std::string("\x1b[0;") + colour + "m" + letter + " (" +
                       std::to_string(tick) + ") " + kTags[random() % 5] + ": ";
    const int length = 15 + static_cast<int>(random() % 50);
    for (int i = 0; i < length; ++i)
      line += static_cast<char>(' ' + random() % 95);
    line += "\x1b[0m\r\n";
    for (const char c : line)
      if (data.size() < size) data.push_back(c);
  }
  return data;
}

// Text lines without numbers with, every `every` bytes, a line of eight named values for the plot.
std::vector<char> PlotPayload(std::size_t size, std::size_t every) {
  std::vector<char> data;
  data.reserve(size + 128);
  std::mt19937 random(5);
  std::size_t next = 0;
  int line = 0;
  while (data.size() < size) {
    if (data.size() >= next) {
      char values[160];
      const double t = ++line / 1000.0;
      const int length = std::snprintf(
          values, sizeof values, "a:%.3f b:%.3f c:%.3f d:%.3f e:%.3f f:%.3f g:%.3f h:%.3f\r\n",
          std::sin(t), std::cos(t), t, -t, std::sin(3 * t), std::fmod(t, 1.0), 0.5, -0.5);
      data.insert(data.end(), values, values + length);
      next += every;
      continue;
    }
    const int length = 20 + static_cast<int>(random() % 60);
    for (int i = 0; i < length; ++i)
      data.push_back(static_cast<char>('a' + random() % 26));
    data.push_back('\r');
    data.push_back('\n');
  }
  data.resize(size);
  return data;
}

std::vector<char> RandomPayload(std::size_t size) {
  std::vector<char> data(size);
  std::mt19937 random(11);
  for (char& c : data)
    c = static_cast<char>(random() & 0xFF);
  return data;
}

// Watches the main thread: the worst lateness of a timer (every 5 ms unless told otherwise).
class StallProbe {
 public:
  explicit StallProbe(int intervalMs = 5) {
    timer_.setInterval(intervalMs);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this, intervalMs] {
      const qint64 now = clock_.nsecsElapsed();
      worst_ = std::max(worst_, now - last_ - intervalMs * qint64{1'000'000});
      last_ = now;
      if (tick) tick();
    });
    clock_.start();
    last_ = clock_.nsecsElapsed();
    timer_.start();
  }
  double WorstMs() const { return static_cast<double>(worst_) / 1e6; }
  std::function<void()> tick;  // the bench's own look at the window, on the same beat

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 worst_ = 0;
};

// What the window does beside showing the bytes.
// kTerminal: terminal mode on, its screen over the area (the log keeps receiving underneath).
enum Extras : unsigned {
  kPlain = 0,
  kStamps = 1,
  kCapture = 2,
  kRules = 4,
  kPlot = 8,
  kLog = 16,
  kTerminal = 32
};

// Ten answer rules of every kind, as a user's set might hold them: texts that seldom come,
// bytes with wildcards, expressions over every line; the line ends are counted (every line
// matches) and lines that start with a capital from A to C are highlighted (about one in
// thirty). No reply: the bench's device reads nothing.
const char* const kTenRules =
    "on\terror\ttext\tERROR\tcount\n"
    "on\tlogin\ttext\tlogin:\tcount\tbeep\n"
    "on\tpassword\ttext\tPassword:\tcount\n"
    "on\tprompt\ttext\troot@board:~# \tcount\n"
    "on\tline ends\thex\t0D 0A\tcount\n"
    "on\tframe\thex\t7E ?? ?? 7E\tcount\n"
    "on\tlong frame\thex\tAA 55 ?? ?? ?? ?? 0D 0A\tcount\n"
    "on\tcapitals\tregex\t^[A-C]\thighlight=#fff0a0\tcount\n"
    "on\tnumbers\tregex\t\\d{3}$\tcount\n"
    "on\tstatus\tregex\t^(OK|FAIL) \\w+=\\d+\tcount\n";

struct Window {
  explicit Window(const PtyPair& pty, bool hex, bool autoClean, unsigned extras = kPlain) {
    window = std::make_unique<ui::TFrmMain>();
    window->ComboBox1.addItem(QString::fromStdString(pty.slavePath()));
    window->ComboBox1.setCurrentIndex(window->ComboBox1.count() - 1);
    window->ComboBox1Change();
    window->cbRecHex.setChecked(hex);
    window->cbAutoClean.setChecked(autoClean);
    window->findChild<QAction*>(QStringLiteral("Timestamps"))->setChecked(extras & kStamps);
    if (extras & kRules) {
      window->RulesFeature->SetRules(ui::AnswerRulesFromText(QString::fromLatin1(kTenRules)));
      if (window->RulesFeature->Rules().size() != 10) throw std::runtime_error("not ten rules");
    }
    window->findChild<QAction*>(QStringLiteral("TerminalMode"))->setChecked(extras & kTerminal);
    if (extras & kCapture) {
      window->edPath.setText(captureFolder.path() + QLatin1Char('/'));
      window->findChild<QAction*>(QStringLiteral("CaptureForm Raw"))->trigger();
      window->findChild<QAction*>(QStringLiteral("StartCapture"))->trigger();
      if (!window->Capturing->Active()) throw std::runtime_error("the capture did not start");
    }
    if (extras & kLog) {
      ui::LogSettings log;
      log.StartWithPort = true;
      log.Folder = logFolder.path();
      log.Pattern = QStringLiteral("%n");
      log.Text = true;
      log.MaxBytes = 1024 * 1024;
      window->Logging->SetSettings(log);
    }
    window->show();
    if (extras & kPlot) window->findChild<QAction*>(QStringLiteral("Plot"))->trigger();
    window->btnSwitchClick();
    if (!window->Comm1->PortOpen()) throw std::runtime_error("the window did not open the port");
    if ((extras & kLog) && !window->Logging->Active())
      throw std::runtime_error("the log did not start");
    // The first showing loads fonts and lays the window out; that is not receiving, so it is
    // done before anything is measured.
    QEventLoop settle;
    QTimer::singleShot(500, &settle, &QEventLoop::quit);
    settle.exec();
  }
  ~Window() { window->btnSwitchClick(); }
  qint64 Counted() const { return window->edRx.text().mid(3).toLongLong(); }
  // The bytes the capture holds once stopped (every byte received, or the capture lost some).
  qint64 StopCapture() {
    const QString name = window->Capturing->FileName();
    window->Capturing->Stop();
    return QFileInfo(name).size();
  }
  QTemporaryDir captureFolder;
  // Whether the log's files, in order and without their stamps, hold exactly `sent`.
  const char* LogIntact(const std::vector<char>& sent, int& files) {
    window->Logging->Stop();
    bool ok = false;
    const QByteArray held = bench::UnstampedLogText(logFolder.path(), files, ok);
    return ok && held == QByteArray(sent.data(), static_cast<qsizetype>(sent.size())) ? "yes"
                                                                                      : "no";
  }
  QTemporaryDir logFolder;
  // In terminal mode the screen has taken and painted every byte; the area under it paints
  // nothing while it is covered.
  bool ShowsEnd() const {
    if (window->TerminalFeature.On()) return window->TerminalFeature.View().Settled();
    return window->Memo1.PaintedEnd() == window->Memo1.ShownEnd();
  }
  // Whether "Rx:" counts the `sent` bytes and the area holds what they show as, or its tail:
  // nothing lost, doubled or out of order. Text mode leaves zero bytes out.
  bool Intact(const std::vector<char>& sent) const {
    if (Counted() != static_cast<qint64>(sent.size())) return false;
    const QByteArray held = window->Memo1.Bytes();
    const auto size = static_cast<std::size_t>(held.size());
    std::string expected;
    if (window->cbRecHex.isChecked()) {
      if (size % 3 != 0 || size / 3 > sent.size()) return false;
      ui::AppendHexGroups(
          QByteArrayView(sent.data() + sent.size() - size / 3, static_cast<qsizetype>(size / 3)),
          expected);
    } else {
      expected.resize(size);
      std::size_t at = size;
      for (auto byte = sent.rbegin(); byte != sent.rend() && at > 0; ++byte)
        if (*byte != 0) expected[--at] = *byte;
      if (at != 0) return false;
    }
    return size > 0 && std::memcmp(expected.data(), held.constData(), size) == 0;
  }
  std::unique_ptr<ui::TFrmMain> window;
};

// Runs the event loop until `done`, checked on the probe's beat, so that looking costs the
// main thread no wake-ups of its own.
template <typename Done>
void RunUntil(StallProbe& probe, Done done) {
  QEventLoop loop;
  probe.tick = [&] {
    if (done()) loop.quit();
  };
  loop.exec();
  probe.tick = nullptr;
}

struct BurstFigures {
  double mbPerSecond = 0;
  double cpuPerMb = 0;
  double bytesPerByte = 0;
  double stallMs = 0;
  double xCorePercent = 0;
  const char* intact = "-";
  int logFiles = 0;  // with the log: the files it wrote
};

const char* YesNo(bool yes) {
  return yes ? "yes" : "NO";
}

BurstFigures PlainBurst(const std::vector<char>& data, std::size_t perRead = 64 * 1024) {
  PtyPair pty(PtyPair::Master::Blocking);
  const double cpu0 = ProcessCpuSeconds();
  const auto start = Clock::now();
  std::thread writer([&] { bench::WriteToLine(pty, data.data(), data.size()); });
  bench::ReadAtPort(pty, data.size(), perRead);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  writer.join();
  const double mb = static_cast<double>(data.size()) / 1e6;
  return {mb / seconds, (ProcessCpuSeconds() - cpu0) / mb, 0, 0};
}

BurstFigures WindowBurst(const std::vector<char>& data, bool hex, bool autoClean,
                         unsigned extras = kPlain) {
  PtyPair pty(PtyPair::Master::Blocking);
  Window w(pty, hex, autoClean, extras);
  const long rssBefore = bench::ResidentKb();
  bench::ResetPeakMemory();
  StallProbe probe;
  const double cpu0 = ProcessCpuSeconds();
  const double x0 = XCpuSeconds();
  const auto start = Clock::now();
  double writerCpu = 0;
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    const double own0 = ThreadCpuSeconds();
    bench::WriteToLine(pty, data.data(), data.size());
    writerCpu = ThreadCpuSeconds() - own0;
    writing.store(false);
  });
  const auto total = static_cast<qint64>(data.size());
  Clock::time_point lastWrite{};
  RunUntil(probe, [&] {
    if (w.Counted() == total && w.ShowsEnd()) return true;
    if (writing.load()) return false;
    // Bytes that never come were lost: the run ends, and "intact" says so.
    if (lastWrite == Clock::time_point{}) lastWrite = Clock::now();
    return Clock::now() - lastWrite > kGiveUp;
  });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double xCpu = XCpuSeconds() - x0;
  writer.join();
  const double cpu = ProcessCpuSeconds() - cpu0 - writerCpu;
  const long peak = bench::PeakResidentKb();
  const double mb = static_cast<double>(data.size()) / 1e6;
  if ((extras & kPlot) && w.window->Plotting->Series().Series().size() != 8)
    std::printf("  THE PLOT DID NOT READ ITS EIGHT SERIES\n");
  if ((extras & kCapture) && w.StopCapture() != total)
    std::printf("  THE CAPTURE DOES NOT HOLD EVERY BYTE\n");
  return {mb / seconds,
          cpu / mb,
          static_cast<double>(peak - rssBefore) * 1024.0 / static_cast<double>(data.size()),
          probe.WorstMs(),
          100.0 * xCpu / seconds,
          extras == kPlain ? YesNo(w.Intact(data)) : "-"};
}

struct PacedFigures {
  double corePercent = 0;
  double xCorePercent = 0;
  qint64 backlogFirstHalf = 0;
  qint64 backlogSecondHalf = 0;
  double writerLateMs = 0;
  double catchUpMs = 0;
  double stallMs = 0;
  bool keptUp = false;
  const char* intact = "-";
  int logFiles = 0;  // with the log: the files it wrote
};

// What the writer thread reports: its own CPU, and how late its worst slice was done against
// the schedule (a pseudo-terminal blocks the writer while the reader lags).
struct WriterFigures {
  double cpuSeconds = 0;
  double worstLateMs = 0;
};

// Writes `rate` bytes per second for `seconds`, in slices every `sliceMs`.
WriterFigures PacedWrite(PtyPair& pty, const std::vector<char>& data, double rate, double seconds,
                         int sliceMs, std::atomic<qint64>& sent) {
  const double cpu0 = ThreadCpuSeconds();
  WriterFigures figures;
  const auto start = Clock::now();
  std::size_t at = 0;
  for (;;) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const auto due =
        std::min(static_cast<std::size_t>(rate * std::min(elapsed, seconds)), data.size());
    if (due > at) {
      bench::WriteToLine(pty, data.data() + at, due - at);
      at = due;
      sent.store(static_cast<qint64>(at));
      const double done = std::chrono::duration<double>(Clock::now() - start).count();
      figures.worstLateMs =
          std::max(figures.worstLateMs, 1000.0 * (done - static_cast<double>(at) / rate));
    }
    if (elapsed >= seconds) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(sliceMs));
  }
  figures.cpuSeconds = ThreadCpuSeconds() - cpu0;
  return figures;
}

PacedFigures PlainPaced(const std::vector<char>& data, double rate, double seconds, int sliceMs) {
  PtyPair pty(PtyPair::Master::Blocking);
  std::atomic<qint64> sent{0};
  const double cpu0 = ProcessCpuSeconds();
  const auto start = Clock::now();
  WriterFigures written;
  std::thread writer([&] { written = PacedWrite(pty, data, rate, seconds, sliceMs, sent); });
  bench::ReadAtPort(pty, static_cast<std::size_t>(rate * seconds));
  writer.join();
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  PacedFigures figures;
  figures.corePercent = 100.0 * (ProcessCpuSeconds() - cpu0 - written.cpuSeconds) / wall;
  figures.writerLateMs = written.worstLateMs;
  return figures;
}

PacedFigures WindowPaced(const std::vector<char>& data, bool hex, double rate, double seconds,
                         int sliceMs, unsigned extras = kPlain) {
  PtyPair pty(PtyPair::Master::Blocking);
  Window w(pty, hex, true, extras);
  // The probe and the look at "Rx:" run on the window's thread and count as its CPU: at the
  // paced rates they looked 200 times a second and cost the window most of a percent of a
  // core. 50 times a second still sees any stall worth telling and the backlog's peaks.
  StallProbe probe(20);
  std::atomic<qint64> sent{0};
  std::atomic<bool> writing{true};
  PacedFigures figures;
  const double cpu0 = ProcessCpuSeconds();
  const double x0 = XCpuSeconds();
  const auto start = Clock::now();
  WriterFigures written;
  std::thread writer([&] {
    written = PacedWrite(pty, data, rate, seconds, sliceMs, sent);
    writing.store(false);
  });
  const auto total = static_cast<qint64>(rate * seconds);
  Clock::time_point lastWrite{};
  RunUntil(probe, [&] {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const qint64 backlog = sent.load() - w.Counted();
    qint64& worst = elapsed < seconds / 2 ? figures.backlogFirstHalf : figures.backlogSecondHalf;
    worst = std::max(worst, backlog);
    if (writing.load()) return false;
    if (lastWrite == Clock::time_point{}) lastWrite = Clock::now();
    return (w.Counted() == total && w.ShowsEnd()) || Clock::now() - lastWrite > kGiveUp;
  });
  const auto end = Clock::now();
  const double xCpu = XCpuSeconds() - x0;
  writer.join();
  const double wall = std::chrono::duration<double>(end - start).count();
  figures.corePercent = 100.0 * (ProcessCpuSeconds() - cpu0 - written.cpuSeconds) / wall;
  figures.xCorePercent = 100.0 * xCpu / wall;
  figures.writerLateMs = written.worstLateMs;
  figures.catchUpMs = std::chrono::duration<double, std::milli>(end - lastWrite).count();
  figures.stallMs = probe.WorstMs();
  figures.keptUp = figures.writerLateMs <= 0.02 * 1000.0 * seconds && figures.catchUpMs <= 1000.0;
  if ((extras & ~kPlot) == kPlain || extras == kRules) {
    const std::vector<char> sentBytes(data.begin(), data.begin() + total);
    figures.intact = YesNo(w.Intact(sentBytes));
  }
  if ((extras & kPlot) && w.window->Plotting->Series().Series().size() != 8)
    std::printf("  THE PLOT DID NOT READ ITS EIGHT SERIES\n");
  if ((extras & kCapture) && w.StopCapture() != total)
    std::printf("  THE CAPTURE DOES NOT HOLD EVERY BYTE\n");
  if (extras & kLog) {
    const std::vector<char> sentBytes(data.begin(), data.begin() + total);
    figures.intact = w.LogIntact(sentBytes, figures.logFiles);
  }
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
#ifndef _WIN32
  const auto xvfbOption = std::find_if(arguments.begin(), arguments.end(),
                                       [](const char* a) { return std::strcmp(a, "--xvfb") == 0; });
  std::unique_ptr<bench::XServer> server;
  if (xvfbOption != arguments.end()) {
    arguments.erase(xvfbOption);
    server = std::make_unique<bench::XServer>();
    xServer = server.get();
    qputenv("DISPLAY", server->display().c_str());
    qputenv("QT_QPA_PLATFORM", "xcb");
  }
#endif
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Options the bench changes (timestamps, capture) stay out of the user's own settings (on
  // Windows, settings_folder.cpp moves them to Qt's test-mode folder).
  QTemporaryDir configuration;
  qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
  QApplication app(argc, argv);
  // A part of a megabyte is allowed: under Wine a whole one can take minutes.
  const double megabytes = argc > 1 ? std::strtod(argv[1], nullptr) : 20.0;
  const double pacedSeconds = argc > 2 ? std::strtod(argv[2], nullptr) : 3.0;
  const std::string only = argc > 3 ? argv[3] : "";
  const auto size = static_cast<std::size_t>(megabytes * 1e6);
  const std::vector<char> text = bench::TextLines(size);
  const std::vector<char> random = RandomPayload(size);
  const std::vector<char> coloured = ColouredLogPayload(size);

  if (only != "paced") {
    std::printf("Bursts of %zu bytes into the window (one chunk per byte, as the window reads)\n\n",
                size);
    std::printf("drawn through the %s platform%s\n\n", qPrintable(QApplication::platformName()),
                PrivateXServer() ? " by a private Xvfb" : "");
    std::printf("%-34s %8s %6s %9s %10s %9s %6s %6s\n", "", "MB/s", "ratio", "CPU s/MB",
                "bytes/byte", "stall ms", "X %", "intact");
    const BurstFigures plain = PlainBurst(random);
    std::printf("%-34s %8.2f %6s %9.3f %10s %9s\n", "plain read() loop", plain.mbPerSecond, "1",
                plain.cpuPerMb, "-", "-");
    // What reading one byte per call costs on this system, beside it (the window reads one byte
    // per notice; on Linux the layer reads ahead, on Windows each read is a ReadFile).
    const BurstFigures bytewise =
        PlainBurst(std::vector<char>(random.begin(), random.begin() + random.size() / 10), 1);
    std::printf("%-34s %8.2f %6.3f %9.3f %10s %9s\n", "plain loop, 1 byte per read (1/10)",
                bytewise.mbPerSecond, bytewise.mbPerSecond / plain.mbPerSecond, bytewise.cpuPerMb,
                "-", "-");
    const struct {
      const char* name;
      const std::vector<char>* data;
      bool hex;
      bool autoClean;
      unsigned extras = kPlain;
    } bursts[] = {
        {"text lines, text, auto-clean on", &text, false, true},
        {"text lines, text, auto-clean off", &text, false, false},
        {"text lines, hex, auto-clean on", &text, true, true},
        {"text lines, hex, auto-clean off", &text, true, false},
        {"random bytes, text, auto-clean on", &random, false, true},
        {"random bytes, text, auto-clean off", &random, false, false},
        {"random bytes, hex, auto-clean on", &random, true, true},
        {"random bytes, hex, auto-clean off", &random, true, false},
        {"text lines, text, timestamps", &text, false, true, kStamps},
        {"text lines, text, capture", &text, false, true, kCapture},
        {"text lines, text, timestamps+capture", &text, false, true, kStamps | kCapture},
        {"random bytes, hex, timestamps", &random, true, true, kStamps},
        {"coloured log lines, text", &coloured, false, true},
        {"text lines, terminal mode", &text, false, true, kTerminal},
        {"random bytes, terminal mode", &random, false, true, kTerminal},
    };
    for (const auto& burst : bursts) {
      // In burst mode a fourth argument picks the rows whose name holds it (for a profiler).
      if (only == "burst" && argc > 4 && std::strstr(burst.name, argv[4]) == nullptr) continue;
      const BurstFigures f = WindowBurst(*burst.data, burst.hex, burst.autoClean, burst.extras);
      std::printf("%-34s %8.2f %6.3f %9.3f %10.2f %9.1f %6.1f %6s\n", burst.name, f.mbPerSecond,
                  f.mbPerSecond / plain.mbPerSecond, f.cpuPerMb, f.bytesPerByte, f.stallMs,
                  f.xCorePercent, f.intact);
      std::fflush(stdout);
    }
  }
  if (only == "burst") return 0;
  const int sliceMs = argc > 5 ? std::max(1, std::atoi(argv[5])) : 10;
  std::printf("\nPaced runs of %.1f s each, written every %d ms, auto-clean on\n\n", pacedSeconds,
              sliceMs);
  std::printf("%-30s %7s %6s %11s %11s %9s %9s %8s %5s %6s\n", "", "% core", "X %", "backlog 1st",
              "backlog 2nd", "late ms", "catch-up", "stall ms", "kept", "intact");
  std::vector<double> rates = {11'500.0, 92'000.0, 300'000.0, 1'200'000.0, 2'500'000.0};
  if (argc > 4) rates = {std::strtod(argv[4], nullptr)};
  for (const double rate : rates) {
    const auto paced = static_cast<std::size_t>(rate * pacedSeconds) + 1;
    const std::vector<char> pacedText = bench::TextLines(paced);
    const std::vector<char> pacedRandom = RandomPayload(paced);
    const std::vector<char> pacedColoured = ColouredLogPayload(paced);
    const PacedFigures p = PlainPaced(pacedRandom, rate, pacedSeconds, sliceMs);
    std::printf("%6.1f KB/s plain read() loop      %7.2f %6s %11s %11s %9.1f\n", rate / 1000,
                p.corePercent, "-", "-", "-", p.writerLateMs);
    const struct {
      const char* name;
      bool hex;
      unsigned extras;
      const std::vector<char>* data = nullptr;  // text lines, or random bytes in hexadecimal
      bool plotLines = false;                   // text lines with the plot's lines among them
    } runs[] = {{"text lines, text", false, kPlain},
                {"random bytes, hex", true, kPlain},
                {"text, stamps+capture", false, kStamps | kCapture},
                {"coloured log, text", false, kPlain, &pacedColoured},
                {"text lines, ten rules", false, kRules},
                {"plot lines, text", false, kPlain, nullptr, true},
                {"plot lines + plot", false, kPlot, nullptr, true},
                {"text, log 1 MB", false, kLog},
                {"text, terminal mode", false, kTerminal}};
    // 1,000 plot lines a second among the text from 200 KB/s up (below, they would be most of it).
    const std::vector<char> pacedPlot =
        rate >= 200'000 ? PlotPayload(paced, static_cast<std::size_t>(rate / 1000)) : pacedText;
    for (const auto& run : runs) {
      if (run.plotLines && rate < 200'000) continue;
      const std::vector<char>& data = run.data        ? *run.data
                                      : run.hex       ? pacedRandom
                                      : run.plotLines ? pacedPlot
                                                      : pacedText;
      const PacedFigures f = WindowPaced(data, run.hex, rate, pacedSeconds, sliceMs, run.extras);
      std::printf("%6.1f KB/s %-19s %7.2f %6.1f %11lld %11lld %9.1f %7.1fms %8.1f %5s %6s\n",
                  rate / 1000, run.name, f.corePercent, f.xCorePercent,
                  static_cast<long long>(f.backlogFirstHalf),
                  static_cast<long long>(f.backlogSecondHalf), f.writerLateMs, f.catchUpMs,
                  f.stallMs, YesNo(f.keptUp), f.intact);
      if (run.extras & kLog) std::printf("  (the log wrote %d files)\n", f.logFiles);
      std::fflush(stdout);
    }
  }
  return 0;
}
