#include "zosckeyeditwidget.h"

ZOscKeyEditWidget::ZOscKeyEditWidget(QWidget *parent)
    : ZExternalKeyEditBase(QStringLiteral("OSC"), parent)
{
    setObjectName(QStringLiteral("ZOscKeyEditWidget"));
}
