#include "zmidikeyeditwidget.h"

ZMidiKeyEditWidget::ZMidiKeyEditWidget(QWidget *parent)
    : ZExternalKeyEditBase(QStringLiteral("MIDI"), parent)
{
    setObjectName(QStringLiteral("ZMidiKeyEditWidget"));
}
