#include "surfaces/mediapanels/zmedialistitemwidget.h"

#include <QTimer>
#include <QTreeWidget>

#include "model/media/zcorefilemediaitembase.h"
#include "model/media/zentrancemeidaitem.h"
#include "model/media/zimagemediaitem.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int Columns = 5;
constexpr int AudioType = 2;
constexpr int PictureType = 4;
constexpr int CaptureCardType = MT_CaptureCard;
constexpr int Initialising = 2;
constexpr int Ready = 3;
constexpr int Failed = 4;
constexpr int SourcePresent = 7;
constexpr int RowSourceMissing = 6;
// One animation step for every loading row of the process.
int loadingStep = 0;

QString durationText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    return QString::asprintf("%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
}

bool hasFailed(int initState)
{
    return initState == Failed || initState == 1;
}
} // namespace

ZMediaListItemWidget::ZMediaListItemWidget(const QStringList &texts, ZMediaContainerBase *parent)
    : ZMediaDisplayWidget(parent), QTreeWidgetItem(texts), m_loadingTimer(new QTimer(this))
{
    setMouseTracking(true);
    hide();
    m_loadingTimer->setInterval(LoadingIntervalMs);
    connect(m_loadingTimer, &QTimer::timeout, this, &ZMediaListItemWidget::advanceLoading);
}

ZMediaListItemWidget::~ZMediaListItemWidget() = default;

const QColor &ZMediaListItemWidget::failedColor()
{
    static const QColor colour(255, 0, 0);
    return colour;
}

const QColor &ZMediaListItemWidget::disabledColor()
{
    static const QColor colour(80, 80, 80);
    return colour;
}

const QColor &ZMediaListItemWidget::optimisedColor()
{
    static const QColor colour(139, 239, 219);
    return colour;
}

ZMediaListContainer *ZMediaListItemWidget::getContainer() const
{
    return qobject_cast<ZMediaListContainer *>(container());
}

QString ZMediaListItemWidget::getMediaListItemGuid() const
{
    return mediaNode() ? mediaNode()->guid() : QString();
}

QPixmap ZMediaListItemWidget::getLoadingIcon(int index)
{
    static const QList<QPixmap> frames = [] {
        QList<QPixmap> loaded;
        for (int i = 1; i <= LoadingFrames; ++i)
            loaded.append(QPixmap(QStringLiteral(":/mediaitem/Resources/mediaItem/loading/%1.png").arg(i)));
        return loaded;
    }();
    static const QPixmap none;
    return index >= 0 && index < frames.size() ? frames.at(index) : none;
}

bool ZMediaListItemWidget::isLoadingAnimated() const
{
    return m_loadingTimer->isActive();
}

void ZMediaListItemWidget::advanceLoading()
{
    setIcon(0, QIcon(getLoadingIcon(loadingStep % LoadingFrames)));
    loadingStep = (loadingStep + 1) % LoadingFrames;
}

void ZMediaListItemWidget::setLoading(bool on)
{
    if (on && !m_loadingTimer->isActive())
        m_loadingTimer->start();
    else if (!on)
        m_loadingTimer->stop();
}

void ZMediaListItemWidget::setAllColumnsColor(const QColor &colour)
{
    for (int column = 0; column < Columns; ++column)
        setForeground(column, colour);
}

void ZMediaListItemWidget::setSizeText()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    // Sound has no frame size
    if (item->mediaType() == AudioType)
        setText(2, tr("无"));
    else
        setText(2, QStringLiteral("%1*%2").arg(item->info().width).arg(item->info().height));
}

bool ZMediaListItemWidget::setMediaNode(ZMediaNode *node)
{
    if (auto *item = qobject_cast<ZMediaItemBase *>(node)) {
        const QString name = item->name();
        const QString path = item->path();
        setText(0, name);
        QTreeWidgetItem::setToolTip(0, name);
        setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
        setText(1, item->typeName());
        if (item->mediaType() == AudioType)
            setText(2, tr("无"));
        else
            setText(2, QStringLiteral("%1*%2").arg(item->info().width).arg(item->info().height));
        setText(3, durationText(item->duration()));
        setText(4, path.isEmpty() ? tr("无") : path);
        QTreeWidgetItem::setToolTip(4, path);
        ZMediaDisplayWidget::setMediaNode(node);
        connect(item, &ZMediaItemBase::pitureOptChangeSignal, this, &ZMediaListItemWidget::onPictureOptChange,
                Qt::UniqueConnection);
        connect(item, &ZMediaItemBase::durationChangedSignal, this, &ZMediaListItemWidget::onMediaStateChanged,
                Qt::UniqueConnection);
        connect(item, &ZMediaItemBase::enableChanged, this, &ZMediaListItemWidget::onMediaStateChanged,
                Qt::UniqueConnection);
        connect(item, &ZMediaItemBase::splitParentChanged, this, &ZMediaListItemWidget::onItemThumbChanged,
                Qt::UniqueConnection);
        connect(item, &ZMediaItemBase::visibleChanged, this, &ZMediaListItemWidget::setShow, Qt::UniqueConnection);
    } else if (auto *group = qobject_cast<ZMediaGroup *>(node)) {
        setText(0, group->name());
        setForeground(0, QColor(Qt::white));
        setIcon(0, QIcon(QStringLiteral(":/groupnavi/Resources/GroupNavi/icon_selectfile.png")));
        ZMediaDisplayWidget::setMediaNode(node);
    } else {
        return ZMediaDisplayWidget::setMediaNode(node);
    }
    m_show = node->isVisible();
    return true;
}

