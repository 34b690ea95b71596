#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

#include "model/media/st_mediainfostru.h"
#include "model/media/zrecordfields.h"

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

    // The own keys, in their order after the base keys; a missing one gives a new record's value
    static constexpr auto fields()
    {
        using R = st_BoxBodyMediaStru;
        using namespace ZRecordFields;
        return list(orNew(field("boxWidth", &R::boxWidth)), orNew(field("boxHeight", &R::boxHeight)),
                    orNew(field("boxRow", &R::boxRow)), orNew(field("boxCol", &R::boxCol)),
                    orNew(field("fillMode", &R::fillMode)), orNew(field("serialMode", &R::serialMode)),
                    orNew(field("enInnerLine", &R::enInnerLine)), orNew(field("innerWidth", &R::innerWidth)),
                    orNew(packColor("innerColor", &R::innerColor)), orNew(field("enOuterLine", &R::enOuterLine)),
                    orNew(field("outerWidth", &R::outerWidth)), orNew(packColor("outerColor", &R::outerColor)),
                    orNew(field("enDiagonal", &R::enDiagonal)), orNew(field("diagonalWidth", &R::diagonalWidth)),
                    orNew(packColor("diagonalColor", &R::diagonalColor)), orNew(field("enRing", &R::enRing)),
                    orNew(field("ringRadius", &R::ringRadius)), orNew(field("ringWidth", &R::ringWidth)),
                    orNew(packColor("ringColor", &R::ringColor)), orNew(field("enSerial", &R::enSerial)),
                    orNew(field("serialFontSize", &R::serialFontSize)),
                    orNew(packColor("serialColor", &R::serialColor)),
                    orNew(field("enResolution", &R::enResolution)), orNew(field("resoFontSize", &R::resoFontSize)),
                    orNew(packColor("resoColor", &R::resoColor)), orNew(field("enBodyNum", &R::enBodyNum)),
                    orNew(field("numFontSize", &R::numFontSize)), orNew(ZRecordFields::brush("brush", &R::brush)),
                    orNew(field("colorBar", &R::colorBar)), orNew(packColor("numColor", &R::numColor)),
                    orNew(packColor("oddColor", &R::oddColor)), orNew(packColor("evenColor", &R::evenColor)));
    }

    // The base keys, then the own keys
    void pack(ZDataPack &pack) const override;
    void unpack(const ZDataPack &pack) override;
};
