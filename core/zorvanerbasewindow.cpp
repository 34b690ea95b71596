#include "zorvanerbasewindow.h"

ZorvanerBaseWindow::ZorvanerBaseWindow(QWidget *parent)
    : QMainWindow(parent, Qt::WindowFlags())
{
}

ZorvanerBaseWindow::~ZorvanerBaseWindow() = default;
