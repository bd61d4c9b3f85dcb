/*
 * Connects the plot's controls with the settings, the live store, the parser and the view. The
 * constructor builds the controls, restores and applies the kept choices, and only then connects
 * most change handlers; after that a changed choice is applied and written back at once. A pause
 * gives the view a copy of the live store, which it draws until the pause ends and the copy is
 * dropped. A timer that runs only while the window is shown drives the frames and refreshes the
 * legend when the points changed.
 */
#include "ui/plot/plot_window.h"
#include "ui/kit/words.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace ui {

namespace {

// Choices are kept under these texts, so changing one loses what was saved under it.
const QString kAxisKey = QStringLiteral("plot/axis");
const QString kLengthKey = QStringLiteral("plot/window-length");
const QString kUnitKey = QStringLiteral("plot/window-unit");
const QString kAutoscaleKey = QStringLiteral("plot/autoscale");
const QString kLowKey = QStringLiteral("plot/low");
const QString kHighKey = QStringLiteral("plot/high");
const QString kFormatKey = QStringLiteral("plot/format");
const QString kExpressionKey = QStringLiteral("plot/expression");
const QString kPlaceKey = QStringLiteral("plot/place");

void SetUp(QDoubleSpinBox& box, double low, double high, int decimals) {
  box.setRange(low, high);
  box.setDecimals(decimals);
  box.setKeyboardTracking(false);  // a value once typed, not at every digit
}

}  // namespace

PlotWindow::PlotWindow(SettingsStore& settings, PlotSeriesStore& live, PlotFeed& feed,
                       PlotWindowCalls calls, QWidget* parent)
    : QWidget(parent, Qt::Window),
      settings_(settings),
      live_(live),
      feed_(feed),
      calls_(std::move(calls)),
      legend_([this](int index, bool visible) { SetVisible(index, visible); }, &drawing_) {
  setObjectName(QStringLiteral("PlotWindow"));
  setWindowTitle(Words::tr("绘图"));
  // The order counts: RestoreChoices selects entries and sets values, which needs the lists filled
  // and the ranges widened first. A value outside a box's range would be cut to fit.
  BuildControls();
  RestoreChoices();
  view_.SetStore(&live_);
  // Only set up here; showEvent starts it.
  frames_.setInterval(kFrameMs);
  connect(&frames_, &QTimer::timeout, this, &PlotWindow::DrawFrame);
  // Every move or resize starts the wait again, so a drag of the window is written once, 300 ms
  // after it ends.
  keepPlace_.setSingleShot(true);
  keepPlace_.setInterval(300);
  connect(&keepPlace_, &QTimer::timeout, this, &PlotWindow::KeepPlace);
  // The size for a first opening; a kept place is taken only when RestorePlace is called.
  resize(820, 480);
}

