// How fast the terminal mode's emulator takes text lines, without a window: 20 MB (or the
// megabytes given) of the receive bench's text lines fed in 16 KiB writes, as the terminal view
// feeds them, to
// - libvterm's own screen layer (libvterm parsing, its state and its cells, a scrollback that
//   keeps nothing): the emulator's ceiling on this machine;
// - TerminalScreen: libvterm's parser and state with our cells and scrollback, as terminal mode
//   runs it.
// Beside the receive bench's terminal rows, it tells how much of a burst's time is the
// emulator's own.
//   build/bench/terminal_screen_throughput [megabytes]
#include <vterm.h>

#include <QByteArrayView>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "bench/text_lines.h"
#include "ui/terminal/terminal_screen.h"

namespace {

double MegabytesPerSecond(const std::vector<char>& data,
                          const std::function<void(const char*, std::size_t)>& feed) {
  constexpr std::size_t kWrite = 16 * 1024;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < data.size(); at += kWrite)
    feed(data.data() + at, std::min(kWrite, data.size() - at));
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return static_cast<double>(data.size()) / 1e6 / seconds;
}

int KeepNothing(int, const VTermScreenCell*, void*) {
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 20.0;
  const std::vector<char> data = bench::TextLines(static_cast<std::size_t>(megabytes * 1e6));
  constexpr int kRows = 40;
  constexpr int kColumns = 120;
  std::printf("%.0f MB of text lines in 16 KiB writes, a %d x %d screen\n\n", megabytes, kRows,
              kColumns);

  VTerm* vt = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  VTermScreenCallbacks callbacks{};
  callbacks.sb_pushline = KeepNothing;
  vterm_screen_set_callbacks(screen, &callbacks, nullptr);
  vterm_screen_reset(screen, 1);
  const double own = MegabytesPerSecond(
      data, [vt](const char* bytes, std::size_t length) { vterm_input_write(vt, bytes, length); });
  vterm_free(vt);
  std::printf("libvterm's own screen layer   %7.2f MB/s\n", own);

  ui::TerminalScreen ours(kRows, kColumns);
  const double terminal = MegabytesPerSecond(data, [&ours](const char* bytes, std::size_t length) {
    ours.Feed(QByteArrayView(bytes, static_cast<qsizetype>(length)));
  });
  std::printf("TerminalScreen                %7.2f MB/s\n", terminal);
  return 0;
}
