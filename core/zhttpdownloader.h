#pragma once

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include "zglobal.h"

class QNetworkAccessManager;

// Downloads one file into "<name>_tmp" and renames it to <name> when the server answered 200.
// Lives on the thread that runs the download.
class ZV_EXPORT ZHttpDownloader : public QObject
{
    Q_OBJECT

public:
    explicit ZHttpDownloader(QObject *parent = nullptr);
    ~ZHttpDownloader() override;

    // Starts a download when none runs; false otherwise.
    bool start(const QUrl &url, const QString &fileName);
    // Aborts a running download (signalStopped follows).
    Q_INVOKABLE void stop();
    void resetCounters();
    bool isIdle() const { return m_idle; }
    QString tempFileName() const { return m_tempFile; }

signals:
    void signalDownloadProcess(qint64 received, qint64 total);
    void signalReplyFinished(int httpStatus);
    void signalDownloadError();
    void signalStopped();

public slots:
    void onDownloadProgress(qint64 received, qint64 total);
    void onReadyRead();
    void onFinished();
    void onError(QNetworkReply::NetworkError code);

private:
    void dropReply(bool abort = true);

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    QString m_tempFile;
    qint64 m_received = 0;
    qint64 m_total = 0;
    qint64 m_receivedBefore = 0;
    bool m_idle = true;
};
