#include "change.h"

#include <QCoreApplication>
#include <unistd.h>

void Change::buildForm(QWidget *widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("ChangeClass"));
    widget->resize(600, 400);
    widget->setWindowTitle(QCoreApplication::translate("ChangeClass", "Change"));
    widget->setWindowFlags(Qt::Tool | Qt::BypassWindowManagerHint);
    widget->move(-99999, -99999);
}

Change::Change(QWidget *parent) : QWidget(parent, Qt::WindowFlags())
{
    buildForm(this);
    // No destructor, handler or clean-up runs: the process ends here
    _exit(0);
}
