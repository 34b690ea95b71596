#include "kinds/bridge/pdf/zpdfmediaitem.h"

#include <QDir>
#include <QProcess>
#include <QTimer>

#include "base/common/zmd5cachemanager.h"
#include "kinds/bridge/zplayerprotocol.h"

namespace zpdfmediaitem {
constexpr int RasterLimitMs = 120000;
} // namespace zpdfmediaitem

ZPDFMediaItem::ZPDFMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZOfficeMedia(std::move(info), parent)
{
    setMimeText(QStringLiteral("zmedia/pdf"));
}

ZPDFMediaItem::~ZPDFMediaItem()
{
    if (m_raster) {
        m_raster->disconnect(this);
        m_raster->kill();
        m_raster->waitForFinished(3000);
        delete m_raster;
    }
}

QString ZPDFMediaItem::rasterProgram()
{
    return QDir(ZPlayerProtocol::programFolder()).filePath(QStringLiteral("PageRaster"));
}

int ZPDFMediaItem::pageCount() const
{
    return m_pages.count();
}

bool ZPDFMediaItem::load()
{
    if (!ZOfficeMedia::load())
        return false;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString folder = cache ? cache->officeCachePath(info().path) : QString();
    if (folder.isEmpty() || !m_pages.setFolder(folder))
        return setFailed(tr("加载失败"));
    if (m_raster) {
        m_raster->disconnect(this);
        m_raster->kill();
        m_raster->deleteLater();
    }
    // Rasterised again at every load, on this thread, without waiting.
    auto *raster = new QProcess(this);
    m_raster = raster;
    raster->setProgram(rasterProgram());
    raster->setArguments({QString(info().path).replace(QLatin1Char('\\'), QLatin1Char('/')), folder});
    raster->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    raster->setStandardOutputFile(QProcess::nullDevice());
    connect(raster, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            [this, raster](int, QProcess::ExitStatus status) {
                if (raster != m_raster)
                    return;
                raster->deleteLater();
                onRasterEnded(status == QProcess::CrashExit);
            });
    connect(raster, &QProcess::errorOccurred, this, [this, raster](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || raster != m_raster)
            return;
        raster->deleteLater();
        onRasterEnded(true);
    });
    QTimer::singleShot(zpdfmediaitem::RasterLimitMs, raster, [raster] { raster->kill(); });
    raster->start();
    return true;
}

void ZPDFMediaItem::onRasterEnded(bool crashed)
{
    m_raster = nullptr;
    const QImage first = m_pages.firstPage();
    if (crashed || first.isNull()) {
        setFailed(tr("加载失败"));
        return;
    }
    setFirstPageThumbnail(first);
    setReady(first.size());
}

const QImage &ZPDFMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    return folderImage(m_pages);
}

void ZPDFMediaItem::updateFromPack(const ZDataPack &pack)
{
    applySettingsPack(pack);
}
