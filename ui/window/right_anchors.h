// Children that follow their container's right edge when it is resized: some keep their width
// and move (a button in the corner), some keep their left edge and widen (a text area).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace ui {

class RightAnchors : public QObject {
  Q_OBJECT

 public:
  enum class Follow { MoveRight, Widen };

  // DesignWidth is the container's width for which the children's bounds were laid out.
  RightAnchors(QWidget& Container, int DesignWidth);

  // Keeps Child's distance to the container's right edge as it is now, at the design width.
  void Anchor(QWidget& Child, Follow How);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Anchored {
    QPointer<QWidget> child;
    Follow how;
    int rightMargin;
  };
  void Place(const Anchored& anchored) const;

  QWidget& container_;
  int designWidth_;
  std::vector<Anchored> anchored_;
};

}  // namespace ui
