#include "surfaces/timeline/widgets/ztimefileitem.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/timeline/effects/zeffectitem.h"
#include "surfaces/timeline/effects/zeffectline.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "drivers/timeline/ztimelinefile.h"

namespace {
// The opacity effect of the catalogue: its first curve is drawn over the cell.
constexpr int OpacityEffect = 6;
} // namespace

ZTimeFileItem::ZTimeFileItem(ZTimeLineFile *file, ZTimeLayerItem *row, QObject *parent)
    : ZTimeCellItem(file, row, parent)
{
    if (file) {
        // Times typed on the property page
        connect(file, &ZTimeLineFile::offsetTyped, this, [this](int ms) { moveTo(ms, false); });
        connect(file, &ZTimeLineFile::endTyped, this, [this](int ms) { setEndTime(ms); });
    }
    if (ZTimeEffect *effects = file ? file->timeEffect() : nullptr) {
        connect(effects, &ZTimeEffect::effectSwitch, this, &ZTimeFileItem::onEffectSwitch);
        if (effects->effectItem(OpacityEffect))
            onEffectSwitch(OpacityEffect, true);
    }
}

ZTimeLineFile *ZTimeFileItem::file() const
{
    return qobject_cast<ZTimeLineFile *>(m_mirror.data());
}

int ZTimeFileItem::startTime() const
{
    return file() ? int(qBound<qint64>(0, file()->playProperty().offset, DayMs)) : 0;
}

int ZTimeFileItem::duration() const
{
    return file() ? int(qBound<qint64>(0, file()->playProperty().length, DayMs)) : 0;
}

void ZTimeFileItem::apply(qint64 start, qint64 length, bool follow, bool refresh)
{
    ZTimeLineFile *mirror = file();
    if (!mirror)
        return;
    ZPlayProperty property = mirror->playProperty();
    property.offset = start;
    property.length = length;
    property.reserved1 = follow ? 1 : 0;
    mirror->setPlayProperty(property);
    if (refresh && m_row)
        m_row->refresh();
}

void ZTimeFileItem::setBeginTime(int time, bool follow)
{
    const int end = endTime();
    const int start = qMin(qMax(time, 0), end - 1);
    apply(start, end - start, follow, true);
    emit offsetChanged();
}

void ZTimeFileItem::setEndTime(int time)
{
    const int start = startTime();
    const int end = qMin(qMax(time, start + 1), DayMs);
    apply(start, end - start, false, true);
}

void ZTimeFileItem::moveTo(int time, bool follow)
{
    const int length = duration();
    apply(qMin(qMax(time, 0), DayMs - length), length, follow, true);
    emit offsetChanged();
}

void ZTimeFileItem::moveToLayer(ZTimeLayerItem *row)
{
    if (file() && row)
        file()->moveToLayer(row->layer());
}

void ZTimeFileItem::commitPosition()
{
    if (file())
        file()->setPlayProperty(file()->playProperty());
}

ZDataPack ZTimeFileItem::cellPack() const
{
    return file() ? file()->bindData() : ZDataPack();
}

void ZTimeFileItem::onEffectSwitch(int id, bool on)
{
    if (id != OpacityEffect)
        return;
    ZTimeEffect *effects = file() ? file()->timeEffect() : nullptr;
    m_shownEffect = on && effects ? effects->effectItem(OpacityEffect) : nullptr;
    if (m_shownEffect) {
        if (QSharedPointer<ZEffectLine> line = m_shownEffect->line(0))
            connect(line.data(), &ZEffectLine::lineChanged, this, [this] {
                if (m_row)
                    m_row->refresh();
            }, Qt::UniqueConnection);
    }
    if (m_row)
        m_row->refresh();
}

void ZTimeFileItem::paintStrip(QPainter &painter, const ZTimeCellPaintContext &context, int x0, int x1,
                               const QPixmap &thumbnail, const QString &name)
{
    const int h = painter.viewport().height();
    const int a = thumbnail.height() ? h * thumbnail.width() / thumbnail.height() : 0;
    QFont font = painter.font();
    font.setFamily(QObject::tr("微软雅黑"));
    font.setPixelSize(14);
    const QFontMetrics metrics(font);
    QString text = name;
    int w = metrics.boundingRect(QRect(0, 0, 10000, h), Qt::AlignLeft | Qt::AlignVCenter, text).width();
    if (w > 400) {
        text = metrics.elidedText(text, Qt::ElideRight, 400);
        w = 400;
    }
    QImage label(w + a + 20, qMax(h, 1), QImage::Format_ARGB32_Premultiplied);
    label.fill(QColor(QStringLiteral("#3c3d41")));
    {
        QPainter labelPainter(&label);
        if (!thumbnail.isNull())
            labelPainter.drawPixmap(QRect(0, 0, a, h), thumbnail);
        labelPainter.setPen(QColor(QStringLiteral("#EEEEEE")));
        labelPainter.setFont(font);
        labelPainter.drawText(QRect(a, 0, w + 20, h), Qt::AlignCenter, text);
    }
    painter.translate(x0, context.top);
    const QRect cell(0, 0, x1 == x0 ? 1 : x1 - x0, h - 1);
    painter.fillRect(cell, QColor(QStringLiteral("#3c3d41")));
    painter.fillRect(cell, QBrush(label));
    const QString outline = (context.state & 2) ? QStringLiteral("#63B0FF")
                            : (context.state & 1) ? QStringLiteral("#2687FE")
                                                  : QString();
    if (!outline.isEmpty()) {
        painter.setPen(QPen(QColor(outline), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(1, 1, -1, -1));
    }
}

void ZTimeFileItem::paint(QPainter &painter, const ZTimeCellPaintContext &context)
{
    ZTimeLineFile *mirror = file();
    if (!mirror || !context.timeLine)
        return;
    painter.save();
    const int start = startTime();
    const int x0 = context.timeLine->timeToX(start);
    const int x1 = context.timeLine->timeToX(start + duration());
    paintStrip(painter, context, x0, x1, mirror->thumbnail(), mirror->name());
    if (m_shownEffect) {
        if (QSharedPointer<ZEffectLine> line = m_shownEffect->line(0)) {
            const QRect view = painter.viewport();
            const QRect cell(0, 0, x1 == x0 ? 1 : x1 - x0, view.height() - 1);
            // The curve drawn over the cell's own span only
            QImage curve(cell.size(), QImage::Format_ARGB32_Premultiplied);
            curve.fill(Qt::transparent);
            QPainter curvePainter(&curve);
            curvePainter.setRenderHint(QPainter::Antialiasing);
            curvePainter.setPen(QPen(QColor(QStringLiteral("#cccccc")), 1));
            curvePainter.translate(-x0, 0);
            line->paintCurve(&curvePainter, context.timeLine, ZEffectLine::VRange(3, view.height() - 6));
            curvePainter.end();
            painter.setCompositionMode(QPainter::CompositionMode_Difference);
            painter.drawImage(cell, curve);
        }
    }
    painter.restore();
}
