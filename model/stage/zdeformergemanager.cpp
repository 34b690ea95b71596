#include "model/stage/zdeformergemanager.h"

#include <QDataStream>
#include <QEvent>
#include <QWriteLocker>

#include <array>
#include <cmath>

#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagebarrelwarp.h"
#include "meshfold/cimagecomplexwarp.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimageprojectionwarp.h"
#include "model/stage/iwarppage.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "model/projector/zrenderimagemaker.h"
#include "model/rects/zrenderrectbase.h"

namespace {

constexpr int kWarpMapSide = 129;
const QSize kDefaultMergeSize(1920, 1080);

// Stream kinds (the stream's own numbering, not the library's type values)
enum StreamKind { StreamLinear = 0, StreamProjection = 1, StreamComplex = 2, StreamBarrel = 3 };

// The version, then the payload read by read; null on any failure.
QByteArray decodeText(const QString &text)
{
    if (text.isEmpty() || text.size() > ZDeforMergeManager::MaxStreamText)
        return {};
    return QByteArray::fromBase64(text.toLocal8Bit());
}

// Reads length N then N bytes; false for a negative N or one past the data.
bool readState(QDataStream &in, QByteArray &state, quint32 *checksum)
{
    qint32 length = 0;
    in >> length;
    if (in.status() != QDataStream::Ok || length < 0 || length > in.device()->bytesAvailable())
        return false;
    state.resize(length);
    if (length > 0 && in.readRawData(state.data(), length) != length)
        return false;
    return ZDeforMergeManager::crcUpdate(length, reinterpret_cast<const unsigned char *>(state.constData())) == *checksum;
}

// The stream's form: Qt 5.12, big-endian.
void streamForm(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_12);
    stream.setByteOrder(QDataStream::BigEndian);
}

QString encode(const QByteArray &bytes)
{
    return QString::fromLocal8Bit(bytes.toBase64());
}

void writeState(QDataStream &out, int size, const unsigned char *bytes)
{
    out << ZDeforMergeManager::crcUpdate(size, bytes);
    out << qint32(size);
    out.writeRawData(reinterpret_cast<const char *>(bytes), size);
}

} // namespace

ZDeforMergeManager::ZDeforMergeManager()
{
    autoRelease = true;
    ZMsgEngine::instance()->subscribe(this, ZMsg::ProjectClosed);
}

ZDeforMergeManager::~ZDeforMergeManager()
{
    clear();
}

