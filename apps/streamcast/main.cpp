#include <QApplication>

#include "streamcast.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Hidden in the tray, the window is still the program's: ending the loop is the window's close
    QApplication::setQuitOnLastWindowClosed(true);
    int status = 0;
    {
        Streamcast window;
        window.show();
        status = app.exec();
    }
    return status;
}
