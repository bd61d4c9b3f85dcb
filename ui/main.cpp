// The program's entry: one application, one window, the event loop until the window closes.
#include <QApplication>

#include "ui/frm_main.h"
#include "ui/pictures.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  application.setWindowIcon(ui::ProgramIcon());
  ui::TFrmMain FrmMain;
  FrmMain.show();
  return application.exec();
}
