// What a multi-step setup has made so far is undone, in reverse order, when a later step fails
// and leaves the function: each step that needs undoing is followed by one of these, and the
// setup keeps them all once its last step has succeeded.
#pragma once

#include <utility>

namespace serial {

template <typename Undo>
class UndoOnFailure {
 public:
  explicit UndoOnFailure(Undo undo) : undo_(std::move(undo)) {}
  ~UndoOnFailure() {
    if (armed_) undo_();
  }
  UndoOnFailure(const UndoOnFailure&) = delete;
  UndoOnFailure& operator=(const UndoOnFailure&) = delete;

  void Keep() { armed_ = false; }  // the setup succeeded: nothing to undo

 private:
  Undo undo_;
  bool armed_ = true;
};

}  // namespace serial
