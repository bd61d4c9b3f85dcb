// The line's traffic as features see it: every received chunk with the receive worker's read
// time, and every send the port took, handed in order to the consumers registered for it. The
// window's stored handler feeds the received side and its send path the sent side; a feature
// registers itself and the window's class does not change for it.
//
// Threads: main thread only. A consumer may not register or leave while a chunk is being handed
// out (the list is walked as it stands).
#pragma once

#include <QByteArrayView>
#include <QtGlobal>
#include <algorithm>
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

// An ordered list of consumers; the first registered is handed each chunk first.
template <typename Consumer>
class ConsumerList {
 public:
  void Add(Consumer& consumer) { consumers_.push_back(&consumer); }
  void Remove(Consumer& consumer) {
    consumers_.erase(std::remove(consumers_.begin(), consumers_.end(), &consumer),
                     consumers_.end());
  }
  bool Empty() const { return consumers_.empty(); }
  template <typename... Args>
  void Hand(Args&&... args) const {
    for (Consumer* consumer : consumers_)
      Hand(*consumer, args...);
  }

 private:
  static void Hand(ReceivedBytesConsumer& consumer, QByteArrayView chunk, qint64 time) {
    consumer.TakeReceived(chunk, time);
  }
  static void Hand(SentBytesConsumer& consumer, QByteArrayView bytes, qint64 time) {
    consumer.TakeSent(bytes, time);
  }

  std::vector<Consumer*> consumers_;
};

using ReceivedConsumers = ConsumerList<ReceivedBytesConsumer>;
using SentConsumers = ConsumerList<SentBytesConsumer>;

}  // namespace ui
