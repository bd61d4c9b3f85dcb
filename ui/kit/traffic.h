// The line's traffic as features see it: every received chunk with the receive worker's read
// time, and every send the port took, handed in order to the consumers registered for it. The
// window's stored handler feeds the received side and its send path the sent side; a feature
// registers itself and the window's class does not change for it.
//
// Threads: main thread only.
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace ui {

// Sees each received chunk once, in order, whatever the receive area does with it (shown,
// stopped, cleaned, cleared). `ReadTime` is the wall clock in ms since the epoch as the read
// completed. Called for every chunk of a flood (often one byte): do little here, and leave
// heavy work to a line's end or a frame.
class ReceivedBytesConsumer {
 public:
  virtual void TakeReceived(QByteArrayView Chunk, qint64 ReadTime) = 0;

 protected:
  ~ReceivedBytesConsumer() = default;
};

// Sees each send the port took, in order, as the bytes went on the line. `SendTime` is the wall
// clock in ms since the epoch as the port took them.
class SentBytesConsumer {
 public:
  virtual void TakeSent(QByteArrayView Bytes, qint64 SendTime) = 0;

 protected:
  ~SentBytesConsumer() = default;
};

// An ordered list of consumers; the first registered is handed each chunk first. A consumer may
// leave while a chunk is handed out (a capture whose write failed stops itself): it is skipped
// from then on, and the chunk goes on to the others. None may register while a chunk is handed
// out (features register from the user's commands, never from a consumer's work).
template <typename Consumer>
class ConsumerList {
 public:
  void Add(Consumer& consumer) { consumers_.push_back(&consumer); }
  void Remove(Consumer& consumer) {
    const auto found = std::find(consumers_.begin(), consumers_.end(), &consumer);
    if (found == consumers_.end()) return;
    if (handing_ > 0) {
      *found = nullptr;  // taken out once the walk is over
      left_ = true;
      return;
    }
    consumers_.erase(found);
  }
  std::size_t Size() const { return consumers_.size(); }
  template <typename... Args>
  void Hand(Args&&... args) {
    ++handing_;
    // Read once: no consumer registers during a walk, and one that leaves only empties its place.
    Consumer* const* const consumers = consumers_.data();
    const std::size_t count = consumers_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (Consumer* const consumer = consumers[i]) Give(*consumer, args...);
    if (--handing_ == 0 && left_) {
      left_ = false;
      consumers_.erase(std::remove(consumers_.begin(), consumers_.end(), nullptr),
                       consumers_.end());
    }
  }

 private:
  static void Give(ReceivedBytesConsumer& consumer, QByteArrayView chunk, qint64 time) {
    consumer.TakeReceived(chunk, time);
  }
  static void Give(SentBytesConsumer& consumer, QByteArrayView bytes, qint64 time) {
    consumer.TakeSent(bytes, time);
  }

  std::vector<Consumer*> consumers_;
  int handing_ = 0;    // walks under way (a consumer's work may run a nested loop)
  bool left_ = false;  // a consumer left during a walk: its place is to be taken out
};

using ReceivedConsumers = ConsumerList<ReceivedBytesConsumer>;
using SentConsumers = ConsumerList<SentBytesConsumer>;

}  // namespace ui
