#pragma once

#include <QPointF>
#include <QSize>
#include <QString>
#include <QVector>

// The cover mask of a program file: a polygon (10), a picture (11) or none (12).
struct st_MaskInfoStru
{
    int kind = 1;
    QSize size;
    QVector<QPointF> points;
    bool enabled = false;
    QString picturePath;
};
