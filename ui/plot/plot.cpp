#include "ui/plot/plot.h"

#include "ui/kit/setting_binders.h"
#include "ui/kit/words.h"

namespace ui {

Plot::Plot(SettingsStore& settings, QMenu& menu, ReceivedConsumers& received, QWidget& window,
           PlotWindowCalls calls)
    : received_(received),
      terminal_(window),
      item_(Words::tr("绘图"), &menu),
      window_(settings, store_, feed_, std::move(calls), &window) {
  item_.setObjectName(QStringLiteral("Plot"));
  menu.addSeparator();
  menu.addAction(&item_);
  window_.RestorePlace();
  BindSwitch(item_, settings, QStringLiteral("plot/shown"), false, [this](bool on) {
    if (on)
      Show();
    else
      Hide();
  });
  connect(&window_, &PlotWindow::Closed, this, [this] { item_.setChecked(false); });
  // Kept as shown: it shows again with the terminal's window, not before it; and its place is
  // kept as the terminal closes.
  terminal_.installEventFilter(this);
}

Plot::~Plot() {
  if (taking_) received_.Remove(feed_);
}

void Plot::Show() {
  if (!taking_) {
    received_.Add(feed_);
    taking_ = true;
  }
  window_.show();
  window_.raise();
}

void Plot::Hide() {
  if (taking_) {
    received_.Remove(feed_);
    taking_ = false;
    feed_.DropLine();  // the rest of a line cut by the pause in taking is not a line
  }
  window_.hide();
}

bool Plot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == &terminal_ && event->type() == QEvent::Show && !terminalShown_) {
    terminalShown_ = true;
    if (item_.isChecked()) Show();
  }
  if (watched == &terminal_ && event->type() == QEvent::Close && window_.isVisible())
    window_.KeepPlace();
  return QObject::eventFilter(watched, event);
}

}  // namespace ui
