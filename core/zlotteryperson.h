#pragma once

#include <QImage>
#include <QString>

// A participant of a prize draw: the picture and the name shown with it.
struct LotteryPerson
{
    QImage picture;
    QString displayName;
};
