#include "kinds/bridge/excel/zexcelmediaitem.h"

#include <QDataStream>
#include <QFile>
#include <QPainter>
#include <QPointer>

#include "kinds/bridge/excel/cmdexcelsetting.h"
#include "kinds/bridge/st_officemediastru.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zdatapack.h"
#include "base/common/zmd5cachemanager.h"
#include "model/show/zprogramfileitembase.h"

namespace zexcelmediaitem {
// A sheet higher than this is cut into pages of this height unless the settings say otherwise.
constexpr int TallestPage = 1080;

bool readSheet(const QString &path, ExcelPageCache &sheet, bool *opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    if (!*opened)
        return false;
    QDataStream stream(&file);
    stream >> sheet;
    if (stream.status() != QDataStream::Ok) {
        sheet = ExcelPageCache();
        return false;
    }
    return true;
}

QByteArray layoutBytes(const ExcelPageSetting &layout)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << layout;
    return bytes;
}
} // namespace zexcelmediaitem

ZExcelMediaItem::ZExcelMediaItem(std::shared_ptr<st_MediaInfoStru> info, QObject *parent)
    : ZOfficeMedia(std::move(info), parent)
{
    setMimeText(QStringLiteral("zmedia/excel"));
}

bool ZExcelMediaItem::load()
{
    {
        QMutexLocker locker(&m_lock);
        if (m_firstLoad) {
            // The settings restored from the item's pack keep their page size.
            m_firstLoad = false;
            const QByteArray stored = extraState();
            if (!stored.isEmpty()) {
                QDataStream stream(stored);
                ExcelPageSetting layout;
                stream >> layout;
                if (stream.status() == QDataStream::Ok)
                    m_layout = layout;
            }
        } else {
            m_layout.pageSize = QSize(-1, -1);
        }
    }
    if (!ZOfficeMedia::load())
        return false;
    ZMD5CacheManager *cache = ZMD5CacheManager::instance();
    const QString record = cache ? cache->officeCachePath(info().path) : QString();
    if (record.isEmpty())
        return setFailed(tr("文件不存在:%1").arg(info().path));
    ExcelPageCache sheet;
    bool opened = false;
    if (zexcelmediaitem::readSheet(record, sheet, &opened) && !sheet.columns.isEmpty() && !sheet.rows.isEmpty()) {
        {
            QMutexLocker locker(&m_lock);
            m_sheet = sheet;
        }
        sheetLoaded();
        return initState() == 3;
    }
    QPointer<ZExcelMediaItem> self(this);
    const bool asked = requestConversion(1, record, [self, record](int result, const QString &reason) {
        if (!self)
            return;
        if (result == 1) {
            self->setFailed(reason);
            return;
        }
        ExcelPageCache converted;
        bool opened = false;
        zexcelmediaitem::readSheet(record, converted, &opened);
        if (!opened) {
            self->setFailed(tr("打不开缓存文件"));
            return;
        }
        {
            QMutexLocker locker(&self->m_lock);
            self->m_sheet = converted;
        }
        self->sheetLoaded();
    });
    if (!asked)
        return setFailed(tr("文档播放程序不可用"));
    return true;
}

void ZExcelMediaItem::sheetLoaded()
{
    QSize size;
    {
        QMutexLocker locker(&m_lock);
        if (m_layout.pageSize.width() == -1)
            m_layout.pageSize = sheetPageSize();
        // The size the pages are really cut to (a stored record may lie outside the bounds)
        m_layout = clampedPageSetting(m_layout);
    }
    resplit();
    QImage firstPage;
    {
        QMutexLocker locker(&m_lock);
        if (m_total != 0)
            size = QSize(m_layout.m1 + m_layout.m3 + m_layout.pageSize.width(),
                         m_layout.m2 + m_layout.m4 + m_layout.pageSize.height());
        if (m_total != 0 && m_renderer)
            firstPage = m_renderer(0);
    }
    // The library tile shows the first page, as the other documents' tiles do
    setFirstPageThumbnail(firstPage);
    if (size.isValid() && size != QSize(info().width, info().height)) {
        // A file placed before the sheet was known shows its pages at their size.
        info().width = size.width();
        info().height = size.height();
        fitHoldersToSize();
    }
    if (size.isValid())
        setReady(size);
    else
        setFailed(tr("页数为0!"));
}

