// Dropping media from the library on the canvas, locally and from remote control.

#include <QDataStream>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QtMath>
#include <cmath>

#include "platform/zconfig/zconfiger.h"
#include "model/media/zeffectmediaitem.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/stage/zmonitoritem.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/views/zprogrameditwidget_bars.h"
#include "surfaces/views/zprogrameditwidget_drop.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogrammanager.h"
#include "surfaces/views/zrendereditwidget.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/effects/zrendereffectobj.h"
#include "model/stage/zstageitem.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "actions/user/zusercallerimpl.h"
#include "base/core/zutility.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "actions/user/zfileflows.h"
#include "model/media/zmediatypes.h"
#include "base/toolkit/dialogs/zframedialogfor.h"

namespace {

constexpr int dropAudioType = 2;
constexpr int dropEntranceType = MT_Entrance;
constexpr int dropPlaylistType = MT_Playlist;
int dropBatchTypes() { return ZMediaKinds::kindsWith(ZMediaKindInfo::BatchDrop); }

// The type an item is judged by: an entrance's made type.
int judgedType(ZMediaItemBase *item)
{
    if (item && item->mediaType() == dropEntranceType) {
        if (auto *entrance = dynamic_cast<ZEntranceMeidaItem *>(item))
            return ZEntranceMeidaItem::displayType(entrance);
    }
    return item ? item->mediaType() : 0;
}

bool dropCapability(ZMediaItemBase *item, int bit)
{
    return ZMediaManager::typeFlags(judgedType(item)) & bit;
}

QString dropItemId(const QMimeData *data, const QString &format)
{
    QByteArray bytes = data->data(format);
    QDataStream stream(&bytes, QIODevice::ReadOnly);
    QString id;
    stream >> id;
    return id;
}

int evenRound(double value)
{
    return int(std::lround(value)) & ~1;
}

} // namespace

ZRenderRectBase *ZProgramEditDrops::fileTargetAt(const QPointF &viewPoint) const
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    ZProgramItem *program = ZProgramManager::instance()->currentProgram();
    if (!view || !program)
        return nullptr;
    return view->rectAt(viewPoint, [program](ZRenderRectBase *rect) {
        auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner());
        return file && file->program() == program && !file->isLocked() && ZMediaManager::typeFlag1(file->mediaType());
    });
}

ZRenderRectBase *ZProgramEditDrops::screenTargetAt(const QPointF &viewPoint) const
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (!view)
        return nullptr;
    return view->rectAt(viewPoint, [](ZRenderRectBase *rect) {
        auto *monitor = dynamic_cast<ZMonitorItem *>(rect->owner());
        return monitor && monitor->transform() != 1;
    });
}

ZRenderRectBase *ZProgramEditDrops::batchTargetAt(const QPointF &viewPoint) const
{
    if (ZRenderRectBase *file = fileTargetAt(viewPoint))
        return file;
    ZRenderEditWidget *view = m_w->renderEditWidget();
    return view ? view->rectAt(viewPoint, [](ZRenderRectBase *rect) { return dynamic_cast<ZMonitorItem *>(rect->owner()) != nullptr; })
                : nullptr;
}

int ZProgramEditDrops::dropKindAt(const QPointF &viewPoint) const
{
    if (fileTargetAt(viewPoint))
        return ZProgramEditWidget::DropReplace;
    if (screenTargetAt(viewPoint))
        return ZProgramEditWidget::DropScreen;
    return ZProgramEditWidget::DropAdd;
}

QString ZProgramEditDrops::getFileGuidOnPos(const QPointF &point) const
{
    if (!m_w->currentStage())
        return QStringLiteral("{nullptr_guid}");
    if (ZRenderRectBase *rect = fileTargetAt(point))
        return dynamic_cast<ZProgramFileItemBase *>(rect->owner())->guid();
    if (ZRenderRectBase *rect = screenTargetAt(point))
        return dynamic_cast<ZMonitorItem *>(rect->owner())->guid();
    return QString();
}

void ZProgramEditDrops::dragEnterEvent(QDragEnterEvent *event)
{
    m_dropKind = ZProgramEditWidget::DropNone;
    if (m_bars.isBlackShown())
        return;
    for (const QString &format : event->mimeData()->formats()) {
        if (!format.contains(QLatin1String("zmedia")) || format == QLatin1String("zmedia/preplan"))
            continue;
        event->acceptProposedAction();
        if (format.contains(QLatin1String("zmedia/effect")))
            m_dropKind = ZProgramEditWidget::DropEffect;
        return;
    }
    event->ignore();
}

void ZProgramEditDrops::dragMoveEvent(QDragMoveEvent *event)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (view && ZProgramManager::instance()->currentProgram()) {
        if (ZRenderRectBase *target = fileTargetAt(view->mapFrom(m_w, event->pos()))) {
            view->keepSelected({});
            view->setRectSelected(target, true, true);
        }
    }
}

