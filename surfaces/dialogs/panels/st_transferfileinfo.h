#pragma once

#include <QPixmap>
#include <QSharedPointer>
#include <QString>

class QTreeWidgetItem;
class ZFileTransferProgressItem;

// One file that this host sends to another host; shared by the transfer page's lists and the
// file's progress row.
struct st_TransferFileInfo
{
    QString name;
    QPixmap thumbnail;
    QString percentText;
    qint64 progress = 0;
    qint64 speed = 0;
    QTreeWidgetItem *treeItem = nullptr;
    ZFileTransferProgressItem *progressWidget = nullptr;
    bool failed = false;
    int state = 0;
};

using TransferFileInfoPtr = QSharedPointer<st_TransferFileInfo>;