QSize ZExcelMediaItem::sheetPageSize() const
{
    return QSize(m_sheet.image.width(), qMin(m_sheet.image.height(), zexcelmediaitem::TallestPage));
}

void ZExcelMediaItem::fitHoldersToSize()
{
    for (ZProgramFileItemBase *file : programFileHolders())
        file->setAlreadySized(true);
    applySizeToHolders(true);
}

int ZExcelMediaItem::scrollPageHeight() const
{
    // Never 0: the count of a page height without room inside the margins divided by it.
    return qMax(1, m_layout.pageSize.height() - m_layout.m4 - m_layout.m2);
}

void ZExcelMediaItem::resplit()
{
    {
        QMutexLocker locker(&m_lock);
        const st_ExcelPageSetStru pages = makeExcelPages(m_sheet, m_layout, isInverted());
        m_total = pages.count;
        m_renderer = pages.producer;
        m_pageCount = m_total;
        if (!m_layout.turnPages && m_total > 0) {
            const int height = scrollPageHeight();
            m_pageCount = m_total - m_layout.endGap() == height ? 1 : (m_total - 1) / height + 1;
        }
        m_lastRendered = -1;
        m_position = 0;
        m_previous = QImage();
        m_current = QImage();
        setExtraState(zexcelmediaitem::layoutBytes(m_layout));
    }
    setCurrentPageIndex(0);
    QPointer<ZExcelMediaItem> self(this);
    QMetaObject::invokeMethod(this, [self] {
        if (self)
            self->showPage(self->currentPageIndex());
    }, Qt::QueuedConnection);
}

int ZExcelMediaItem::pageCount() const
{
    QMutexLocker locker(&m_lock);
    return m_pageCount;
}

void ZExcelMediaItem::setPage(int page)
{
    {
        QMutexLocker locker(&m_lock);
        if (m_layout.turnPages) {
            locker.unlock();
            ZOfficeMedia::setPage(page);
            return;
        }
        if (m_total == 0)
            return;
        m_position = int((qint64(qMax(0, page)) * qMax(1, m_layout.pageSize.height())) % m_total);
    }
    setCurrentPageIndex(page);
    showPage(page);
}

void ZExcelMediaItem::nextPage()
{
    int page = 0;
    {
        QMutexLocker locker(&m_lock);
        if (m_layout.turnPages) {
            locker.unlock();
            ZOfficeMedia::nextPage();
            return;
        }
        if (m_total == 0)
            return;
        const int height = qMax(1, m_layout.pageSize.height());
        m_position = int((qint64(m_position) + height) % m_total);
        page = m_position / height;
    }
    setCurrentPageIndex(page);
    showPage(page);
}

void ZExcelMediaItem::previousPage()
{
    int page = 0;
    {
        QMutexLocker locker(&m_lock);
        if (m_layout.turnPages) {
            locker.unlock();
            ZOfficeMedia::previousPage();
            return;
        }
        if (m_total == 0)
            return;
        const int height = qMax(1, m_layout.pageSize.height());
        m_position = int(((qint64(m_position) + m_total - height) % m_total + m_total) % m_total);
        page = m_position / height;
    }
    setCurrentPageIndex(page);
    showPage(page);
}

