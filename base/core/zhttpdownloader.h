#pragma once

#include <QFile>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include "base/core/zglobal.h"

class QNetworkAccessManager;

// Downloads one file into "<name>_tmp" and renames it to <name> when the server answered 200 and
// the whole body arrived. The temporary file is made new (an existing file is never reused or
// written through), and a body larger than the server's Content-Length or the size cap is refused.
// signalReplyFinished(200) means the file is in place under <name>; a file that could not be
// written, renamed or removed ends with signalDownloadError. Lives on the thread that runs the
// download.
class ZV_EXPORT ZHttpDownloader : public QObject
{
    Q_OBJECT

public:
    explicit ZHttpDownloader(QObject *parent = nullptr);
    ~ZHttpDownloader() override;

    // Starts a download when none runs and the temporary file could be made; false otherwise.
    bool start(const QUrl &url, const QString &fileName);
    // Largest body accepted, whatever the server announces (2 GiB unless set).
    void setMaximumSize(qint64 bytes) { m_maximumSize = bytes; }
    static constexpr qint64 kDefaultMaximumSize = qint64(2) << 30;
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
    // Ends a running download as failed: reply dropped, temporary file removed.
    void fail(const QString &why);
    bool writeAvailable();
    bool removeTemporary();

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    QString m_tempFile;
    QFile m_file;
    qint64 m_written = 0;
    qint64 m_maximumSize = kDefaultMaximumSize;
    qint64 m_received = 0;
    qint64 m_total = 0;
    qint64 m_receivedBefore = 0;
    bool m_idle = true;
};
