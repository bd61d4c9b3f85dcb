// The dialog of 端口 → 添加网络端口…: the address (rfc2217://host:port or tcp://host:port) and a
// name to know it by. 确定 hands both to the check it was given; a problem it finds is shown under
// the fields and the dialog stays open, so the user mends what was typed.
//
// Threads: main thread only.
#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <functional>

namespace ui {

class NetworkPortDialog : public QDialog {
  Q_OBJECT

 public:
  // Add: takes the address and the name as typed; its answer is the problem, empty when the
  // entry was added.
  NetworkPortDialog(std::function<QString(const QString& Address, const QString& Name)> Add,
                    QWidget* parent);

  // The controls, public as the window's are, so that tests reach them.
  QLineEdit AddressEdit;
  QLineEdit NameEdit;
  QLabel ProblemLabel;
  QDialogButtonBox Buttons;

  // Empties the fields for the next entry.
  void Clear();

 private:
  void TryAdd();

  std::function<QString(const QString&, const QString&)> add_;
};

}  // namespace ui
