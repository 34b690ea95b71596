#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// A participant of a prize draw: the picture and the name shown with it.
struct LotteryPerson
{
    QImage picture;
    QString displayName;
    // The size the picture file declares (the picture itself is kept at most 1920 × 1080).
    QSize fileSize;
};
