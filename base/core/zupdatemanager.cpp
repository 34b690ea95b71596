#include "base/core/zupdatemanager.h"

#include <QEvent>

#include "base/core/zmsgengine.h"

#include <QDebug>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <cstdlib>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zhttpdownloader.h"
#include "base/core/zhttprequest.h"
#include "base/core/zservicehooks.h"
#include "base/core/zupdatecheckthread.h"
#include "base/core/zmessageids.h"

namespace zupdatemanager {
QString configuredServiceUrl()
{
    ZConfiger *config = ZConfiger::instance();
    const QString configured = config ? config->getConfigString(ZUpdateManager::serviceUrlKey()) : QString();
    return configured.isEmpty() ? ZUpdateManager::defaultServiceUrl() : configured;
}

// The installer's name from the URL: a plain file name in the temporary folder, or empty.
QString installerFileName(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    const QString name = url.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(QLatin1Char('/')))
        return QString();
    return name;
}
// A new folder only this user can enter, under the user's cache: <cache>/Zorvane Vox/update-XXXXXX.
// Empty when it could not be made.
QString makePrivateFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                         + QStringLiteral("/Zorvane Vox");
    if (!QDir().mkpath(base)) {
        qWarning().noquote() << "update download: cannot create" << base;
        return QString();
    }
    QByteArray pattern = QFile::encodeName(base) + "/update-XXXXXX";
    // mkdtemp makes the folder itself, mode 0700, and fails rather than reuse one
    if (!::mkdtemp(pattern.data())) {
        qWarning().noquote() << "update download: cannot create a private folder in" << base;
        return QString();
    }
    return QFile::decodeName(pattern);
}
} // namespace zupdatemanager

ZUpdateManager::ZUpdateManager() : m_serviceUrl(zupdatemanager::configuredServiceUrl())
{
    autoRelease = true;
    ZMsgEngine *engine = ZMsgEngine::instance();
    engine->subscribe(this, ZMsg::StartDownload);
    engine->subscribe(this, ZMsg::StopDownload);
}

ZUpdateManager::ZUpdateManager(const QString &serviceUrl, int checkTimeoutMs, QObject *parent)
    : QObject(parent), m_serviceUrl(serviceUrl), m_checkTimeoutMs(checkTimeoutMs)
{
}

ZUpdateManager::~ZUpdateManager()
{
    if (m_worker) {
        stopDownload();
        m_worker->setDone();
        m_worker->wait();
    }
}

void ZUpdateManager::checkForUpdate()
{
    state = Running;
    if (!m_request) {
        m_request = new ZHttpRequest(this);
        connect(m_request, &ZHttpRequest::sendRequestJsonObject, this, &ZUpdateManager::slotRevRequestJsonObject);
        connect(m_request, &ZHttpRequest::noUpdate, this, &ZUpdateManager::slotNoNeedUpdate);
        connect(m_request, &ZHttpRequest::error, this, &ZUpdateManager::slotError);
    }
    m_request->setBaseUrl(m_serviceUrl);
    m_request->setTimeoutMs(m_checkTimeoutMs);
    m_request->check(applicationId(), applicationVersion());
}

void ZUpdateManager::readReply(const QJsonObject &reply)
{
    code = reply.value(QStringLiteral("code")).toInt();
    message = reply.value(QStringLiteral("message")).toString();
    appid = reply.value(QStringLiteral("appid")).toString();
    appname = reply.value(QStringLiteral("appname")).toString();
    version = reply.value(QStringLiteral("version")).toString();
    description = reply.value(QStringLiteral("description")).toString();
    url = reply.value(QStringLiteral("url")).toString();
    must = reply.value(QStringLiteral("must")).toBool();
    features.clear();
    for (const QJsonValue &feature : reply.value(QStringLiteral("features")).toArray())
        features << feature.toString();
}

void ZUpdateManager::slotNoNeedUpdate()
{
    ZServiceHooks::tip(ZServiceHooks::WarningTip, tr("检测更新"), tr("当前版本是最新版本，不需要升级！"));
    ZServiceHooks::send<ZMsg::CheckEnded>();
}

void ZUpdateManager::slotError(int kind)
{
    Q_UNUSED(kind);
    state = Failed;
    ZServiceHooks::tip(ZServiceHooks::WarningTip, tr("检测更新"), tr("检测更新失败，请检测网络是否正常，然后重试！"));
    ZServiceHooks::send<ZMsg::CheckEnded>();
}

