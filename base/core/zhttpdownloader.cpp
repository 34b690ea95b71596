#include "base/core/zhttpdownloader.h"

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
    m_url = url;
    m_tempFile = fileName + QStringLiteral("_tmp");
    m_written = 0;
    m_file.setFileName(m_tempFile);
    // Made new: a file or link already standing there is never written through
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        qWarning().noquote() << "update download: cannot create" << m_tempFile << '-' << m_file.errorString();
        return false;
    }
    m_idle = false;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &ZHttpDownloader::onDownloadProgress);
    connect(m_reply, &QNetworkReply::readyRead, this, &ZHttpDownloader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &ZHttpDownloader::onFinished);
    connect(m_reply, &QNetworkReply::errorOccurred, this, &ZHttpDownloader::onError);
    return true;
}

bool ZHttpDownloader::writeAvailable()
{
    if (!m_reply)
        return false;
    // The server's own length, never more than the cap
    qint64 limit = m_maximumSize;
    bool known = false;
    const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    if (known && announced >= 0)
        limit = qMin(limit, announced);
    if (known && announced > m_maximumSize) {
        fail(QStringLiteral("announced size %1 above the cap of %2 bytes").arg(announced).arg(m_maximumSize));
        return false;
    }
    const QByteArray data = m_reply->readAll();
    if (m_written + data.size() > limit) {
        fail(QStringLiteral("more than %1 bytes sent").arg(limit));
        return false;
    }
    if (m_file.write(data) != data.size()) {
        fail(QStringLiteral("cannot write %1: %2").arg(m_tempFile, m_file.errorString()));
        return false;
    }
    m_written += data.size();
    return true;
}

void ZHttpDownloader::onReadyRead()
{
    if (m_idle || !m_reply)
        return;
    writeAvailable();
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
    QNetworkReply *reply = m_reply;
    if (m_idle || !reply)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "__________" + reply->errorString();
        // onError takes it from here
        return;
    }
    if (!writeAvailable())
        return;
    if (status == 200) {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && m_written != announced) {
            fail(QStringLiteral("%1 of %2 bytes received").arg(m_written).arg(announced));
            return;
        }
    }
    m_idle = true;
    reply->disconnect(this);
    reply->deleteLater();
    m_reply = nullptr;
    const bool flushed = m_file.flush();
    m_file.close();
    if (status == 200) {
        const QString target = m_tempFile.left(m_tempFile.lastIndexOf(QStringLiteral("_tmp")));
        // rename never replaces a file: only the bytes just received take the installer's name
        if (!flushed || !QFile::rename(m_tempFile, target)) {
            qWarning().noquote() << "update download: cannot rename" << m_tempFile << "to" << target;
            removeTemporary();
            emit signalDownloadError();
            return;
        }
    } else if (!removeTemporary()) {
        // Not the file that was asked for, and it stays behind
        emit signalDownloadError();
        return;
    }
    emit signalReplyFinished(status);
}

void ZHttpDownloader::onError(QNetworkReply::NetworkError code)
{
    Q_UNUSED(code);
    if (m_idle)
        return;
    if (m_reply)
        qDebug().noquote() << "__________" + m_reply->errorString();
    // The reply has failed already: let it go without aborting it again
    dropReply(false);
    m_received = 0;
    m_total = 0;
    removeTemporary();
    emit signalDownloadError();
}

void ZHttpDownloader::fail(const QString &why)
{
    qWarning().noquote() << "update download failed:" << why;
    dropReply();
    m_received = 0;
    m_total = 0;
    removeTemporary();
    emit signalDownloadError();
}

bool ZHttpDownloader::removeTemporary()
{
    m_file.close();
    if (!QFile::exists(m_tempFile) || QFile::remove(m_tempFile))
        return true;
    qWarning().noquote() << "update download: cannot remove" << m_tempFile;
    return false;
}

void ZHttpDownloader::stop()
{
    if (m_idle)
        return;
    m_receivedBefore += m_received;
    dropReply();
    m_file.close();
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
