// Runs one sequence (sequence.h) at a time on the main thread, never blocking it: a step that
// sends or sets a line is done at once, a wait is a timer, a wait for a pattern is the received
// bytes (this is among the received chunks' consumers while a sequence runs) and a timer for its
// time-out. What arrived since the sequence started, or since the last wait for a pattern was met,
// up to kHeldBytes of it, is looked at first by the next wait for a pattern: a prompt that comes
// during a pause is not missed. Each round starts on a turn of the event loop of its own, so a
// sequence of sends repeated until stopped leaves the window free between rounds.
//
// A sequence ends when its last round is done, when the user stops it, when a wait for a pattern
// times out, or when a step cannot be done (the port closed, no such quick send); Ended says why.
//
// Threads: main thread only.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "ui/automation/pattern_set.h"
#include "ui/automation/sequence.h"
#include "ui/kit/conversions/text_encoding.h"
#include "ui/kit/traffic.h"

namespace ui {

// What the steps ask of the window.
struct SequenceCalls {
  std::function<bool()> PortOpen;
  // Puts text (with the line ending) or hexadecimal digits (with the checksum) on the line.
  std::function<void(const QString& Content, bool Hex)> Send;
  // Sends the quick send of that name; false when there is none.
  std::function<bool(const QString& Name)> SendQuick;
  std::function<void(bool On)> SetDtr;
  std::function<void(bool On)> SetRts;
  // Sends a Break; gives how long the line is held in it, in ms (the next step waits for it).
  std::function<int()> SendBreak;
  std::function<TextEncoding()> Encoding;
};

// How a sequence ended.
enum class SequenceEnd {
  Completed,  // its rounds were done
  Stopped,    // by the user
  Replaced,   // another was started
  Failed,     // a step could not be done, or a wait timed out
};

class SequenceRunner : public QObject, public ReceivedBytesConsumer {
  Q_OBJECT

 public:
  static constexpr qsizetype kHeldBytes = 64 * 1024;

  SequenceRunner(ReceivedConsumers& Received, SequenceCalls Calls, QObject* Parent);
  ~SequenceRunner() override;

  // A sequence under way is stopped first (without a message).
  void Start(const Sequence& Run);
  // Stops the sequence under way (Ended: Stopped).
  void Stop();
  bool Running() const { return running_; }
  const Sequence& Current() const { return sequence_; }
  int StepNumber() const { return step_ + 1; }  // from 1
  int RoundNumber() const { return round_ + 1; }

  void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) override;

 signals:
  // The step or the round changed.
  void Progress();
  // The sequence ended; for Failed, Why names the step and says what happened.
  void Ended(SequenceEnd How, const QString& Why);

 private:
  // Does steps from step_ on until one waits, the round ends or the sequence does.
  void Go();
  void NextRound();
  void Finish(SequenceEnd How, const QString& Why = {});
  // The step could not be done: the sequence ends with Why, naming the step.
  void Fail(const QString& Why);
  void Hold(QByteArrayView Bytes);
  // A wait for the pattern begins: true when the bytes held already meet it.
  bool StartExpect(const SequenceStep& Step);
  void WaitMet();
  void TimedOut();

  ReceivedConsumers& received_;
  SequenceCalls calls_;
  Sequence sequence_;
  bool running_ = false;
  bool registered_ = false;
  int step_ = 0;
  int round_ = 0;
  std::optional<PatternSet> expecting_;  // while a wait for a pattern is under way
  bool met_ = false;                     // it was met; the steps go on at the next turn
  QByteArray held_;                      // see the top
  QTimer wait_;                          // a pause, a Break, or a wait's time-out
  quint64 run_ = 0;                      // counts the starts, so a late turn finds its own
};

}  // namespace ui