void ZProgramEditDrops::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_dropKind = ZProgramEditWidget::DropNone;
}

void ZProgramEditDrops::dropEvent(QDropEvent *event)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    // A view that is not shown (black-out page) takes no drop
    if (!view || !m_bars.isPageShown(view)) {
        m_dropKind = ZProgramEditWidget::DropNone;
        event->accept();
        return;
    }
    const QMimeData *data = event->mimeData();
    QList<ZMediaItemBase *> batch;
    ZMediaItemBase *single = nullptr;
    int formats = 0;
    for (const QString &format : data->formats()) {
        if (!format.contains(QLatin1String("zmedia")))
            continue;
        ++formats;
        ZMediaItemBase *item = ZMediaManager::instance()->findItem(dropItemId(data, format));
        if (!item)
            continue;
        if (item->mediaType() & dropBatchTypes())
            batch << item;
        single = item;
    }
    const QPointF point = view->mapFrom(m_w, event->pos());
    if (formats > 1) {
        if (m_w->isCanvasLocked()) {
            ZTipDlg::warning(m_w, tr("添加文件"), tr("编辑区已被锁定，请解除锁定后操作!"));
            m_dropKind = ZProgramEditWidget::DropNone;
            return;
        }
        ZMediaGroup *group = ZMediaManager::instance()->currentGroup();
        QString word = tr("预案");
        if (group && group->guid() == QLatin1String("{70A9AC15-202B-45C7-9183-E3028301B86D}"))
            word = tr("主ZV");
        else if (group && (group->groupType() & 0x100))
            word = tr("节目");
        const QString title = tr("批量生成%1").arg(word);
        ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
        if (!batchTargetAt(point) || !registry->contains(getFileGuidOnPos(point))) {
            ZTipDlg::question(m_w, title, tr("目标位置不支持批量替换生成%1").arg(word), ZFrameDialog::Ok);
            return;
        }
        // The items are held by GUID: any may go while the question is open
        QStringList chosen;
        for (ZMediaItemBase *item : batch)
            chosen << item->guid();
        bool make = ZConfiger::instance()->getConfigBool(QStringLiteral("neverNotifyBatchMakePreplan"));
        if (!make) {
            ZTipDlg tip(ZTipDlg::Question, title,
                        tr("目前仅支持图片、视频、office、采集卡、NDI、截屏、自定义表格、\n网络流素材类型批量生成%3,您当前选中了%1个素材,"
                           "支持批量替换的素材个数为%2,\n是否批量生成%4?")
                            .arg(formats)
                            .arg(batch.size())
                            .arg(word, word),
                        ZFrameDialog::Ok | ZFrameDialog::Cancel, m_w);
            tip.setDefaultButton(ZFrameDialog::Ok);
            tip.setNeverNotifyVisible();
            make = execFrameFor(tip, nullptr) == ZFrameDialog::Ok;
            if (make && tip.getNeverNotifyResult())
                ZUserCallerImpl::instance()->sysSetting({{QStringLiteral("neverNotifyBatchMakePreplan"), true}});
        }
        if (!make)
            return;
        QStringList ids;
        for (const QString &guid : chosen) {
            if (registry->contains(guid))
                ids << guid;
        }
        const QString target = getFileGuidOnPos(point);
        if (registry->contains(target))
            ZUserCallerImpl::instance()->addPreplanRemote(ids, target);
        view->setFocus();
        event->accept();
        return;
    }
    if (single)
        dropMediaProcess(single, point, true);
    view->setFocus();
    event->accept();
}

