#include "kinds/items/boxbody/zboxbodymediaitem.h"
#include "kinds/items/zkindsitemsinit.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <cmath>

#include "base/core/zglobalinitializer.h"
#include "model/media/zkindpack.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediakindinfo.h"
#include "kinds/items/boxbody/cmdaddboxbody.h"

namespace zboxbodymediaitem {
// Sides and counts beyond this are held to it before anything is allocated
constexpr int Largest = 16384;

int held(int value)
{
    return qBound(0, value, Largest);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ZBoxBodyMediaItem", text);
}
} // namespace zboxbodymediaitem

ZBoxBodyMediaItem::ZBoxBodyMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    // A still picture: the request loop only looks at the mark
    setFramePause(100);
    setMimeText(QStringLiteral("zmedia/boxbody"));
    setIconPath(QStringLiteral(":/mediaitem/Resources/mediaItem/icon_boxBodyS.png"));
    setColor(QColor(QStringLiteral("#7a7a78")));
    setGeneratedDuration(60000);
    info().width = m_settings.boxWidth;
    info().height = m_settings.boxHeight;
}

ZBoxBodyMediaItem *ZBoxBodyMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZBoxBodyMediaItem(MT_LedCabinet, guid, ZMediaItemBase::typeName(MT_LedCabinet));
    if (group)
        group->addChild(item, -1, false);
    return item;
}

st_BoxBodyMediaStru ZBoxBodyMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

void ZBoxBodyMediaItem::applySettings(const st_BoxBodyMediaStru &settings)
{
    using namespace zboxbodymediaitem;
    {
        QMutexLocker lock(&settingsLock());
        m_settings = settings;
        static_cast<st_MediaInfoStru &>(m_settings) = st_MediaInfoStru();
        m_settings.boxWidth = held(settings.boxWidth);
        m_settings.boxHeight = held(settings.boxHeight);
        m_settings.boxRow = held(settings.boxRow);
        m_settings.boxCol = held(settings.boxCol);
        info().width = m_settings.boxWidth;
        info().height = m_settings.boxHeight;
    }
    m_changed = true;
    applySizeToHolders(false);
}

QString ZBoxBodyMediaItem::cabinetNumber(int row, int column, int serialMode)
{
    if (serialMode == 0)
        return QString(QChar('A' + row % 26)) + QString::number(column + 1);
    return QStringLiteral("%1-%2").arg(row + 1).arg(column + 1);
}

