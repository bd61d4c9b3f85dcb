// The terminal screen as a widget: the emulator's cells drawn at the area's font, as many rows
// and columns as it holds (following resizes; a serial line has no channel to tell the device),
// the scrollback above them (wheel, the bar, Shift+PgUp/PgDn), selection with the mouse and copy,
// and the keyboard going to the device as xterm's would (key_bytes.h): Ctrl+Shift+C copies,
// Ctrl+Shift+V pastes (asking first when the text is over kAskAboveBytes), Ctrl+C and every
// other Ctrl key go to the device. A typed key brings the view back to the bottom.
// Received bytes are only collected per chunk; the emulator takes them in runs and the rows it
// changed are painted on a frame timer (at most one frame per kFrameMs).
//
// Threads: main thread only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QKeySequence>
#include <QScrollBar>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/receive/receive_area/styled_faces.h"
#include "ui/terminal/key_bytes.h"
#include "ui/terminal/terminal_screen.h"

namespace ui {

// What the view asks of its owner.
struct TerminalViewHooks {
  // Puts typed bytes on the line (the window's send path, which counts them).
  std::function<void(std::string_view Bytes)> Send;
  // The key options that are not the device's (line ending, Backspace, encoding).
  std::function<KeyBytesOptions()> Options;
  // Whether to send a paste of this many bytes.
  std::function<bool(qsizetype Bytes)> AskPaste;
};

class TerminalView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFrameMs = 16;
  // While a flood runs (a frame's worth of bytes reached kFeedAt), frames come this far apart:
  // at 60 a second the drawing took more of a burst's time than the emulator; a key's echo
  // still shows after kFrameMs.
  static constexpr int kFloodFrameMs = 33;
  // Received bytes wait for the frame unless this many have gathered.
  static constexpr std::size_t kFeedAt = 16 * 1024;
  static constexpr qsizetype kAskAboveBytes = 4 * 1024;
  static constexpr int kBarRedrawMs = 250;

  TerminalView(QWidget* parent, const QFont& font, TerminalViewHooks hooks);

  // Inline: called for every received chunk.
  void Take(QByteArrayView bytes) {
    if (bytes.size() == 1) {
      pending_.push_back(bytes.front());
    } else {
      pending_.append(bytes.data(), static_cast<std::size_t>(bytes.size()));
    }
    if (pending_.size() >= kFeedAt) FeedPending();
    if (!frameDue_) StartFrame();
  }
  // Keys that stay the window's (the terminal mode's own shortcut).
  void LeaveToWindow(QKeySequence keys) { windowKeys_.push_back(keys); }

  // Everything received is in the emulator and on the screen.
  bool Settled() const { return pending_.empty() && !frameDue_ && !paintDue_; }
  TerminalScreen& Screen() { return screen_; }
  // Lines scrolled up from the bottom (0: the view follows the screen).
  int ScrolledUp() const { return scrolledUp_; }
  void ScrollUp(int lines);
  // The selected text, lines joined by LF, trailing blanks left out.
  QString SelectedText() const;
  void SelectAll();
  void Copy() const;
  void Paste();

 protected:
  bool event(QEvent* event) override;
  bool focusNextPrevChild(bool) override { return false; }  // Tab is the device's
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Spot {
    long long line = 0;  // Dropped() + index: scrollback lines first, then the screen's rows
    int column = 0;
    auto operator<=>(const Spot&) const = default;
  };
  void FeedPending();
  void StartFrame();
  void Frame();
  void SendKeyBytes(const std::string& bytes);
  void ToBottom();
  void ShowBar();
  bool IsWindowKey(const QKeyEvent& event) const;
  std::optional<std::string> BytesOf(const QKeyEvent& event);
  // The cells of the view's row `row` (0 at the top).
  TerminalLine RowCells(int row) const;
  long long LineOfRow(int row) const;
  Spot SpotAt(QPoint at) const;
  bool Selected(long long line, int column) const;
  QString LineText(long long line, int from, int to) const;

  TerminalScreen screen_;
  TerminalViewHooks hooks_;
  std::string pending_;  // received, not yet fed to the emulator (keeps its room)
  QTimer frame_;
  bool frameDue_ = false;       // frame_ runs (asking the timer costs a call per byte)
  std::size_t fedInFrame_ = 0;  // bytes fed to the emulator since the last frame
  QTimer barTimer_;             // the bar's redraw, held back while lines keep coming
  QScrollBar bar_;
  QFont fonts_[4];  // plain, bold, italic, bold italic
  int cellWidth_ = 8;
  int cellHeight_ = 16;
  int ascent_ = 12;
  // Runs of printable ASCII drawn from ready-made cells, as the receive area draws them: laying
  // out text for each run was most of a frame's cost in a flood.
  std::optional<StyledFaces> faces_;
  QColor ink_;
  QColor paper_;
  int scrolledUp_ = 0;
  bool paintDue_ = false;
  bool settingBar_ = false;
  qint64 barShownAt_ = 0;
  bool barDue_ = false;
  std::optional<Spot> anchor_;  // where the selection started
  Spot head_;                   // where it reaches
  bool selecting_ = false;
  std::vector<QKeySequence> windowKeys_;
};

}  // namespace ui