void PlotWindow::BuildControls() {
  column_.setContentsMargins(6, 6, 6, 6);
  column_.addWidget(&firstRow_);
  column_.addWidget(&secondRow_);
  column_.addWidget(&drawing_, 1);
  firstRowLayout_.setContentsMargins(0, 0, 0, 0);
  secondRowLayout_.setContentsMargins(0, 0, 0, 0);

  pause_.setObjectName(QStringLiteral("PlotPause"));
  pause_.setText(Words::tr("暂停"));
  pause_.setCheckable(true);
  pause_.setToolTip(Words::tr("暂停画面，接收照常进行"));
  connect(&pause_, &QPushButton::toggled, this, &PlotWindow::SetPaused);
  clear_.setObjectName(QStringLiteral("PlotClear"));
  clear_.setText(Words::tr("清除"));
  connect(&clear_, &QPushButton::clicked, this, &PlotWindow::Clear);
  axisLabel_.setText(Words::tr("横轴"));
  axis_.setObjectName(QStringLiteral("PlotAxis"));
  axis_.addItems({Words::tr("时间"), Words::tr("行号")});
  windowLabel_.setText(Words::tr("窗口"));
  windowLength_.setObjectName(QStringLiteral("PlotWindowLength"));
  // The upper bound is the default point cap of a series: with one value per line, a window of
  // 100,000 lines just fills the ring.
  SetUp(windowLength_, 1, static_cast<double>(PlotSeriesStore::kMaxPoints), 0);
  windowUnit_.setObjectName(QStringLiteral("PlotWindowUnit"));
  windowUnit_.addItems({Words::tr("秒"), Words::tr("行")});
  exportCsv_.setObjectName(QStringLiteral("PlotExportCsv"));
  exportCsv_.setText(Words::tr("导出 CSV…"));
  connect(&exportCsv_, &QPushButton::clicked, this, &PlotWindow::ExportCsv);
  exportPng_.setObjectName(QStringLiteral("PlotExportPng"));
  exportPng_.setText(Words::tr("导出 PNG…"));
  connect(&exportPng_, &QPushButton::clicked, this, &PlotWindow::ExportPng);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           &pause_, &clear_, &axisLabel_, &axis_, &windowLabel_, &windowLength_, &windowUnit_})
    firstRowLayout_.addWidget(widget);
  // The stretch pushes the two export buttons to the right end of the row.
  firstRowLayout_.addStretch(1);
  firstRowLayout_.addWidget(&exportCsv_);
  firstRowLayout_.addWidget(&exportPng_);

  autoscale_.setObjectName(QStringLiteral("PlotAutoscale"));
  autoscale_.setText(Words::tr("自动缩放"));
  lowLabel_.setText(Words::tr("下限"));
  low_.setObjectName(QStringLiteral("PlotLow"));
  SetUp(low_, -1e12, 1e12, 3);
  highLabel_.setText(Words::tr("上限"));
  high_.setObjectName(QStringLiteral("PlotHigh"));
  SetUp(high_, -1e12, 1e12, 3);
  formatLabel_.setText(Words::tr("格式"));
  format_.setObjectName(QStringLiteral("PlotFormat"));
  format_.addItems({Words::tr("分隔符"), Words::tr("正则表达式")});
  format_.setToolTip(
      Words::tr("分隔符：数值以空格、逗号、分号或制表符分开，name:value 或 name=value 命名曲线"));
  expression_.setObjectName(QStringLiteral("PlotExpression"));
  expression_.setPlaceholderText(Words::tr("每个捕获组一条曲线，如 T=(\\S+) H=(\\S+)"));
  for (QWidget* widget : std::initializer_list<QWidget*>{
           &autoscale_, &lowLabel_, &low_, &highLabel_, &high_, &formatLabel_, &format_})
    secondRowLayout_.addWidget(widget);
  secondRowLayout_.addWidget(&expression_, 1);

  drawingLayout_.setContentsMargins(0, 0, 0, 0);
  drawingLayout_.setSpacing(2);
  view_.setObjectName(QStringLiteral("PlotView"));
  drawingLayout_.addWidget(&view_, 1);
  drawingLayout_.addWidget(&legend_);
  // View and legend share this widget because the PNG is a grab of it. Its own base background
  // puts the legend on the same colour as the plot.
  drawing_.setAutoFillBackground(true);
  drawing_.setBackgroundRole(QPalette::Base);

  // Checking the button runs SetPaused, which makes the copy. The view has already stopped
  // following, so the Hold in there leaves the dragged range alone.
  connect(&view_, &PlotView::Panned, this, [this] { pause_.setChecked(true); });
  connect(&view_, &PlotView::LimitsChanged, this, [this](double low, double high) {
    // Unblocked, setting low_ would run ApplyLimits while the autoscale box is still checked and
    // high_ still old, switching autoscale back on in the view.
    const QSignalBlocker blockLow(low_);
    const QSignalBlocker blockHigh(high_);
    low_.setValue(low);
    high_.setValue(high);
    {
      const QSignalBlocker blockAutoscale(autoscale_);
      autoscale_.setChecked(false);
    }
    // With the signals blocked no handler has run, so applying and saving are done by hand.
    ApplyLimits();
    KeepChoices();
  });
}

