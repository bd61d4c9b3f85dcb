#include "ui/port/connect_ahead.h"
#include "ui/kit/words.h"

#include <QPushButton>
#include <algorithm>
#include <string>
#include <thread>

#include "platform/network_address.h"

namespace ui {

struct ConnectAhead::Attempt {
  QString name;
  std::string portName;
  platform::OpenResult result;  // written by the thread before it posts
  std::thread thread;
};

serial::TCommPlatform ConnectAhead::Routed(serial::TCommPlatform Platform,
                                           ConnectAhead& Connecting) {
  Platform.OpenDevice = [&Connecting, open = std::move(Platform.OpenDevice)](
                            std::string_view PortName) -> platform::OpenResult {
    if (std::optional<platform::OpenResult> ready = Connecting.Take(PortName))
      return std::move(*ready);
    return open(PortName);
  };
  return Platform;
}

ConnectAhead::ConnectAhead(Opener Open, QWidget& Window, QObject* parent)
    : QObject(parent), open_(std::move(Open)), window_(Window) {}

ConnectAhead::~ConnectAhead() {
  CloseBox();
  // An attempt given up ends by itself within the connect time-out.
  for (const std::shared_ptr<Attempt>& attempt : attempts_)
    if (attempt->thread.joinable()) attempt->thread.join();
}

bool ConnectAhead::Start(const QString& Name, bool WithBox) {
  const std::string portName = Name.toLocal8Bit().toStdString();
  if (!platform::IsNetworkPortName(portName)) return false;
  Abandon();
  auto attempt = std::make_shared<Attempt>();
  attempt->name = Name;
  attempt->portName = portName;
  // The thread holds only the attempt and the opener's copy; the post goes to this object, and
  // is dropped with it when it goes first (the destructor joins the thread before that).
  attempt->thread = std::thread([this, attempt, open = open_] {
    attempt->result = open(attempt->portName);
    QMetaObject::invokeMethod(
        this, [this, attempt] { Ended(attempt); }, Qt::QueuedConnection);
  });
  attempts_.push_back(attempt);
  current_ = attempt;

  if (WithBox) {
    box_ = std::make_unique<QProgressDialog>(&window_);
    box_->setObjectName(QStringLiteral("NetworkConnectBox"));
    box_->setWindowTitle(Words::tr("连接网络端口"));
    box_->setLabelText(Words::tr("正在连接 %1…").arg(Name));
    box_->setCancelButtonText(Words::tr("取消"));
    box_->setRange(0, 0);  // no steps to count: a busy bar
    box_->setMinimumDuration(0);
    box_->setAutoClose(false);
    box_->setAutoReset(false);
    box_->setWindowModality(Qt::WindowModal);
    connect(box_.get(), &QProgressDialog::canceled, this, [this] {
      if (!current_) return;
      const QString name = current_->name;
      Abandon();
      emit Cancelled(name);
    });
    box_->show();
  }
  return true;
}

void ConnectAhead::Abandon() {
  current_.reset();
  ready_.reset();
  CloseBox();
}

std::optional<platform::OpenResult> ConnectAhead::Take(std::string_view Name) {
  if (!ready_ || ready_->portName != Name) return std::nullopt;
  std::optional<platform::OpenResult> taken(std::move(ready_->result));
  ready_.reset();
  return taken;
}

void ConnectAhead::Ended(const std::shared_ptr<Attempt>& Done) {
  Done->thread.join();  // it has posted: it is at its end
  std::erase(attempts_, Done);
  if (Done != current_) return;  // given up: its device, if it came, closes with it
  current_.reset();
  CloseBox();
  ready_ = Done;
  emit Connected(Done->name);
  ready_.reset();  // not taken: the window did not open after all
}

void ConnectAhead::CloseBox() {
  if (!box_) return;
  box_->disconnect(this);  // hiding it is no cancel
  box_->hide();
  // Later: this may run inside the box's own cancel.
  box_.release()->deleteLater();
}

}  // namespace ui