quint32 ZDeforMergeManager::crcUpdate(int length, const unsigned char *bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; bytes && i < length; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::shared_ptr<CImageWarp> ZDeforMergeManager::createDeforByStream(const QString &text)
{
    const QByteArray bytes = decodeText(text);
    if (bytes.isEmpty())
        return nullptr;
    QDataStream in(bytes);
    streamForm(in);
    qint32 version = 0;
    qint32 kind = -1;
    quint32 checksum = 0;
    in >> version >> kind >> checksum;
    if (in.status() != QDataStream::Ok || version != StreamVersion)
        return nullptr;
    QByteArray state;
    if (!readState(in, state, &checksum))
        return nullptr;
    auto *blob = reinterpret_cast<unsigned char *>(state.data());
    const int size = state.size();
    if (!CImageWarp::CheckStorageBulk(size, blob))
        return nullptr;
    switch (kind) {
    case StreamLinear:
        return std::make_shared<CImageLinearWarp>(size, blob);
    case StreamProjection:
        return std::make_shared<CImageProjectionWarp>(size, blob);
    case StreamComplex:
        return std::make_shared<CImageComplexWarp>(size, blob);
    case StreamBarrel:
        return std::make_shared<CImageBarrelWarp>(size, blob);
    default:
        return nullptr;
    }
}

std::shared_ptr<CColorAdjust> ZDeforMergeManager::createMergeByStream(const QString &text, ZMonitorItem *monitor)
{
    const QByteArray bytes = decodeText(text);
    if (bytes.isEmpty())
        return nullptr;
    QDataStream in(bytes);
    streamForm(in);
    qint32 version = 0;
    quint32 checksum = 0;
    in >> version >> checksum;
    if (in.status() != QDataStream::Ok || version != StreamVersion)
        return nullptr;
    qint32 length = 0;
    qint32 width = 0;
    qint32 height = 0;
    in >> length >> width >> height;
    if (in.status() != QDataStream::Ok || length < 0 || length > in.device()->bytesAvailable())
        return nullptr;
    QByteArray state(length, Qt::Uninitialized);
    if (length > 0 && in.readRawData(state.data(), length) != length)
        return nullptr;
    auto *record = reinterpret_cast<unsigned char *>(state.data());
    if (crcUpdate(length, record) != checksum || !CColorAdjust::CheckStorageBulk(length, record))
        return nullptr;
    // The record's own image size must be the stream's blend size
    const qint32 recordWidth = qint32(quint32(record[0]) | quint32(record[1]) << 8 | quint32(record[2]) << 16 | quint32(record[3]) << 24);
    const qint32 recordHeight = qint32(quint32(record[4]) | quint32(record[5]) << 8 | quint32(record[6]) << 16 | quint32(record[7]) << 24);
    if (recordWidth != width || recordHeight != height)
        return nullptr;
    if (monitor)
        m_mergeSizes.insert(monitor, QSize(width, height));
    return std::make_shared<CColorAdjust>(length, record, 1920, 1080);
}

QString ZDeforMergeManager::deforStreamOf(CImageWarp *warp)
{
    if (!warp)
        return {};
    qint32 kind = StreamLinear;
    switch (warp->GetWarpType()) {
    case Complex:
        kind = StreamComplex;
        break;
    case Projection:
        kind = StreamProjection;
        break;
    case Barrel:
        kind = StreamBarrel;
        break;
    default:
        break;
    }
    int size = 0;
    unsigned char *state = nullptr;
    warp->OutputStorageBulk(&size, &state);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    streamForm(out);
    out << StreamVersion << kind;
    writeState(out, size, state);
    return encode(bytes);
}

QString ZDeforMergeManager::mergeStreamOf(CColorAdjust *blend)
{
    if (!blend)
        return {};
    // The object's own image size: a stream whose size differs from its record is refused
    QSize size;
    {
        int w = 0, h = 0;
        blend->GetImageSize(&w, &h);
        size = QSize(w, h);
    }
    int length = 0;
    unsigned char *record = nullptr;
    blend->OutputStorageBulk(&length, &record);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    streamForm(out);
    out << StreamVersion << crcUpdate(length, record) << qint32(length) << qint32(size.width()) << qint32(size.height());
    out.writeRawData(reinterpret_cast<const char *>(record), length);
    return encode(bytes);
}

QString ZDeforMergeManager::getDeforStream(ZMonitorItem *monitor) const
{
    // No lock: main thread, also inside the write-locked watch (a read lock there would wait)
    const Entry *entry = findEntry(monitor);
    return entry ? deforStreamOf(entry->warp.get()) : QString();
}

QString ZDeforMergeManager::getMergeStream(ZMonitorItem *monitor) const
{
    const Entry *entry = findEntry(monitor);
    return entry ? mergeStreamOf(entry->blend.get()) : QString();
}

QSize ZDeforMergeManager::getMergeSize(ZMonitorItem *monitor) const
{
    return m_mergeSizes.value(monitor, kDefaultMergeSize);
}

void ZDeforMergeManager::watchMergeSize(ZMonitorItem *monitor)
{
    if (!monitor)
        return;
    const st_MonitorInfoStru &info = monitor->getInfo();
    m_mergeSizes.insert(monitor, QSize(int(info.width), int(info.height)));
}

const ZDeforMergeManager::Entry *ZDeforMergeManager::findEntry(ZMonitorItem *monitor) const
{
    for (const std::shared_ptr<Entry> &entry : m_entries)
        if (entry->monitor == monitor)
            return entry.get();
    return nullptr;
}

ZDeforMergeManager::Entry *ZDeforMergeManager::replaceEntry(ZMonitorItem *monitor, const std::shared_ptr<CImageWarp> &warp,
                                      const std::shared_ptr<CColorAdjust> &blend)
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->monitor == monitor) {
            m_entries.removeAt(i);
            break;
        }
    }
    auto entry = std::make_shared<Entry>();
    entry->monitor = monitor;
    entry->warp = warp;
    entry->blend = blend;
    m_entries.append(entry);
    return entry.get();
}

