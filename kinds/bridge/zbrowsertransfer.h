#pragma once

#include <QImage>

#include "model/media/browserparams.h"
#include "kinds/bridge/zcrossprocesstransfer.h"
#include "kinds/bridge/zplayerdispacher.h"

// The page player's transfer: PageHost started detached with (server name, key); once it has
// named itself with the key it is sent its settings record (PageRecord); its page loads and
// finished settings come back as signals. Worker thread.
class ZV_EXPORT ZBrowserTransfer : public ZCrossProcessTransfer
{
    Q_OBJECT

public:
    explicit ZBrowserTransfer(const BrowserParams &params, QObject *parent = nullptr);

    // The program started: "PageHost" in the player folder.
    static QString programPath();

signals:
    void loadFinished(QString title, QImage image, QString url);
    void settingDone(BrowserParams param);

protected:
    // Fails at once with "启动转换器失败" when the program cannot be started.
    void startProcess(const QStringList &arguments) override;
    // 4 LoadFinished (title, picture, address), 6 SettingDone (record); others ignored.
    void onMessage(int type, QDataStream &stream) override;
    // Sends the settings record; a record past MaxRecordBytes fails the transfer.
    void onConnected() override;

private:
    BrowserParams m_params;
};

// A web page item's handle on its page player: commands are queued to the transfer's thread and
// written only while the player is connected; the transfer's signals arrive queued on the
// dispatcher's thread.
class ZV_EXPORT ZBrowserDispacher : public ZPlayerDispacher
{
    Q_OBJECT

public:
    // Registers BrowserParams for the queued signals.
    explicit ZBrowserDispacher(QObject *parent = nullptr);

    // The receiver is the ZBrowserTransfer.
    void bindReceiver(Receiver *receiver) override;

    void setMute(bool muted);
    void changeUrl(const QString &url);
    void wholeImage();
    // The record is copied now.
    void updateParams(const BrowserParams &params);
    void enterSetting();

signals:
    void loadFinished(QString title, QImage image, QString url);
    void settingDone(BrowserParams param);
};
