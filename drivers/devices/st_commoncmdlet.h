#pragma once

#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QWeakPointer>

#include "base/core/zglobal.h"

namespace CentralControl {

struct st_CommonCmdLet;
using CmdLetPtr = QSharedPointer<st_CommonCmdLet>;

// One node of a central-control command tree: the root (holds groups), a group (holds packages),
// a package (holds commands and delay entries) or a command. Shared, never copied; the parent
// link is weak, so the tree goes from the root down with its last holder. Main thread.
struct ZV_EXPORT st_CommonCmdLet
{
    QString name;
    // 0 root, group or package; 1 command or delay entry
    int nodeType = 1;
    // Hexadecimal digits or plain text
    QString commandText;
    QString address;
    int port = 56000;
    QString com = QStringLiteral("COM1");
    int baudRate = 115200;
    // Milliseconds: the wait of a delay entry, passed on to the clients
    int delayTime = 0;
    // 0 serial port, 1 UDP, 2 TCP
    int connectionType = 1;
    // 0 hexadecimal bytes, 1 text, 3 delay entry
    int commandSendType = 0;
    QString guid;
    QWeakPointer<st_CommonCmdLet> parent;
    QList<CmdLetPtr> children;

    bool isGroup() const { return nodeType == 0; }
    bool isDelay() const { return nodeType == 1 && commandSendType == 3; }
    // A group whose parent has a parent (groups hang under the root).
    bool isPackage() const;
    // A group directly under the root.
    bool isTopGroup() const;
    // Position among the parent's children; -1 without a parent.
    int row() const;
};

// A new node with the defaults, the name and type, a fresh GUID and the parent link; with a parent
// it is inserted among the parent's children at row (-1 or a row past the end appends).
ZV_EXPORT CmdLetPtr createCmdLet(const QString &name, int nodeType, const CmdLetPtr &parent = CmdLetPtr(),
                                 int row = -1);

} // namespace CentralControl

Q_DECLARE_METATYPE(CentralControl::CmdLetPtr)