void ZDeforMergeManager::watchDeforMergeTuple(ZMonitorItem *monitor, const std::shared_ptr<CImageWarp> &warp,
                                              const std::shared_ptr<CColorAdjust> &blend)
{
    if (!monitor)
        return;
    QWriteLocker lock(&m_lock);
    Entry *entry = replaceEntry(monitor, warp, blend);
    st_MonitorInfoStru &info = monitor->getInfo();
    info.deformation = entry->warpText = getDeforStream(monitor);
    info.merge = entry->blendText = getMergeStream(monitor);
}

void ZDeforMergeManager::watchDeforMergeTuple(ZMonitorItem *monitor, const QString &warpText, const QString &blendText)
{
    if (!monitor)
        return;
    QWriteLocker lock(&m_lock);
    std::shared_ptr<CImageWarp> warp;
    std::shared_ptr<CColorAdjust> blend;
    if (const Entry *entry = findEntry(monitor)) {
        // A record set again with the same texts keeps the objects a page may be editing
        if (entry->warp && entry->warpText == warpText)
            warp = entry->warp;
        if (entry->blend && entry->blendText == blendText)
            blend = entry->blend;
    }
    if (!warp)
        warp = createDeforByStream(warpText);
    if (!blend)
        blend = createMergeByStream(blendText, monitor);
    Entry *entry = replaceEntry(monitor, warp, blend);
    entry->warpText = warpText;
    entry->blendText = blendText;
}

void ZDeforMergeManager::commitOpenPages()
{
    const QList<QPointer<QObject>> pages = m_pages.values();
    for (const QPointer<QObject> &object : pages) {
        if (IWarpPage *page = qobject_cast<IWarpPage *>(object.data()))
            page->commitToManager();
    }
}

void ZDeforMergeManager::useEditedWarp(ZMonitorItem *monitor, const std::shared_ptr<CImageWarp> &warp)
{
    if (!monitor || !warp)
        return;
    QWriteLocker lock(&m_lock);
    for (const std::shared_ptr<Entry> &entry : qAsConst(m_entries)) {
        if (entry->monitor == monitor) {
            entry->warp = warp;
            return;
        }
    }
}

void ZDeforMergeManager::removeWatchData(ZMonitorItem *monitor)
{
    // The page goes first: its teardown hands its objects back to this entry
    if (QObject *page = m_pages.take(monitor).data())
        delete page;
    QWriteLocker lock(&m_lock);
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->monitor == monitor) {
            m_entries.removeAt(i);
            break;
        }
    }
    m_mergeSizes.remove(monitor);
}

bool ZDeforMergeManager::isWatched(ZMonitorItem *monitor) const
{
    QReadLocker lock(&m_lock);
    return findEntry(monitor) != nullptr;
}

std::shared_ptr<CImageWarp> ZDeforMergeManager::warpOf(ZMonitorItem *monitor) const
{
    QReadLocker lock(&m_lock);
    const Entry *entry = findEntry(monitor);
    return entry ? entry->warp : nullptr;
}

