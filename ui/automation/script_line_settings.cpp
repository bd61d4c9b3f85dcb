// Threads: see script_line_settings.h.
#include "ui/automation/script_line_settings.h"

#include <utility>

namespace ui {

ScriptLineSettings::ScriptLineSettings(serial::TComm& Comm, ScriptLineBoxes Boxes,
                                       std::function<void()> Shown)
    : comm_(Comm), boxes_(Boxes), shown_(std::move(Shown)) {}

ScriptLine ScriptLineSettings::Read() const {
  return {comm_.BaudRate(), comm_.ByteSize(), comm_.Parity(), comm_.StopBits()};
}

std::string ScriptLineSettings::Apply(const ScriptLineChange& Change) {
  // Each part the component takes is applied to an open port at once, and shown as a pick.
  if (Change.baudRate) {
    comm_.SetBaudRate(*Change.baudRate);
    ShowBaudRate(*Change.baudRate);
  }
  if (Change.dataBits) {
    comm_.SetByteSize(*Change.dataBits);
    boxes_.DataBits.setCurrentIndex(int(*Change.dataBits));
  }
  if (Change.parity) {
    comm_.SetParity(*Change.parity);
    boxes_.Parity.setCurrentIndex(int(*Change.parity));
  }
  if (Change.stopBits) {
    comm_.SetStopBits(*Change.stopBits);
    boxes_.StopBits.setCurrentIndex(int(*Change.stopBits));
  }
  if (shown_) shown_();
  if (!comm_.PortOpen()) return {};
  const serial::TLineSettingsRefusal& refusal = comm_.LineSettingsRefusal();
  if (refusal.Setting == serial::TLineSetting::None) return {};
  return "the device refused the line settings: " + refusal.Reason.Message();
}

void ScriptLineSettings::ShowBaudRate(std::uint32_t Rate) {
  QComboBox& box = boxes_.BaudRate;
  const QString text = QString::number(Rate);
  // Item 0 asks for a rate of the user's own: a listed rate is picked from the rest.
  const int listed = box.findText(text);
  if (listed > 0) {
    // As a pick of a listed rate does, it ends a rate typed in the box.
    if (box.isEditable()) box.setEditable(false);
    box.setCurrentIndex(listed);
    return;
  }
  // Another rate shows as if typed.
  if (!box.isEditable()) box.setEditable(true);
  box.setEditText(text);
}

}  // namespace ui
