#pragma once

#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>

#include "drivers/devices/st_commoncmdlet.h"

namespace CentralControl {

// The record of a common module: its name, command tree and the clients' layout hints.
struct ZV_EXPORT st_CommonModuleStru
{
    virtual ~st_CommonModuleStru() = default;

    QString name;
    CmdLetPtr rootNode{new st_CommonCmdLet};
    // Buttons per row (orientation 1) or per column (orientation 2) in the clients
    int lineMaxNum = 4;
    // 1 horizontal, 2 vertical
    int orientation = 1;
    bool visible = true;
    QString guid;
};

// Which audio input carries a signal source and which audio output serves a window; pairs of
// IDs in the order of entry.
struct ZV_EXPORT st_AudioMatrixInfoStru
{
    QList<QPair<QString, QString>> signalSourceAudioInputMap;
    QList<QPair<QString, QString>> windowAudioOutputMap;
};

// The record of a splicer module: a common record with the splicer's connection and audio matrix.
struct ZV_EXPORT st_SplicerModuleStru : st_CommonModuleStru
{
    // Indexes into the editor's vendor and model lists
    int company = 0;
    int deviceType = 0;
    int connectionType = 1;
    QString address;
    int port = 56000;
    QString com = QStringLiteral("COM1");
    int baudRate = 115200;
    QSharedPointer<st_AudioMatrixInfoStru> audioMatrixInfo{new st_AudioMatrixInfoStru};
};

} // namespace CentralControl
