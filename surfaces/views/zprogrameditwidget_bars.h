#pragma once

#include <QCoreApplication>
#include <QString>

#include "surfaces/views/zprogrameditwidget.h"

class QPushButton;

// Builds the area's form: the head bar, the stacked render area with its black-out page and the
// foot bar, and wires their controls to the area.
class ZProgramEditBars
{
    Q_DECLARE_TR_FUNCTIONS(ZProgramEditWidget)

public:
    explicit ZProgramEditBars(ZProgramEditWidget *widget) : m_w(widget) {}

    void build();
    void setup();
    // The pictures are four-frame strips; the icon shows one frame at most the button's size.
    static void setPicture(QPushButton *button, const QString &normal, const QString &checked = QString());

private:
    ZProgramEditWidget *m_w;
};