std::shared_ptr<CColorAdjust> ZDeforMergeManager::blendOf(ZMonitorItem *monitor) const
{
    QReadLocker lock(&m_lock);
    const Entry *entry = findEntry(monitor);
    return entry ? entry->blend : nullptr;
}

bool ZDeforMergeManager::getDeforMergeData(ZMonitorItem *monitor, MEMORY_IMAGE_INFO *warpMap, const PointRect *dstIn,
                                           PointRect *dstOut, MEMORY_IMAGE_INFO *alphaMap) const
{
    QReadLocker lock(&m_lock);
    const Entry *entry = findEntry(monitor);
    if (!entry)
        return false;
    if (CImageWarp *warp = entry->warp.get()) {
        if (warpMap) {
            warpMap->pixels = reinterpret_cast<const uint8_t *>(warp->GetWarpMap());
            warpMap->width = kWarpMapSide;
            warpMap->height = kWarpMapSide;
        }
        if (dstIn && dstOut) {
            float x = 0, y = 0, w = 1, h = 1;
            warp->GetOriRangeRatio(&x, &y, &w, &h);
            *dstOut = adapteDstRect(x, y, w, h, *dstIn);
        }
    }
    if (CColorAdjust *blend = entry->blend.get()) {
        if (alphaMap) {
            int w = 0, h = 0;
            blend->GetImageSize(&w, &h);
            alphaMap->pixels = blend->GetAlphaMap();
            // The object's own size, so the engine never copies past its map
            alphaMap->width = w;
            alphaMap->height = h;
        }
    }
    return true;
}

void ZDeforMergeManager::updateMonitorDeforMergeView(ZMonitorItem *monitor, ZRenderRectBase *rect)
{
    if (!monitor || !rect || monitor->transform() != 2)
        return;
    QReadLocker lock(&m_lock);
    rect->setDeforMergeEnable(true);
    MEMORY_IMAGE_INFO warpMap{};
    MEMORY_IMAGE_INFO alphaMap{};
    const PointRect destination = rect->info().dstRect;
    PointRect adapted = destination;
    if (!getDeforMergeData(monitor, &warpMap, &destination, &adapted, &alphaMap))
        return;
    if (warpMap.pixels) {
        rect->setDeforMapImage(warpMap);
        rect->setDeforMapDstRect(adapted);
    }
    if (alphaMap.pixels)
        rect->setMergeMapImage(alphaMap);
}

void ZDeforMergeManager::updateMonitorDstRect(ZMonitorItem *monitor)
{
    if (!monitor)
        return;
    QReadLocker lock(&m_lock);
    const Entry *entry = findEntry(monitor);
    if (!entry || !entry->warp)
        return;
    float x = 0, y = 0, w = 1, h = 1;
    entry->warp->GetOriRangeRatio(&x, &y, &w, &h);
    for (ZRenderRectBase *rect : monitor->getRenderRectList([](ZRenderRectBase *r) { return r->info().mode == 4; }))
        rect->setDeforMapDstRect(adapteDstRect(x, y, w, h, rect->info().dstRect));
}

void ZDeforMergeManager::watchOutputRenderCore(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker)
{
    if (!file)
        return;
    QWriteLocker lock(&m_lock);
    m_outputMakers.insert(file, maker);
}

void ZDeforMergeManager::watchWinRenderCore(IZorvaneFile *file, const QSharedPointer<ZRenderImageMaker> &maker)
{
    if (!file)
        return;
    QWriteLocker lock(&m_lock);
    m_winMakers.insert(file, maker);
}

QSharedPointer<ZRenderImageMaker> ZDeforMergeManager::renderOutputCoreMaker(IZorvaneFile *file) const
{
    QReadLocker lock(&m_lock);
    return m_outputMakers.value(file);
}

QSharedPointer<ZRenderImageMaker> ZDeforMergeManager::renderWinCoreMaker(IZorvaneFile *file) const
{
    QReadLocker lock(&m_lock);
    return m_winMakers.value(file);
}

