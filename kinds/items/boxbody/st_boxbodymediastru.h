#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

#include "model/media/st_mediainfostru.h"

// The LED cabinet picture: a test and identification picture of an LED wall made of cabinets.
struct ZV_EXPORT st_BoxBodyMediaStru : public st_MediaInfoStru
{
    int boxWidth = 1920;
    int boxHeight = 1080;
    int boxRow = 8;
    int boxCol = 8;
    int fillMode = 0;
    int serialMode = 0;
    bool enInnerLine = true;
    int innerWidth = 1;
    QColor innerColor = Qt::white;
    bool enOuterLine = true;
    int outerWidth = 2;
    QColor outerColor = Qt::white;
    bool enDiagonal = true;
    int diagonalWidth = 2;
    QColor diagonalColor = QColor(QStringLiteral("#4bffa8"));
    bool enRing = true;
    int ringRadius = 342;
    int ringWidth = 4;
    QColor ringColor = QColor(QStringLiteral("#e6e63e"));
    bool enSerial = true;
    int serialFontSize = 54;
    QColor serialColor = QColor(QStringLiteral("#ffeff8"));
    bool enResolution = true;
    int resoFontSize = 43;
    QColor resoColor = QColor(QStringLiteral("#4bffa8"));
    bool enBodyNum = true;
    int numFontSize = 43;
    QColor numColor = QColor(QStringLiteral("#4bffa8"));
    QColor oddColor = QColor(QStringLiteral("#4631a1"));
    QColor evenColor = QColor(QStringLiteral("#ff7fca"));
    QBrush brush;
    QString colorBar = QStringLiteral("#ff5d79,#0fafef");

    st_BoxBodyMediaStru();

    void pack(ZDataPack &pack) const override;
    void unpack(const ZDataPack &pack) override;
};
