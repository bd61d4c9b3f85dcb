// The menu bar's menus, made once and in their order when the window's members are made, before
// the features that fill them; each feature adds its items to the menu it is given. The menu bar
// owns them.
//
// Threads: main thread only.
#pragma once

#include <QMenu>
#include <QMenuBar>

namespace ui {

struct WindowMenus {
  explicit WindowMenus(QMenuBar& Bar);

  QMenu* Port = nullptr;        // 端口
  QMenu* View = nullptr;        // 显示
  QMenu* Send = nullptr;        // 发送
  QMenu* Line = nullptr;        // 线路
  QMenu* Capture = nullptr;     // 记录
  QMenu* Automation = nullptr;  // 自动
  QMenu* Help = nullptr;        // 帮助
};

}  // namespace ui