void ZDeforMergeManager::removeRenderCore(IZorvaneFile *file)
{
    QSharedPointer<ZRenderImageMaker> doomed;
    QWriteLocker lock(&m_lock);
    if (m_winMakers.contains(file))
        doomed = m_winMakers.take(file);
    else
        doomed = m_outputMakers.take(file);
    lock.unlock();
    // The maker may go with its last reference here, outside the lock
    doomed.reset();
}

void ZDeforMergeManager::clear()
{
    QMap<IZorvaneFile *, QSharedPointer<ZRenderImageMaker>> makers;
    QList<std::shared_ptr<Entry>> entries;
    {
        QWriteLocker lock(&m_lock);
        makers.swap(m_winMakers);
        entries.swap(m_entries);
        m_mergeSizes.clear();
    }
    m_pages.clear();
}

PointRect ZDeforMergeManager::adapteDstRect(float rx, float ry, float rw, float rh, const PointRect &dst)
{
    const float w = float(std::hypot(dst.pt[1].x - dst.pt[0].x, dst.pt[1].y - dst.pt[0].y));
    const float h = float(std::hypot(dst.pt[2].x - dst.pt[0].x, dst.pt[2].y - dst.pt[0].y));
    const float W = rw != 0 ? w / rw : w;
    const float H = rh != 0 ? h / rh : h;
    const double x0 = dst.pt[0].x - double(W) * rx;
    const double y0 = dst.pt[0].y - double(H) * ry;
    PointRect out{};
    out.pt[0] = {x0, y0};
    out.pt[1] = {x0 + W, y0};
    out.pt[2] = {x0, y0 + H};
    out.pt[3] = {x0 + W, y0 + H};
    return out;
}

QPoint ZDeforMergeManager::adapteMergePoint(const PointRect &r, float sx, float sy, const QPoint &p)
{
    double left = r.pt[0].x, top = r.pt[0].y;
    for (const PointD &corner : r.pt) {
        left = std::min(left, corner.x);
        top = std::min(top, corner.y);
    }
    const float w = float(std::hypot(r.pt[1].x - r.pt[0].x, r.pt[1].y - r.pt[0].y));
    const float h = float(std::hypot(r.pt[2].x - r.pt[0].x, r.pt[2].y - r.pt[0].y));
    if (w <= 0 || h <= 0)
        return {};
    return QPoint(int(float(p.x() - left) * sx / w), int(float(p.y() - top) * sy / h));
}

QVector<PointRect> ZDeforMergeManager::adaptePointRectWithSacale(float width, float height)
{
    const float K = 1.77f;
    float L = 0, T = 0, R = width, B = height;
    if (width >= height * K) {
        L = (width - height * K) / 2;
        R = width - L;
    } else {
        T = (height - width / K) / 2;
        B = height - T;
    }
    const float mx = ((R - L) / 1.2f) * 0.1f;
    const float my = ((B - T) / 1.2f) * 0.1f;
    PointRect area{};
    area.pt[0] = {L, T};
    area.pt[1] = {R, T};
    area.pt[2] = {L, B};
    area.pt[3] = {R, B};
    PointRect inner{};
    inner.pt[0] = {L + mx, T + my};
    inner.pt[1] = {R - mx, T + my};
    inner.pt[2] = {L + mx, B - my};
    inner.pt[3] = {R - mx, B - my};
    return {area, inner};
}

void ZDeforMergeManager::customEvent(QEvent *event)
{
    if (int(event->type()) != ZMsg::ProjectClosed)
        return;
    const QList<QPointer<QObject>> pages = m_pages.values();
    m_pages.clear();
    for (const QPointer<QObject> &object : pages)
        if (IWarpPage *page = qobject_cast<IWarpPage *>(object.data()))
            page->closeForProject();
}

ZDeforMergeManager *DeforMergeManagerGetter()
{
    return ZDeforMergeManager::instance();
}
