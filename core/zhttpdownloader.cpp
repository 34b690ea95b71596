#include "zhttpdownloader.h"

#include <QDebug>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

ZHttpDownloader::ZHttpDownloader(QObject *parent) : QObject(parent)
{
    m_manager = new QNetworkAccessManager(this);
}

ZHttpDownloader::~ZHttpDownloader()
{
    if (!m_idle)
        dropReply();
}

void ZHttpDownloader::resetCounters()
{
    m_received = 0;
    m_total = 0;
    m_receivedBefore = 0;
}

bool ZHttpDownloader::start(const QUrl &url, const QString &fileName)
{
    if (!m_idle)
        return false;
    m_idle = false;
    m_url = url;
    m_tempFile = fileName + QStringLiteral("_tmp");
    if (QFile::exists(m_tempFile))
        QFile::remove(m_tempFile);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &ZHttpDownloader::onDownloadProgress);
    connect(m_reply, &QNetworkReply::readyRead, this, &ZHttpDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ZHttpDownloader::onFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &ZHttpDownloader::onError);
    return true;
}

void ZHttpDownloader::onReadyRead()
{
    if (m_idle || !m_reply)
        return;
    QFile file(m_tempFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(m_reply->readAll());
}

void ZHttpDownloader::onDownloadProgress(qint64 received, qint64 total)
{
    if (m_idle)
        return;
    m_received = received;
    m_total = total;
    emit signalDownloadProcess(received + m_receivedBefore, total + m_receivedBefore);
}

void ZHttpDownloader::onFinished()
{
    m_idle = true;
    QNetworkReply *reply = m_reply;
    if (!reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError) {
        onReadyRead();
        const QString target = m_tempFile.left(m_tempFile.lastIndexOf(QStringLiteral("_tmp")));
        if (status == 200 && QFile::exists(m_tempFile)) {
            QFile::remove(target);
            QFile::rename(m_tempFile, target);
        } else {
            // Not the file that was asked for
            QFile::remove(m_tempFile);
        }
    } else {
        qDebug().noquote() << "__________" + reply->errorString();
    }
    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;
    emit signalReplyFinished(status);
}

void ZHttpDownloader::onError(QNetworkReply::NetworkError code)
{
    Q_UNUSED(code);
    if (m_reply)
        qDebug().noquote() << "__________" + m_reply->errorString();
    // The reply has failed already: let it go without aborting it again
    dropReply(false);
    m_received = 0;
    m_total = 0;
    QFile::remove(m_tempFile);
    emit signalDownloadError();
}

void ZHttpDownloader::stop()
{
    if (m_idle)
        return;
    m_receivedBefore += m_received;
    dropReply();
    emit signalStopped();
}

void ZHttpDownloader::dropReply(bool abort)
{
    m_idle = true;
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (abort)
        reply->abort();
    reply->deleteLater();
}
