#pragma once

#include <QSet>

#include <QMap>
#include <QString>
#include <QStringList>
#include <tuple>
#include <utility>

#include "surfaces/dialogs/panels/st_transferfileinfo.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/core/zmessages.h"

class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The files this host sends to other hosts: one row per host and under it one progress row per
// file. Everything shown arrives as messages that the file-transfer channels post. Main thread.
class ZV_EXPORT ZFileTransferPage : public ZDialogContentBase
{
    Q_OBJECT

public:
    // Message payloads of the transfer channels, as the catalogue declares them.
    // 2522: (host, files to send).
    using FilesAdded = zmsg::Payload<ZMsg::TransferFiles>;
    // 2524: (host, file, succeeded, error code 0 failed, 1 no space, 2 target not made, 3 timed out).
    using FileFinished = zmsg::Payload<ZMsg::TransferFileDone>;
    // 2525: the host.
    using HostFinished = zmsg::Payload<ZMsg::TransferHostDone>;
    // 2526: (host, file, progress 0..100, speed).
    using FileProgress = zmsg::Payload<ZMsg::TransferProgress>;

    // Mode 8 offers a retry on failed hosts; mode 22 never does.
    explicit ZFileTransferPage(int mode, QWidget *parent = nullptr);
    ~ZFileTransferPage() override;

    int mode() const { return m_mode; }
    // The text of a transfer state 0..6; empty for another code.
    static QString transferStateText(int state);
    QTreeWidget *tree() const { return m_tree; }

    // The file's row under the host row (an existing one unchanged); null without a host row.
    QTreeWidgetItem *addChildItem(const TransferFileInfoPtr &info, QTreeWidgetItem *hostRow);
    // Stores progress and speed of the host's file and repaints its row; unknown ones change nothing.
    void updateProgressValue(const QString &host, const QString &file, qint64 progress, qint64 speed);

    // What the rows show, for the dialog and its tests: null, or the host's file record.
    TransferFileInfoPtr fileInfo(const QString &host, const QString &file) const;
    // The state shown on the host's row; -1 without one.
    int hostState(const QString &host) const;
    // The host's row menu, popped up at the point: while its transfers run, "暂停传输" holds the
    // file being sent to it and "继续传输" goes on with it (through the network manager).
    QMenu *showHostMenu(const QString &host, const QPoint &globalPos);
    bool isHostPaused(const QString &host) const { return m_pausedHosts.contains(host); }

signals:
    // Each time a host's transfers all completed.
    void transferCompleteSignal();

public slots:
    // Mode 8, a failed host's retry: aborts its transfers, sends the project again (11002), asks
    // whether the peer has it open (10007, 120 s) and which files it lacks (10009, 10 s), then
    // sends them; a peer that does not confirm in time gets "同步工程超时，请重试".
    void onBtnRetryClicked();

protected:
    void customEvent(QEvent *event) override;

private:
    void clear();
    void addFiles(const QString &host, const QStringList &files);
    QTreeWidgetItem *findHostRow(const QString &host) const;
    QTreeWidgetItem *findOrCreateHostRow(const QString &host);
    QTreeWidgetItem *findFileRow(const QString &file, QTreeWidgetItem *hostRow) const;
    void fileFinished(const QString &host, const QString &file, bool succeeded, int error);
    void setFileState(const QString &host, const QString &file, int state);
    void hostFinished(const QString &host);
    void setHostState(const QString &host, int state);
    void retryHost(const QString &host);

    int m_mode = 22;
    QTreeWidget *m_tree = nullptr;
    QMap<QString, QList<TransferFileInfoPtr>> m_rowsByHost;
    QMap<QString, QMap<st_TransferFileInfo *, int>> m_statesByHost;
    QMap<QString, int> m_hostStates;
    QSet<QString> m_pausedHosts;
};
