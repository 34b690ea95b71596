#include "base/core/zorvanerbasewindow.h"

namespace zorvanerbasewindow {

ZorvanerBaseWindow *&firstWindow()
{
    static ZorvanerBaseWindow *window = nullptr;
    return window;
}

} // namespace zorvanerbasewindow

ZorvanerBaseWindow::ZorvanerBaseWindow(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
    if (!zorvanerbasewindow::firstWindow())
        zorvanerbasewindow::firstWindow() = this;
}

ZorvanerBaseWindow::~ZorvanerBaseWindow()
{
    if (zorvanerbasewindow::firstWindow() == this)
        zorvanerbasewindow::firstWindow() = nullptr;
}

ZorvanerBaseWindow *ZorvanerBaseWindow::mainWindow()
{
    return zorvanerbasewindow::firstWindow();
}
