#pragma once

#include <QColor>
#include <QString>

#include "zglobal.h"

// Settings of a count-down or count-up clock.
struct ZV_EXPORT st_CountDownMediaStru
{
    qint64 _timingLength = 60; // seconds
    bool _bCountDown = true;
    bool _bRelative = true;
    // Display settings.
    QString _fontFamily = QStringLiteral("Arial");
    int _fontSize = 72;
    QColor _textColor = Qt::white;
    QColor _backColor = Qt::transparent;
    QString _format = QStringLiteral("hh:mm:ss");
};