QImage ZBoxBodyMediaItem::paintBoxBody(const st_BoxBodyMediaStru &record)
{
    using namespace zboxbodymediaitem;
    const int W = held(record.boxWidth);
    const int H = held(record.boxHeight);
    if (W <= 0 || H <= 0)
        return QImage();
    QImage picture(W, H, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    paintBoxBody(painter, record);
    painter.end();
    return picture;
}

void ZBoxBodyMediaItem::paintBoxBody(QPainter &painter, const st_BoxBodyMediaStru &record)
{
    using namespace zboxbodymediaitem;
    const int W = held(record.boxWidth);
    const int H = held(record.boxHeight);
    const int R = held(record.boxRow);
    const int C = held(record.boxCol);
    if (W <= 0 || H <= 0)
        return;
    const qreal cw = C > 0 ? qreal(W) / C : 0;
    const qreal ch = R > 0 ? qreal(H) / R : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QFont base = painter.font();
    base.setFamily(QStringLiteral("微软雅黑"));

    // Fill
    if (record.fillMode == 2) {
        painter.fillRect(QRect(0, 0, W, H), record.brush);
    } else if (record.fillMode == 0) {
        for (int i = 0; i < R; ++i)
            for (int j = 0; j < C; ++j)
                painter.fillRect(QRectF(j * cw, i * ch, cw, ch), (i + j) % 2 == 0 ? record.oddColor : record.evenColor);
    } else if (record.fillMode == 1 && C > 0) {
        QList<QColor> colours;
        for (const QString &name : record.colorBar.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QColor colour(name.trimmed());
            if (colour.isValid())
                colours << colour;
        }
        if (!colours.isEmpty()) {
            for (int k = 0; k < C; ++k) {
                const int index = int(std::lround((k + 1) * 0.5) - 1) % colours.size();
                painter.fillRect(QRectF(k * cw, 0, cw, H), colours.at(index));
            }
        }
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    // Cabinet numbers
    if (record.enSerial && R > 0 && C > 0) {
        QFont font = base;
        font.setPixelSize(qMax(1, record.serialFontSize));
        painter.setFont(font);
        painter.setPen(record.serialColor);
        for (int i = 0; i < R; ++i) {
            for (int j = 0; j < C; ++j) {
                painter.drawText(QRectF(j * cw, i * ch, cw, ch), Qt::AlignCenter, cabinetNumber(i, j, record.serialMode));
            }
        }
    }
    // Grid lines, inset by the frame's width at both ends
    if (record.enInnerLine) {
        painter.setPen(QPen(record.innerColor, record.innerWidth));
        for (int i = 1; i < R; ++i) {
            const int y = int(ch * i);
            painter.drawLine(record.outerWidth, y, W - record.outerWidth, y);
        }
        for (int i = 1; i < C; ++i) {
            const int x = int(cw * i);
            painter.drawLine(x, record.outerWidth, x, H - record.outerWidth);
        }
    }
    if (record.enOuterLine) {
        painter.setPen(QPen(record.outerColor, record.outerWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, W, H);
    }
    if (record.enDiagonal) {
        painter.setPen(QPen(record.diagonalColor, record.diagonalWidth));
        painter.drawLine(0, 0, W, H);
        painter.drawLine(0, H, W, 0);
    }
    if (record.enRing) {
        painter.setPen(QPen(record.ringColor, record.ringWidth));
        painter.setBrush(Qt::NoBrush);
        const int r = record.ringRadius;
        painter.drawEllipse(QRect(W / 2 - r, H / 2 - r, 2 * r, 2 * r));
    }
    // The resolution above the cabinet count, near the bottom edge
    QFont numFont = base;
    numFont.setPixelSize(qMax(1, record.numFontSize));
    QFont resoFont = base;
    resoFont.setPixelSize(qMax(1, record.resoFontSize));
    const int h1 = int(QFontMetrics(numFont).height() * 1.1);
    const int h2 = int(QFontMetrics(resoFont).height() * 1.1);
    if (record.enResolution) {
        painter.setPen(QPen(record.resoColor, 1));
        painter.setFont(resoFont);
        painter.drawText(QRect(0, H - h2 - h1 - 88, W, h2), Qt::AlignCenter,
                         tr("分辨率") + QStringLiteral(":%1*%2").arg(W).arg(H));
    }
    if (record.enBodyNum) {
        painter.setPen(QPen(record.numColor, 1));
        painter.setFont(numFont);
        painter.drawText(QRect(0, H - h1 - 88, W, h1), Qt::AlignCenter,
                         tr("箱体数:") + QString::number(qint64(R) * C));
    }
    painter.restore();
}

QImage ZBoxBodyMediaItem::drawPicture() const
{
    return paintBoxBody(settings());
}

bool ZBoxBodyMediaItem::needsDrawing()
{
    return m_changed.exchange(false);
}

ZMediaItemBase *ZBoxBodyMediaItem::fromPack(ZDataPack pack)
{
    return ZKindPack::withSettingsFromPack<ZBoxBodyMediaItem, st_BoxBodyMediaStru>(pack);
}

void ZBoxBodyMediaItem::writePack(ZDataPack &pack)
{
    ZGeneratedImageMediaItemBase::writePack(pack);
    ZKindPack::writeSettings(*this, settings(), pack);
}

void ZBoxBodyMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::updateWithRecord<st_BoxBodyMediaStru>(*this, pack,
                                                     [this](const st_BoxBodyMediaStru &record) { applySettings(record); });
}

void registerBoxBodyKind()
{
    using namespace zboxbodymediaitem;
    ZMediaKindInfo kind = ZMediaKindInfo::plain(
        MT_LedCabinet, QT_TRANSLATE_NOOP("ZMediaManager", "箱体图"), QT_TRANSLATE_NOOP("ZMediaItemBase", "箱体图"),
        ZMediaKindInfo::Replaceable | ZMediaKindInfo::TakesDrops | ZMediaKindInfo::Editable |
            ZMediaKindInfo::Generated | ZMediaKindInfo::Overlay | ZMediaKindInfo::NoNaturalEnd |
            ZMediaKindInfo::NoDuration | ZMediaKindInfo::LibraryEdit | ZMediaKindInfo::BatchDrop |
            ZMediaKindInfo::LibraryEditEntry | ZMediaKindInfo::AspectChoice | ZMediaKindInfo::NoSoundOutput);
    kind.icon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_boxBodyB.png");
    kind.thumbnail = QStringLiteral("icon_boxBodyB.png");
    kind.entranceIcon = QStringLiteral(":/mediaitem/Resources/mediaItem/icon_boxBodyS.png");
    kind.record = [] { return QSharedPointer<st_MediaInfoStru>(new st_BoxBodyMediaStru); };
    kind.mediaItem = &ZBoxBodyMediaItem::fromPack;
    kind.addCommand = ZMediaKindInfo::addCommandOf<CmdImpl::Media::AddBoxBody>();
    kind.entrancePlace = 9;
    ZMediaKinds::registerKind(kind);
}
