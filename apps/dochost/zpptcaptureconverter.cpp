#include "zpptcaptureconverter.h"

#include <QTimer>
#include <atomic>
#include <exception>

#include "dochost.h"
#include "zdochostlog.h"
#include "zconvertedpdf.h"

namespace zpptcaptureconverter {
constexpr int PollMs = 30;
constexpr int Running = 1;
constexpr int Paused = 2;
// Show ids are apart from the report's markers 10 and 16.
std::atomic<qint64> g_nextShowId{1000};
} // namespace zpptcaptureconverter

ZPptCaptureConverter::ZPptCaptureConverter(const QString &filePath, const QString &argument, QObject *parent)
    : ZOfficeConverterBase(filePath, QString(), parent)
{
    const ZCaptureArgument parsed = ZCaptureArgument::parse(argument);
    m_segmentKey = parsed.segmentKey;
    m_startSlide = parsed.startSlide;
    m_requested = QSize(parsed.width, parsed.height);
    m_tick = new QTimer(this);
    m_tick->setInterval(zpptcaptureconverter::PollMs);
    connect(m_tick, &QTimer::timeout, this, [this] { poll(); });
}

ZPptCaptureConverter::~ZPptCaptureConverter()
{
    if (DocHost *host = qobject_cast<DocHost *>(parent()))
        host->setFrameAction(nullptr);
    m_tick->stop();
}

QSize ZPptCaptureConverter::fitToSlide(const QSize &requested, const QSizeF &slidePoints)
{
    const double sw = slidePoints.width();
    const double sh = slidePoints.height();
    if (qAbs(sw) <= 0.01 || qAbs(sh) <= 0.01)
        return requested;
    const double w = requested.width();
    const double h = requested.height();
    if (w * sh > h * sw)
        return QSize(int(h * sw / sh + 0.5), requested.height());
    return QSize(requested.width(), int(w * sh / sw + 0.5));
}

QSize ZPptCaptureConverter::boundedToSegment(const QSize &size)
{
    if (size.width() <= ZCaptureSegment::MaxWidth && size.height() <= ZCaptureSegment::MaxHeight)
        return size;
    return size.scaled(ZCaptureSegment::MaxWidth, ZCaptureSegment::MaxHeight, Qt::KeepAspectRatio);
}

bool ZPptCaptureConverter::convert()
{
    dochostlog::text(QStringLiteral("使用截图模式打开ppt:%1").arg(filePath()));
    try {
        m_deck = std::make_unique<ZConvertedPdf>();
        switch (m_deck->open(filePath(), qobject_cast<DocHost *>(parent()))) {
        case ZConvertedPdf::NotInstalled:
        case ZConvertedPdf::NoFolder:
            reportFailure(tr("无法启动ppt的Com组件"));
            return false;
        case ZConvertedPdf::NotOpened:
        case ZConvertedPdf::Unreadable:
            reportFailure(tr("找不到文件"));
            return false;
        case ZConvertedPdf::Opened:
            break;
        }
        m_count = m_deck->pageCount();
        if (m_count == 0) {
            reportFailure(tr("%1是一个空的ppt").arg(filePath()));
            return false;
        }
        QSize size = m_requested.isEmpty() ? m_deck->pixelSize(0) : m_requested;
        size = boundedToSegment(fitToSlide(size, m_deck->pageSizePoints(0)));
        if (size.isEmpty()) {
            reportFailure(tr("ppt无法进入播放模式"));
            return false;
        }
        m_position = qBound(1, m_startSlide, m_count);
        m_state = zpptcaptureconverter::Running;
        m_segment = std::make_unique<ZCaptureSegment>(m_segmentKey);
        if (m_segmentKey.isEmpty() || !m_segment->create()) {
            reportFailure(tr("ppt无法进入播放模式"));
            return false;
        }
        dochostlog::text(QStringLiteral("create meomery size : %1").arg(ZCaptureSegment::SegmentBytes));
        m_showId = zpptcaptureconverter::g_nextShowId.fetch_add(1);
        {
            QMutexLocker locker(&m_surfaceLock);
            m_size = size;
        }
        redraw();
        // Both buffers start taken; one frame into each, then the writer goes on with buffer 0.
        const QImage first = surface();
        if (!m_segment->writeFirst(first, first)) {
            reportFailure(tr("未找到窗口"));
            return false;
        }
        if (DocHost *host = qobject_cast<DocHost *>(parent()))
            host->setFrameAction([this] { writeFrame(); });
        addQuitAction([this] {
            if (DocHost *host = qobject_cast<DocHost *>(parent()))
                host->setFrameAction(nullptr);
            m_tick->stop();
            dochostlog::message("quit ppt");
        });
        m_running = true;
        const QSize shown = captureSize();
        reportSuccess(QStringLiteral("%1X%2X%3X%4X%5")
                          .arg(m_count)
                          .arg(shown.width())
                          .arg(shown.height())
                          .arg(10)
                          .arg(m_showId));
        return true;
    } catch (const std::exception &) {
        reportFailure(tr("捕捉到异常!"));
        return false;
    }
}

