#pragma once

#include <QPointF>
#include <QSize>
#include <QString>
#include <QVector>

// The cover effect's mask of a program file: the kind (0 to 9 built-in shapes, 10 polygon,
// 11 picture file, 12 none, 13 transparent), the reference frame of the polygon's points, the
// points, the reverse switch and the picture file.
struct st_CoverMaskStru
{
    int kind = 1;
    QSize size = QSize(-1, -1);
    QVector<QPointF> points;
    bool reversed = false;
    QString path;

    bool operator==(const st_CoverMaskStru &other) const
    {
        return kind == other.kind && size == other.size && points == other.points && reversed == other.reversed
               && path == other.path;
    }
};