void PlotWindow::RestoreChoices() {
  // Whatever is not "line", a missing setting included, means time; the unit and format below fall
  // back to their first entry the same way.
  axis_.setCurrentIndex(settings_.Value(kAxisKey).toString() == QLatin1String("line") ? 1 : 0);
  view_.SetAxis(axis_.currentIndex() == 1 ? PlotAxis::Line : PlotAxis::Time);
  windowUnit_.setCurrentIndex(settings_.Value(kUnitKey).toString() == QLatin1String("lines") ? 1
                                                                                             : 0);
  windowLength_.setValue(settings_.Value(kLengthKey, 10.0).toDouble());
  autoscale_.setChecked(settings_.Value(kAutoscaleKey, true).toBool());
  low_.setValue(settings_.Value(kLowKey, -1.0).toDouble());
  high_.setValue(settings_.Value(kHighKey, 1.0).toDouble());
  format_.setCurrentIndex(
      settings_.Value(kFormatKey).toString() == QLatin1String("expression") ? 1 : 0);
  expression_.setText(settings_.Value(kExpressionKey).toString());
  // The setters above reached no handler, as these are connected further down, so the restored
  // values are applied here.
  ApplyWindowSpan();
  ApplyLimits();
  ApplyFormat();

  // What the user changes is kept at once; what was restored is not written again.
  connect(&axis_, &QComboBox::currentIndexChanged, this, [this](int index) {
    view_.SetAxis(index == 1 ? PlotAxis::Line : PlotAxis::Time);
    KeepChoices();
  });
  const auto span = [this] {
    ApplyWindowSpan();
    KeepChoices();
  };
  connect(&windowLength_, &QDoubleSpinBox::valueChanged, this, span);
  connect(&windowUnit_, &QComboBox::currentIndexChanged, this, span);
  const auto limits = [this] {
    ApplyLimits();
    KeepChoices();
  };
  connect(&autoscale_, &QCheckBox::toggled, this, limits);
  connect(&low_, &QDoubleSpinBox::valueChanged, this, limits);
  connect(&high_, &QDoubleSpinBox::valueChanged, this, limits);
  const auto format = [this] {
    ApplyFormat();
    KeepChoices();
  };
  connect(&format_, &QComboBox::currentIndexChanged, this, format);
  // Taken when editing ends, not at every key, so a half-typed expression does not replace the
  // parser.
  connect(&expression_, &QLineEdit::editingFinished, this, format);
}

// Writes the whole set whichever control changed. The words stored for axis, unit and format are
// the ones RestoreChoices compares with, so both methods have to change together.
void PlotWindow::KeepChoices() {
  settings_.SetValue(kAxisKey,
                     axis_.currentIndex() == 1 ? QStringLiteral("line") : QStringLiteral("time"));
  settings_.SetValue(kLengthKey, windowLength_.value());
  settings_.SetValue(kUnitKey, windowUnit_.currentIndex() == 1 ? QStringLiteral("lines")
                                                               : QStringLiteral("seconds"));
  settings_.SetValue(kAutoscaleKey, autoscale_.isChecked());
  settings_.SetValue(kLowKey, low_.value());
  settings_.SetValue(kHighKey, high_.value());
  settings_.SetValue(kFormatKey, format_.currentIndex() == 1 ? QStringLiteral("expression")
                                                             : QStringLiteral("columns"));
  settings_.SetValue(kExpressionKey, expression_.text());
  settings_.Sync();
}

void PlotWindow::ApplyWindowSpan() {
  const bool lines = windowUnit_.currentIndex() == 1;
  // Reaches the live store only; a paused copy keeps the span it was made with until the pause
  // ends. Shortening the window drops points at once, and lengthening it again does not bring them
  // back.
  live_.SetWindow(
      {lines ? PlotWindowSpan::Unit::Lines : PlotWindowSpan::Unit::Seconds, windowLength_.value()});
}

void PlotWindow::ApplyLimits() {
  const bool autoscale = autoscale_.isChecked();
  low_.setEnabled(!autoscale);
  high_.setEnabled(!autoscale);
  view_.SetAutoscale(autoscale);
  // The view ignores a pair whose low is not below its high and keeps its earlier limits.
  view_.SetLimits(low_.value(), high_.value());
}

void PlotWindow::ApplyFormat() {
  const bool expression = format_.currentIndex() == 1;
  expression_.setEnabled(expression);
  PlotLineParser parser = expression ? PlotLineParser(expression_.text()) : PlotLineParser();
  // An expression that is not valid reads nothing; the box says why.
  expression_.setStyleSheet(parser.Valid() ? QString() : QStringLiteral("color: red"));
  expression_.setToolTip(parser.Valid() ? QString() : parser.Error());
  // Comes last, because the checks above still need the parser that is moved away here.
  feed_.SetParser(std::move(parser));
}

void PlotWindow::SetPaused(bool paused) {
  if (paused == Paused()) return;
  {
    // toggled is connected to this very method, so setting the button from code must not call it
    // again.
    const QSignalBlocker block(pause_);
    pause_.setChecked(paused);
  }
  pause_.setText(paused ? Words::tr("继续") : Words::tr("暂停"));
  if (paused) {
    // Copies every series with its points, so a pause costs about as much memory again as the live
    // store holds.
    frozen_ = std::make_unique<PlotSeriesStore>(live_);
    // The copy is set before Hold, so the held range is worked out from points that no longer
    // move.
    view_.SetStore(frozen_.get());
    view_.Hold();
  } else {
    // The view does not own its store, so it has to let go of the copy before the copy is
    // destroyed. Follow comes after the switch, to compare the held span with the live window.
    view_.SetStore(&live_);
    frozen_.reset();
    view_.Follow();
  }
  legend_.ShowSeries(Shown());
}

