// Threads: see sequence_runner.h.
#include "ui/automation/sequence_runner.h"
#include "ui/kit/words.h"

#include <utility>

namespace ui {

SequenceRunner::SequenceRunner(ReceivedConsumers& Received, SequenceCalls Calls, QObject* Parent)
    : QObject(Parent), received_(Received), calls_(std::move(Calls)) {
  wait_.setSingleShot(true);
  wait_.setTimerType(Qt::PreciseTimer);
  connect(&wait_, &QTimer::timeout, this, [this] {
    if (met_) return;  // met just before: the steps go on at the turn posted for it
    if (expecting_) {
      TimedOut();
      return;
    }
    ++step_;
    Go();
  });
}

SequenceRunner::~SequenceRunner() {
  if (registered_) received_.Remove(*this);
}

void SequenceRunner::Start(const Sequence& Run) {
  if (running_) Finish(SequenceEnd::Replaced);
  sequence_ = Run;
  running_ = true;
  step_ = 0;
  round_ = 0;
  held_.clear();
  ++run_;
  if (!registered_) received_.Add(*this);
  registered_ = true;
  emit Progress();
  Go();
}

void SequenceRunner::Stop() {
  if (running_) Finish(SequenceEnd::Stopped);
}

void SequenceRunner::Finish(SequenceEnd How, const QString& Why) {
  running_ = false;
  wait_.stop();
  expecting_.reset();
  met_ = false;
  held_.clear();
  ++run_;  // a turn already posted finds nothing to do
  // Not during a walk of the consumers (a wait met inside a chunk goes on at the next turn).
  if (registered_) received_.Remove(*this);
  registered_ = false;
  emit Ended(How, Why);
}

void SequenceRunner::Fail(const QString& Why) {
  Finish(SequenceEnd::Failed, Words::tr("第 %1 步（%2）%3")
                                  .arg(StepNumber())
                                  .arg(StepDescription(sequence_.steps[std::size_t(step_)]), Why));
}

void SequenceRunner::Go() {
  while (running_) {
    if (step_ >= int(sequence_.steps.size())) {
      NextRound();
      return;
    }
    const SequenceStep& step = sequence_.steps[std::size_t(step_)];
    emit Progress();
    const bool sends = step.kind != StepKind::Wait && step.kind != StepKind::Expect;
    if (sends && !calls_.PortOpen()) {
      Fail(Words::tr("未能进行：端口未打开"));
      return;
    }
    switch (step.kind) {
      case StepKind::SendText:
      case StepKind::SendHex:
        calls_.Send(step.text, step.kind == StepKind::SendHex);
        break;
      case StepKind::QuickSend:
        if (!calls_.SendQuick(step.text)) {
          Fail(Words::tr("未能进行：没有这个名称的快捷发送"));
          return;
        }
        break;
      case StepKind::Dtr:
        calls_.SetDtr(step.on);
        break;
      case StepKind::Rts:
        calls_.SetRts(step.on);
        break;
      case StepKind::Break:
        wait_.start(calls_.SendBreak());
        return;
      case StepKind::Wait:
        wait_.start(step.ms);
        return;
      case StepKind::Expect:
        if (!StartExpect(step)) return;
        break;
    }
    ++step_;
  }
}

void SequenceRunner::NextRound() {
  if (sequence_.rounds != Sequence::kUntilStopped && round_ + 1 >= sequence_.rounds) {
    Finish(SequenceEnd::Completed);
    return;
  }
  ++round_;
  step_ = 0;
  QTimer::singleShot(0, this, [this, run = run_] {
    if (run == run_ && running_) Go();
  });
}

bool SequenceRunner::StartExpect(const SequenceStep& Step) {
  expecting_.emplace(std::vector<MatchPattern>{Step.pattern}, calls_.Encoding());
  // What came before the wait: the match, if there is one, and what followed it stays held.
  const QByteArray before = std::exchange(held_, {});
  qsizetype end = -1;
  expecting_->Feed(before, [&](std::size_t, qsizetype at) {
    if (end < 0) end = at;
  });
  if (end >= 0) {
    held_ = before.mid(end + 1);
    expecting_.reset();
    return true;
  }
  wait_.start(Step.ms);
  return false;
}

void SequenceRunner::Hold(QByteArrayView Bytes) {
  held_.append(Bytes.data(), Bytes.size());
  if (held_.size() > kHeldBytes) held_.remove(0, held_.size() - kHeldBytes);
}

void SequenceRunner::TakeReceived(QByteArrayView Chunk, qint64) {
  if (!running_) return;
  if (!expecting_ || met_) {
    Hold(Chunk);
    return;
  }
  qsizetype end = -1;
  expecting_->Feed(Chunk, [&](std::size_t, qsizetype at) {
    if (end < 0) end = at;
  });
  if (end < 0) return;
  met_ = true;
  Hold(Chunk.sliced(end + 1));
  // The steps after it may send, or end the sequence and leave the consumers: not while the
  // chunk is handed out.
  QTimer::singleShot(0, this, [this, run = run_] {
    if (run == run_ && running_) WaitMet();
  });
}

void SequenceRunner::WaitMet() {
  wait_.stop();
  expecting_.reset();
  met_ = false;
  ++step_;
  Go();
}

void SequenceRunner::TimedOut() {
  const int ms = sequence_.steps[std::size_t(step_)].ms;
  expecting_.reset();
  Fail(Words::tr("在 %1 ms 内未等到").arg(ms));
}

}  // namespace ui