ZProgramEditWidget::E_DropRet ZProgramEditDrops::dropMediaProcess(ZMediaItemBase *item, const QPointF &point, bool)
{
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (!view || !item)
        return ZProgramEditWidget::DropHandled;
    if (m_dropKind == ZProgramEditWidget::DropEffect) {
        ZRenderRectBase *rect = view->rectAt(point);
        if (!rect)
            return ZProgramEditWidget::DropHandled;
        auto *effect = dynamic_cast<ZEffectMediaItem *>(item);
        auto *file = dynamic_cast<ZProgramFileItemBase *>(rect->owner());
        if (effect && file && !file->isLocked()) {
            zmsg::post<ZMsg::EditFileSelected>(nullptr, file, false);
            ZFileFlows::addEffectFromPack(file, effect->effectPack());
            ZFileFlows::enableEffect(file, effect->effectType(), true);
        }
        view->setEditRect(rect);
        return ZProgramEditWidget::DropHandled;
    }
    ZRenderRectBase *target = fileTargetAt(point);
    m_dropKind = target ? ZProgramEditWidget::DropReplace : ZProgramEditWidget::DropAdd;
    if (!target && (target = screenTargetAt(point)))
        m_dropKind = ZProgramEditWidget::DropScreen;
    const QPointF canvasPoint = view->mapWidgetToCanvas(point);
    auto *file = target ? dynamic_cast<ZProgramFileItemBase *>(target->owner()) : nullptr;
    const bool replacing = m_dropKind == ZProgramEditWidget::DropReplace && file && dropCapability(item, 0x1);
    if (!replacing && m_w->isCanvasLocked()) {
        ZTipDlg::warning(m_w, tr("添加文件"), tr("编辑区已被锁定，请解除锁定后操作!"));
        return ZProgramEditWidget::DropLocked;
    }
    if (m_dropKind == ZProgramEditWidget::DropAdd) {
        addMedia(item, canvasPoint);
    } else if (m_dropKind == ZProgramEditWidget::DropScreen) {
        auto *screen = dynamic_cast<ZMonitorItem *>(target->owner());
        if (dropCapability(item, 0x40) && screen)
            fillScreen(item, screen);
        else
            addMedia(item, canvasPoint);
    } else if (replacing && file->program() == ZProgramManager::instance()->currentProgram()) {
        m_w->replaceMedia(file, item);
    } else {
        addMedia(item, canvasPoint);
    }
    m_dropKind = ZProgramEditWidget::DropNone;
    return ZProgramEditWidget::DropHandled;
}

void ZProgramEditDrops::fillScreen(ZMediaItemBase *item, ZMonitorItem *screen)
{
    ZRenderRectBase *first = screen->getRenderRectAt(0);
    addMediaInRect(item, screen->getInfo().position, first ? first->angle() : 0.0f, false);
}

ZMediaItemBase *ZProgramEditDrops::realItemOf(ZMediaItemBase *item, bool mediaGroupByName)
{
    auto *entrance = dynamic_cast<ZEntranceMeidaItem *>(item);
    if (!entrance)
        return item;
    ZMediaManager *manager = ZMediaManager::instance();
    ZMediaGroup *group = mediaGroupByName ? manager->topGroupByName(tr("素材")) : manager->topGroup(1);
    return entrance->instance(group, ZSafeObjectRegistry::createGuid());
}

QSize ZProgramEditDrops::displaySizeOf(ZMediaItemBase *item)
{
    const st_MediaInfoStru &info = item->info();
    int width = info.width;
    int height = info.height;
    if (item->mediaType() == dropAudioType)
        return QSize(512, 512);
    // Folded text: lines of the fold width, as many as the text needs
    if (auto *subtitle = dynamic_cast<ZSubtitleMediaItem *>(item)) {
        const st_SubtitleMediaStru settings = subtitle->settings();
        if (settings.fold && settings.foldSize > 0 && width >= settings.foldSize) {
            height = int(std::ceil(double(width) / settings.foldSize)) * height;
            width = settings.foldSize;
        }
    }
    if (width == 0)
        width = 960;
    if (height == 0)
        height = 540;
    float ratio = info.aspect;
    if (qAbs(ratio) < 1e-5f)
        ratio = 1.0f;
    int outWidth = width;
    int outHeight = height;
    fitSizeKeepRatio(width, height, ratio, outWidth, outHeight);
    return QSize(outWidth, outHeight);
}

ZProgramFileItemBase *ZProgramEditDrops::addMedia(ZMediaItemBase *item, const QPointF &canvasPoint)
{
    item = realItemOf(item, false);
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (!item || !view)
        return nullptr;
    const QSize size = displaySizeOf(item);
    const double x = canvasPoint.x();
    const double y = canvasPoint.y();
    const int halfW = size.width() / 2;
    const int halfH = size.height() / 2;
    PointRect rect{};
    rect.pt[0] = {x - halfW, y - halfH};
    rect.pt[1] = {x + halfW, y - halfH};
    rect.pt[2] = {x - halfW, y + halfH};
    rect.pt[3] = {x + halfW, y + halfH};
    view->fitRectToView(rect);
    if (item->mediaType() == dropAudioType) {
        const double left = rect.pt[0].x;
        const double top = rect.pt[0].y;
        rect.pt[0] = {left, top};
        rect.pt[1] = {left + 512, top};
        rect.pt[2] = {left, top + 512};
        rect.pt[3] = {left + 512, top + 512};
    }
    return addMediaInRect(item, rect, 0.0f, false);
}