void ZMediaListItemWidget::updateControls()
{
    onMediaStateChanged();
}

void ZMediaListItemWidget::refreshName()
{
    ZMediaItemBase *item = mediaItem();
    if (!item || item->name().isEmpty())
        return;
    QTreeWidget *tree = treeWidget();
    const bool blocked = tree ? tree->blockSignals(true) : false;
    setText(0, item->name());
    QTreeWidgetItem::setToolTip(0, item->name());
    if (tree)
        tree->blockSignals(blocked);
}

void ZMediaListItemWidget::refreshGroupName()
{
    if (auto *group = qobject_cast<ZMediaGroup *>(mediaNode()))
        setText(0, group->name());
}

void ZMediaListItemWidget::startRename()
{
    QTreeWidget *tree = treeWidget();
    if (!getContainer() || !tree)
        return;
    setFlags(flags() | Qt::ItemIsEditable);
    tree->editItem(this, 0);
    setFlags(flags() & ~Qt::ItemIsEditable);
}

QPixmap ZMediaListItemWidget::splitPiece(ZMediaItemBase *item) const
{
    ZMediaItemBase *parent = item->splitParent();
    if (!parent || parent->initState() != Ready || parent->sourceState() != SourcePresent)
        return item->displayThumbnail();
    const QPixmap &thumb = parent->thumbnail();
    const PointRect region = item->region();
    const qint64 w = thumb.width();
    const qint64 h = thumb.height();
    const int x = int(w * region.pt[0].x / 1920);
    const int y = int(h * region.pt[0].y / 1080);
    const int width = int(w * (region.pt[1].x - region.pt[0].x) / 1920);
    const int height = int(h * (region.pt[2].y - region.pt[0].y) / 1080);
    const QRect piece = QRect(x, y, width, height).adjusted(1, 1, 0, 0);
    return thumb.copy(piece).scaled(48, 28, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void ZMediaListItemWidget::onItemThumbChanged()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const int type = item->mediaType();
    const int init = item->initState();
    if (ZMediaKinds::has(type, ZMediaKindInfo::ListShowsLoading)) {
        setLoading(init == Initialising);
        if (item->sourceState() == RowSourceMissing || hasFailed(init)) {
            setIcon(0, QIcon(item->displayThumbnail()));
        } else if (init == Ready) {
            if (ZMediaKinds::has(type, ZMediaKindInfo::ListPlainThumb))
                setIcon(0, QIcon(item->displayThumbnail()));
            else
                setIcon(0, QIcon(item->thumbnail().scaled(48, 28, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
        }
        return;
    }
    if (type & CaptureCardType) {
        setLoading(false);
        if (item->cores().size() == 1)
            setIcon(0, QIcon(hasFailed(init) ? item->displayThumbnail() : item->thumbnail()));
        return;
    }
    setLoading(init == Initialising);
    if (init == Initialising)
        return;
    setIcon(0, QIcon(item->hasSplitParent() ? splitPiece(item) : item->displayThumbnail()));
}

void ZMediaListItemWidget::onMediaStateChanged()
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    const int init = item->initState();
    auto fillReady = [this, item] {
        setSizeText();
        setText(0, item->name());
        setText(3, durationText(item->duration()));
    };
    if (!item->isEnabled()) {
        fillReady();
        setAllColumnsColor(disabledColor());
    } else if (item->sourceState() == RowSourceMissing || hasFailed(init)) {
        setText(2, tr("未知"));
        setText(3, tr("未知"));
        setAllColumnsColor(failedColor());
    } else if (init == Initialising || init == Ready) {
        fillReady();
        setAllColumnsColor(Qt::white);
    }
    onItemThumbChanged();
    auto *image = qobject_cast<ZImageMediaItem *>(item);
    if (item->mediaType() == PictureType && image && item->sourceState() == SourcePresent)
        onPictureOptChange(image->isPictureOpt());
}

void ZMediaListItemWidget::onPictureOptChange(bool on)
{
    ZMediaItemBase *item = mediaItem();
    if (!item)
        return;
    if (on) {
        setAllColumnsColor(optimisedColor());
        setSizeText();
        return;
    }
    if (item->sourceState() == SourcePresent) {
        setAllColumnsColor(Qt::white);
        setSizeText();
    }
    if (item->initState() == Failed)
        setAllColumnsColor(failedColor());
}
