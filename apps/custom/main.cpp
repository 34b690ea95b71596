#include <QApplication>
#include <QByteArray>

#include "change.h"

int main(int argc, char **argv)
{
    // With no display the widget is built off screen
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    Change change;
    return 0;
}
