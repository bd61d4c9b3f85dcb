// The flow control the 线路 menu offers, with the name each is kept under between runs and the
// component's properties that make it.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <string_view>

#include "serial/comm.h"

#include "ui/kit/name_table.h"

namespace ui {

enum class FlowControl { None, RtsCts, XonXoff };
inline constexpr FlowControl kFlowControls[] = {FlowControl::None, FlowControl::RtsCts,
                                                FlowControl::XonXoff};

// "none", "rts-cts", "xon-xoff"; an unknown name is None, the stored window's own behaviour.
inline constexpr NameTable<FlowControl, 3> kFlowControlNames{{{
    {FlowControl::None, "none"},
    {FlowControl::RtsCts, "rts-cts"},
    {FlowControl::XonXoff, "xon-xoff"},
}}};
inline constexpr NameTable<FlowControl, 3> kFlowControlTexts{{{
    {FlowControl::None, QT_TRANSLATE_NOOP("Words", "无")},
    {FlowControl::RtsCts, "RTS/CTS"},
    {FlowControl::XonXoff, "XON/XOFF"},
}}};
std::string_view FlowControlName(FlowControl Flow);
// The item's text after "流控：" ("无", "RTS/CTS", "XON/XOFF"), in the window's language.
QString FlowControlText(FlowControl Flow);

// Sets the component's flow-control properties; on an open port each is applied at once.
// None is what the stored window opens with: no output flow, RTS raised, no XON/XOFF.
void ApplyFlowControl(serial::TComm& Comm, FlowControl Flow);

}  // namespace ui
