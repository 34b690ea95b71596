#pragma once

#include <QSize>

#include "kinds/bridge/zcrossprocesstransfer.h"
#include "kinds/bridge/zplayerdispacher.h"
#include "base/common/zsystemutils.h"

// The document player's transfer: DocHost started on the transfer's hidden desktop with
// ("Zorvane", server name, key); once connected it is sent Open (mode, document, argument); page
// and play reports come back as signals. Worker thread.
class ZV_EXPORT ZOfficeTransfer : public ZCrossProcessTransfer
{
    Q_OBJECT

public:
    // The desktop is lent by the office server and not owned.
    ZOfficeTransfer(int mode, const QString &path, const QString &argument, ZDesktopHandle desktop,
                    QObject *parent = nullptr);

    int mode() const { return m_mode; }
    QString documentPath() const { return m_path; }
    QString argument() const { return m_argument; }
    ZDesktopHandle desktop() const { return m_desktop; }
    // The program started: "DocHost" in the player folder.
    static QString programPath();

signals:
    void pageChanged(int page);
    void playChanged(bool play);

protected:
    // Fails at once with "未找到DocHost" when the program is missing.
    void startProcess(const QStringList &arguments) override;
    // Sends Open.
    void onConnected() override;
    // 3 PageChanged (decimal text, 0 when not a number), 7 PlayChanged (non-zero: playing).
    void onMessage(int type, QDataStream &stream) override;

private:
    const int m_mode;
    const QString m_path;
    const QString m_argument;
    const ZDesktopHandle m_desktop;
};

// An office item's handle on its document player: page and play commands queued to the
// transfer's thread; outcome, page and play reports queued back. Shared by the items of one
// document through the office server's cache.
class ZV_EXPORT ZOfficeDispacher : public ZPlayerDispacher
{
    Q_OBJECT

public:
    using ZPlayerDispacher::ZPlayerDispacher;

    // The receiver is the ZOfficeTransfer.
    void bindReceiver(Receiver *receiver) override;

    void previous();
    void next();
    void setPage(int page);
    // Start (6) when playing, Stop (7) otherwise.
    void setPlay(bool play);
    void changeSize(const QSize &size);
    void playPause();

signals:
    void pageChanged(int page);
    void playChanged(bool play);
};