QSize ZPptCaptureConverter::captureSize() const
{
    QMutexLocker locker(&m_surfaceLock);
    return m_size;
}

QImage ZPptCaptureConverter::surface() const
{
    QMutexLocker locker(&m_surfaceLock);
    return m_surface;
}

bool ZPptCaptureConverter::isTicking() const
{
    return m_tick->isActive();
}

void ZPptCaptureConverter::redraw()
{
    const QSize size = captureSize();
    QImage picture = m_deck ? m_deck->pagePicture(m_position - 1, size) : QImage();
    if (picture.isNull()) {
        picture = QImage(size, QImage::Format_RGB32);
        picture.fill(Qt::black);
    }
    QMutexLocker locker(&m_surfaceLock);
    m_surface = picture;
}

bool ZPptCaptureConverter::writeFrame()
{
    if (!m_segment)
        return false;
    return m_segment->write(surface());
}

void ZPptCaptureConverter::poll()
{
    if (m_position != 0 && m_position != m_lastPosition) {
        m_lastPosition = m_position;
        reportPageChanged(QString::number(m_position));
    }
    const bool playing = m_state == zpptcaptureconverter::Running;
    if (playing != m_lastPlaying) {
        m_lastPlaying = playing;
        reportPlayState(playing);
    }
}

void ZPptCaptureConverter::resizeShow(const QSize &size)
{
    const QSize bounded = boundedToSegment(size);
    if (bounded.isEmpty())
        return;
    {
        QMutexLocker locker(&m_surfaceLock);
        m_size = bounded;
    }
    dochostlog::text(QStringLiteral("change size : %1, %2").arg(size.width()).arg(size.height()));
    redraw();
}

void ZPptCaptureConverter::onMessage(int type, const QVariant &argument)
{
    if (!m_running)
        return;
    switch (type) {
    case 6:
        m_tick->start();
        return;
    case 7:
        m_tick->stop();
        return;
    case 8:
        resizeShow(argument.toSize());
        return;
    default:
        viewStep(type, argument);
        return;
    }
}

void ZPptCaptureConverter::viewStep(int type, const QVariant &argument)
{
    using namespace zpptcaptureconverter;
    const int before = m_position;
    switch (type) {
    case 2:
        // No animation steps here: the very start of the show is slide 1.
        if (m_position > 1)
            --m_position;
        break;
    case 3:
        // The last slide is the end of the show.
        if (m_position < m_count)
            ++m_position;
        break;
    case 4: {
        const int slide = argument.toInt();
        dochostlog::text(QStringLiteral("setPage:%1").arg(slide));
        if (slide >= 1 && slide <= m_count)
            m_position = slide;
        break;
    }
    case 15: {
        const int next = m_state == Running ? Paused : Running;
        dochostlog::entry([next](QDebug &stream) { stream << "SetState(PpSlideShowState):" << next; });
        m_state = next;
        break;
    }
    default:
        break;
    }
    if (m_position != before)
        redraw();
}
