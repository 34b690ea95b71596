#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <atomic>

#include "base/core/zinstance.h"
#include "base/core/zmessageids.h"

class ZHttpRequest;
class ZHttpDownloader;
class ZUpdateCheckThread;

// The online update: asks the update service whether a newer version exists, tells the user,
// and on consent downloads the installer into a new private folder (0700) under the user's cache.
// A downloaded installer is never run here: the user is told where it is, and that it is
// unverified when its address was not https.
class ZV_EXPORT ZUpdateManager : public QObject, public Instance<ZUpdateManager>
{
    Q_OBJECT
    friend class Instance<ZUpdateManager>;

public:
    // A manager for the given service address and check time-out (the application uses instance()).
    ZUpdateManager(const QString &serviceUrl, int checkTimeoutMs, QObject *parent = nullptr);
    ~ZUpdateManager() override;

    enum State { Failed = 0, Running = 1 };

    static QString applicationId() { return QStringLiteral("ZorvaneVox"); }
    static QString applicationVersion() { return QStringLiteral("4.8.0.19560"); }
    // Setting that holds the service address, and the address used when it is not set.
    static QString serviceUrlKey() { return QStringLiteral("UpdateServer"); }
    static QString defaultServiceUrl() { return QStringLiteral("https://update.zorvane.com"); }

    // Main thread: runs one check, waiting at most the time-out.
    void checkForUpdate();
    // Messages this manager handles: 2201 starts the download, 2203 stops it.
    void handleMessage(int msgId);
    void startDownload();
    void stopDownload();
    // Worker thread: one download of the stored "url".
    void download();

    // (state, percentage), polled by the progress dialog.
    QPair<int, int> progress() const { return qMakePair(state.load(), percentage.load()); }
    bool isDownloading() const;
    QString installerPath() const { return m_installerPath; }
    QString serviceUrl() const { return m_serviceUrl; }
    void setServiceUrl(const QString &url) { m_serviceUrl = url; }
    void setCheckTimeout(int ms) { m_checkTimeoutMs = ms; }

    // The last reply's members
    int replyCode() const { return code; }
    QString replyMessage() const { return message; }
    QString replyAppId() const { return appid; }
    QString replyAppName() const { return appname; }
    QString replyVersion() const { return version; }
    QString replyDescription() const { return description; }
    QString replyUrl() const { return url; }
    bool replyMust() const { return must; }
    QStringList replyFeatures() const { return features; }

public slots:
    void slotRevRequestJsonObject(const QJsonObject &reply);
    void slotNoNeedUpdate();
    void slotError(int kind);
    void onDownloadFinished(int httpStatus);
    void onDownloadProgress(qint64 received, qint64 total);
    void onDownloadError();

protected:
    // Messages 2201 and 2203 from the message engine
    void customEvent(QEvent *event) override;

private:
    ZUpdateManager();
    void readReply(const QJsonObject &reply);
    void endDownload();

    int code = 0;
    QString message;
    QString appid;
    QString appname;
    QString version;
    QString description;
    QString url;
    bool must = false;
    QStringList features;

    ZHttpRequest *m_request = nullptr;
    ZUpdateCheckThread *m_worker = nullptr;
    // The running download's downloader, made and destroyed on the worker thread
    ZHttpDownloader *m_downloader = nullptr;
    QMutex m_downloaderMutex;
    QString m_installerPath;
    bool m_unverified = false;
    std::atomic<int> percentage{0};
    std::atomic<int> state{Failed};
    QString m_serviceUrl;
    int m_checkTimeoutMs = 3000;
};