void PlotWindow::SetVisible(int index, bool visible) {
  // Sets both stores, so the choice outlasts the pause. The copy is null when not paused, and it
  // may lack a series that began after it was made; both are skipped.
  for (PlotSeriesStore* store : {&live_, frozen_.get()})
    if (store && index < static_cast<int>(store->Series().size()))
      store->Series()[static_cast<std::size_t>(index)].visible = visible;
  legend_.ShowSeries(Shown());
  // Visibility does not raise the generation, so Frame alone would not notice the change.
  view_.update();
}

void PlotWindow::Clear() {
  live_.Clear();
  // The copy goes too, or a paused view would keep its curves after clearing.
  if (frozen_) frozen_->Clear();
  legend_.ShowSeries(Shown());
  view_.update();
}

void PlotWindow::DrawFrame() {
  view_.Frame();
  // The legend keeps its own last generation, apart from the view's, and is left alone while the
  // points stand still.
  if (Shown().Generation() == legendGeneration_) return;
  legendGeneration_ = Shown().Generation();
  legend_.ShowSeries(Shown());
}

void PlotWindow::ExportCsv() {
  const QString suggested =
      QStringLiteral("Plot%1.csv")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")));
  const std::optional<QString> name =
      calls_.SaveDialog(this, Words::tr("导出 CSV"), suggested, Words::tr("CSV 文件 (*.csv)"));
  // No name means the dialog was given up, and no file is touched.
  if (!name) return;
  QFile file(*name);
  const QByteArray csv = PlotCsv(Shown(), view_.Axis());
  // The flush is part of the test: the file buffers its writes, so a full disk may show only then.
  // A write that stored fewer bytes than asked counts as failed too.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(csv) != csv.size() ||
      !file.flush()) {
    if (calls_.Warn) calls_.Warn(Words::tr("无法写入文件 %1：%2").arg(*name, file.errorString()));
  }
}

void PlotWindow::ExportPng() {
  const QString suggested =
      QStringLiteral("Plot%1.png")
          .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmmss")));
  const std::optional<QString> name =
      calls_.SaveDialog(this, Words::tr("导出 PNG"), suggested, Words::tr("PNG 图片 (*.png)"));
  if (!name) return;
  QFile file(*name);
  // grab paints the widget afresh, so the picture has its present size. The format is named
  // because a device offers no file suffix to choose it by.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      !drawing_.grab().save(&file, "PNG") || !file.flush()) {
    if (calls_.Warn) calls_.Warn(Words::tr("无法写入文件 %1：%2").arg(*name, file.errorString()));
  }
}

void PlotWindow::KeepPlace() {
  const QRect place = geometry();
  // Stored as x, y, width, height, for example "100,80,820,480", the order RestorePlace reads.
  settings_.SetValue(kPlaceKey, QStringLiteral("%1,%2,%3,%4")
                                    .arg(place.x())
                                    .arg(place.y())
                                    .arg(place.width())
                                    .arg(place.height()));
  settings_.Sync();
}

void PlotWindow::RestorePlace() {
  const QStringList parts = settings_.Value(kPlaceKey).toString().split(QLatin1Char(','));
  // A missing setting does not split into four parts and leaves the window as it is.
  if (parts.size() != 4) return;
  const QRect place(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
  // Text that is not a number reads as 0, so a damaged size is refused here as well.
  if (place.width() < 100 || place.height() < 100) return;
  // A place on a screen that is no longer there is not taken.
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen->availableGeometry().intersects(place)) {
      setGeometry(place);
      return;
    }
  // No screen touches the old place, so only the size is kept and the position is left as it was.
  resize(place.size());
}

void PlotWindow::closeEvent(QCloseEvent* event) {
  // Written at once, since a move made less than 300 ms ago may still be waiting for its timer.
  KeepPlace();
  QWidget::closeEvent(event);
  emit Closed();
}

void PlotWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // No frames are drawn for a hidden window; hideEvent stops the timer again.
  frames_.start();
}

void PlotWindow::hideEvent(QHideEvent* event) {
  frames_.stop();
  QWidget::hideEvent(event);
}

void PlotWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Moves before the window is shown, such as those from RestorePlace, are not the user's and are
  // not written back. The same test guards resizing.
  if (isVisible()) keepPlace_.start();
}

void PlotWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) keepPlace_.start();
}

}  // namespace ui