ZProgramFileItemBase *ZProgramEditDrops::addMediaInRect(ZMediaItemBase *item, PointRect rect, float angle, bool keepRatio)
{
    item = realItemOf(item, true);
    if (!item)
        return nullptr;
    if (keepRatio && item->mediaType() != dropPlaylistType) {
        auto length = [](const PointD &a, const PointD &b) { return std::hypot(b.x - a.x, b.y - a.y); };
        const double w = length(rect.pt[0], rect.pt[1]);
        const double h = length(rect.pt[0], rect.pt[2]);
        const QSize size = displaySizeOf(item);
        const double s = size.height() > 0 ? double(size.width()) / size.height() : 1.0;
        int fittedW = evenRound(h * s);
        int fittedH = int(h);
        if (fittedW > w) {
            fittedW = int(w);
            fittedH = evenRound(w / s);
        }
        const int dx = int((w - fittedW) / 2);
        const int dy = int((h - fittedH) / 2);
        const double cx = (rect.pt[0].x + rect.pt[3].x) / 2;
        const double cy = (rect.pt[0].y + rect.pt[3].y) / 2;
        const double rad = qDegreesToRadians(double(angle));
        const double corners[4][2] = {{-w / 2 + dx, -h / 2 + dy}, {w / 2 - dx, -h / 2 + dy}, {-w / 2 + dx, h / 2 - dy}, {w / 2 - dx, h / 2 - dy}};
        for (int i = 0; i < 4; ++i) {
            rect.pt[i].x = cx + corners[i][0] * std::cos(rad) - corners[i][1] * std::sin(rad);
            rect.pt[i].y = cy + corners[i][0] * std::sin(rad) + corners[i][1] * std::cos(rad);
        }
    }
    // The user-operation layer reuses a file already showing the medium unless Shift is held
    ZProgramItem *program = ZProgramManager::instance()->currentProgram();
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    if (program && registry->isAlive(program) && program->getCurrentLayer())
        ZUserCallerImpl::instance()->addMediaToLayer(item->guid(), program->getCurrentLayer()->guid(), rect, 0, true);
    return nullptr;
}

bool ZProgramEditDrops::replaceMedia(const QList<ZProgramFileItemBase *> &files, ZMediaItemBase *item, bool, bool, bool)
{
    ZSafeObjectRegistry *registry = ZSafeObjectRegistry::instance();
    QStringList ids;
    for (ZProgramFileItemBase *file : files) {
        if (file && registry->isAlive(file))
            ids << file->guid();
    }
    // Alt and Shift are read there
    ZUserCallerImpl::instance()->replaceFile(ids, item->guid());
    return true;
}

int ZProgramEditDrops::onDrogTest(const QString &mediaId, const QPointF &viewPoint, const QPointF &, bool onlyReplace)
{
    ZMediaItemBase *item = ZMediaManager::instance()->findItem(mediaId);
    if (!item)
        return 0;
    // A remote drag has no drag data: an effect item makes it an effect drop
    if (auto *effect = dynamic_cast<ZEffectMediaItem *>(item)) {
        m_remoteDropKind = ZProgramEditWidget::DropEffect;
        ZRenderEditWidget *view = m_w->renderEditWidget();
        ZRenderRectBase *rect = view ? view->rectAt(viewPoint) : nullptr;
        auto *file = rect ? dynamic_cast<ZProgramFileItemBase *>(rect->owner()) : nullptr;
        if (file && !file->isLocked()) {
            ZFileFlows::addEffectFromPack(file, effect->effectPack());
            ZFileFlows::enableEffect(file, effect->effectType(), true);
        }
        return 0;
    }
    m_remoteDropKind = dropKindAt(viewPoint);
    if (onlyReplace && m_remoteDropKind != ZProgramEditWidget::DropReplace)
        return 2;
    return -1;
}

void ZProgramEditDrops::onDropFileToCanvars(const QString &mediaId, const QPointF &viewPoint, const QPointF &canvasPoint)
{
    ZMediaItemBase *item = ZMediaManager::instance()->findItem(mediaId);
    ZRenderEditWidget *view = m_w->renderEditWidget();
    if (!item)
        return;
    switch (m_remoteDropKind) {
    case ZProgramEditWidget::DropAdd:
        addMedia(item, canvasPoint);
        break;
    case ZProgramEditWidget::DropScreen: {
        ZMonitorItem *screen = dropCapability(item, 0x40)
            ? ZMonitorManager::instance()->screenAt(qMakePair(canvasPoint.x(), canvasPoint.y()), true)
            : nullptr;
        if (screen)
            fillScreen(item, screen);
        else
            addMedia(item, canvasPoint);
        break;
    }
    case ZProgramEditWidget::DropReplace: {
        ZRenderRectBase *rect = view ? view->rectAt(viewPoint) : nullptr;
        auto *file = rect ? dynamic_cast<ZProgramFileItemBase *>(rect->owner()) : nullptr;
        if (file && dropCapability(item, 0x1))
            m_w->replaceMedia(file, item);
        else
            addMedia(item, canvasPoint);
        break;
    }
    default:
        break;
    }
    if (view)
        view->setFocus();
}