void ZUpdateManager::slotRevRequestJsonObject(const QJsonObject &reply)
{
    readReply(reply);
    ZServiceHooks::send<ZMsg::CheckEnded>();
    const int answer = ZServiceHooks::tip(ZServiceHooks::QuestionTip, tr("检测更新"),
                                          tr("检测到软件新版本%1，是否要升级?").arg(version));
    if (answer != ZServiceHooks::Yes)
        return;
    ZServiceHooks::save();
    ZServiceHooks::send<ZMsg::StartDownload>();
}

void ZUpdateManager::customEvent(QEvent *event)
{
    handleMessage(int(event->type()));
}

void ZUpdateManager::handleMessage(int msgId)
{
    if (msgId == ZMsg::StartDownload)
        startDownload();
    else if (msgId == ZMsg::StopDownload)
        stopDownload();
}

bool ZUpdateManager::isDownloading() const
{
    return m_worker && m_worker->isRunning();
}

void ZUpdateManager::startDownload()
{
    if (isDownloading())
        return;
    state = Running;
    percentage = 0;
    if (!m_worker)
        m_worker = new ZUpdateCheckThread(this, this);
    m_worker->clearDone();
    m_worker->start(QThread::InheritPriority);
    ZServiceHooks::updateProgress();
}

void ZUpdateManager::stopDownload()
{
    if (!isDownloading())
        return;
    m_worker->setDone();
    QMutexLocker locker(&m_downloaderMutex);
    if (m_downloader)
        QMetaObject::invokeMethod(m_downloader, "stop", Qt::QueuedConnection);
}

void ZUpdateManager::endDownload()
{
    if (m_worker)
        m_worker->setDone();
}

void ZUpdateManager::download()
{
    percentage = 0;
    const QUrl installerUrl(url);
    const QString name = zupdatemanager::installerFileName(installerUrl);
    const QString folder = name.isEmpty() ? QString() : zupdatemanager::makePrivateFolder();
    if (folder.isEmpty()) {
        state = Failed;
        endDownload();
        return;
    }
    m_installerPath = QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
    m_unverified = installerUrl.scheme().toLower() != QLatin1String("https");

    bool installed = false;
    {
        ZHttpDownloader downloader;
        connect(&downloader, &ZHttpDownloader::signalReplyFinished, this, &ZUpdateManager::onDownloadFinished);
        connect(&downloader, &ZHttpDownloader::signalDownloadError, this, &ZUpdateManager::onDownloadError);
        connect(&downloader, &ZHttpDownloader::signalDownloadProcess, this, &ZUpdateManager::onDownloadProgress);
        QEventLoop loop;
        // Every way a download can end releases the loop
        connect(&downloader, &ZHttpDownloader::signalReplyFinished, &loop, [&](int status) {
            installed = status == 200;
            loop.quit();
        });
        connect(&downloader, &ZHttpDownloader::signalDownloadError, &loop, &QEventLoop::quit);
        connect(&downloader, &ZHttpDownloader::signalStopped, &loop, &QEventLoop::quit);
        {
            QMutexLocker locker(&m_downloaderMutex);
            m_downloader = &downloader;
        }
        downloader.resetCounters();
        // A cancel that came before the start needs no request at all
        if (!(m_worker && m_worker->isDone())) {
            if (downloader.start(installerUrl, m_installerPath))
                loop.exec();
            else
                QMetaObject::invokeMethod(this, &ZUpdateManager::onDownloadError, Qt::QueuedConnection);
        }
        QMutexLocker locker(&m_downloaderMutex);
        m_downloader = nullptr;
    }
    // Nothing of a download that did not end with the installer in place stays behind
    if (!installed && !QDir(folder).removeRecursively())
        qWarning().noquote() << "update download: cannot remove" << folder;
}

void ZUpdateManager::onDownloadProgress(qint64 received, qint64 total)
{
    if (total > 0)
        percentage = int(received * 100 / total);
}

void ZUpdateManager::onDownloadError()
{
    // The bytes of an error reply may have counted as progress: a failed download shows none
    state = Failed;
    percentage = 0;
    endDownload();
}

void ZUpdateManager::onDownloadFinished(int httpStatus)
{
    endDownload();
    if (httpStatus != 200) {
        // Not the installer: the progress dialog shows the failure
        state = Failed;
        percentage = 0;
        return;
    }
    percentage = 100;
    QString text = tr("新版本安装包已下载到：%1\n请退出本软件后手动安装。").arg(m_installerPath);
    if (m_unverified)
        text += QLatin1Char('\n') + tr("下载地址不是 https，安装包未经验证，请确认来源后再安装。");
    ZServiceHooks::tip(ZServiceHooks::InformationTip, tr("在线升级"), text);
}
