#include "zdmxkeyeditwidget.h"

ZDmxKeyEditWidget::ZDmxKeyEditWidget(QWidget *parent)
    : ZExternalKeyEditBase(QStringLiteral("DMX"), parent)
{
    setObjectName(QStringLiteral("ZDmxKeyEditWidget"));
}