const QImage &ZExcelMediaItem::currentImage(IZorvaneFile *file, bool wantsPixels)
{
    Q_UNUSED(file)
    Q_UNUSED(wantsPixels)
    static const QImage none;
    if (pageCount() == 0)
        return none;
    QMutexLocker locker(&m_lock);
    if (!m_renderer)
        return none;
    if (m_layout.turnPages) {
        const FrameState state = takeFrameState(false);
        if (state.page != m_lastRendered) {
            m_lastRendered = state.page;
            m_previous = m_current;
            if (state.page < 0 || state.page >= m_pageCount)
                return none;
            m_current = m_renderer(state.page);
            m_blend = QImage(m_current.size(), QImage::Format_RGB32);
            takePictureSize(m_current.size());
        }
        if (state.fade >= 0 && !m_previous.isNull() && m_previous.size() == m_current.size()) {
            m_blend.fill(Qt::black);
            QPainter painter(&m_blend);
            painter.setOpacity(1.0 - state.fade);
            painter.drawImage(0, 0, m_previous);
            painter.setOpacity(state.fade);
            painter.drawImage(0, 0, m_current);
            return m_blend;
        }
        return state.skip ? none : m_current;
    }
    const int height = qMax(1, m_layout.pageSize.height());
    if (height < m_total - m_layout.endGap()) {
        // Taller than one page: on by the step at every request.
        const int before = m_position / height;
        m_position = int(((qint64(m_position) + m_layout.scrollStep()) % m_total + m_total) % m_total);
        const int page = m_position / height;
        if (page != before) {
            setCurrentPageIndex(page);
            QPointer<ZExcelMediaItem> self(this);
            QMetaObject::invokeMethod(this, [self, page] {
                if (self)
                    self->showPage(page);
            }, Qt::QueuedConnection);
        }
        // The last frame's pixels are drawn over when nothing else holds them.
        m_current = QImage();
        m_current = m_renderer(m_position);
        takePictureSize(m_current.size());
        return m_current;
    }
    if (takeFrameState(false).skip)
        return none;
    m_current = m_renderer(m_position);
    takePictureSize(m_current.size());
    return m_current;
}

void ZExcelMediaItem::applyLayout(const ExcelPageSetting &given)
{
    ExcelPageSetting setting = given;
    {
        QMutexLocker locker(&m_lock);
        // An unset page size on a known sheet is the sheet's own, as when it was loaded.
        if (setting.pageSize.width() == -1 && !m_sheet.image.isNull())
            setting.pageSize = sheetPageSize();
        if (setting.pageSize.width() != -1)
            setting = clampedPageSetting(setting);
        m_layout = setting;
    }
    // The record keeps its size while the sheet (and so the page size) is not known.
    if (setting.pageSize.width() != -1) {
        info().width = setting.pageSize.width() + setting.m3 + setting.m1;
        info().height = setting.pageSize.height() + setting.m4 + setting.m2;
        fitHoldersToSize();
    }
    resplit();
}

ExcelPageSetting ZExcelMediaItem::pageSetting() const
{
    QMutexLocker locker(&m_lock);
    return m_layout;
}

ExcelPageCache ZExcelMediaItem::sheet() const
{
    QMutexLocker locker(&m_lock);
    return m_sheet;
}

int ZExcelMediaItem::scrollPosition() const
{
    QMutexLocker locker(&m_lock);
    return m_position;
}

QSize ZExcelMediaItem::displaySize() const
{
    for (ZCoreMediaUser *user : allCoreUsers()) {
        if (auto *holder = dynamic_cast<ZProgramFileItemBase *>(user)) {
            const PointRect corners = holder->destinationRect();
            return QSize(corners.intWidth(), corners.intHeight());
        }
    }
    return QSize(-1, -1);
}

void ZExcelMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZDataPack own;
    writePack(own);
    if (own == pack)
        return;
    st_OfficeMediaStru record;
    record.unpack(pack);
    ExcelPageSetting layout = pageSetting();
    const QByteArray extra =
        QByteArray::fromBase64(pack.value(QStringLiteral("excelStream")).toString().toLocal8Bit());
    if (!extra.isEmpty()) {
        QDataStream stream(extra);
        ExcelPageSetting read;
        stream >> read;
        if (stream.status() == QDataStream::Ok)
            layout = read;
    }
    auto command = ZCMD::ZCommandPtr(
        new CmdImpl::Media::ExcelSetting(this, record.autoPlay, record.timeInterval, record.inverted, layout));
    command->setFlags(0);
    ZCMD::executeCommand(command);
    if (record.name != name())
        rename(record.name, true);
}
