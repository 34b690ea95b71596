#include "surfaces/mediapanels/zmediacontainerbase.h"

#include <QDataStream>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include "actions/commands/cmdglobalplaypause.h"
#include "actions/user/zpreplanflows.h"
#include "base/core/zmessages.h"
#include "base/core/zcommandmanager.h"
#include "base/core/zshowengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "surfaces/mediapanels/zmediadisplaywidget.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "model/media/zmediaitembase.h"
#include "surfaces/mediapanels/zmedialibwidget.h"
#include "surfaces/mediapanels/zmediamenurows.h"
#include "base/core/zmessageids.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "model/media/zmediatypes.h"

namespace {
constexpr int PrePlanMediaBit = MT_PrePlan;
constexpr int DeviceGroup = 128;
constexpr int ToolsGroup = 16;
constexpr int EffectsGroup = 64;

// A type with a bit outside playlists, sub-programs, pre-plans, tools and effects.
bool takesFiles(int groupType)
{
    return (groupType & ~0x5E) != 0;
}
} // namespace

namespace zmediacontainerbase {
constexpr int PrePlanGroup = 8;
const QString OutputStage = QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}");
const QString PreEditStage = QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}");
} // namespace zmediacontainerbase

ZMediaContainerBase::ZMediaContainerBase(QWidget *parent) : QWidget(parent)
{
    setAcceptDrops(true);
    allViews().append(this);
}

ZMediaContainerBase::~ZMediaContainerBase()
{
    allViews().removeOne(this);
}

QList<ZMediaContainerBase *> &ZMediaContainerBase::allViews()
{
    static QList<ZMediaContainerBase *> views;
    return views;
}

bool ZMediaContainerBase::takeScheduledCall(QEvent *event)
{
    if (int(event->type()) != ZMsg::OpenScheduledPreplan)
        return false;
    const auto guid = zmsg::read<ZMsg::OpenScheduledPreplan>(event);
    if (!guid || !m_group || m_group->groupType() != zmediacontainerbase::PrePlanGroup)
        return true;
    openScheduled(QString::fromLocal8Bit(*guid));
    return true;
}

void ZMediaContainerBase::openScheduled(const QString &guid)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(ZMediaManager::instance()->findItem(guid));
    if (!preplan || !m_group || preplan->parentNode() != m_group)
        return;
    // Several views may show the group (a page's list and thumbnails, panels): the call runs once
    for (ZMediaContainerBase *view : allViews()) {
        if (view->m_group != m_group)
            continue;
        if (view != this)
            return;
        break;
    }
    const bool real = ZConfiger::instance()->getConfigBool(QStringLiteral("RealMode"));
    ZStageItem *stage = ZStageManager::instance()->findStage(real ? zmediacontainerbase::OutputStage : zmediacontainerbase::PreEditStage);
    if (!stage)
        return;
    ZPrePlanFlows::openPrePlan(preplan, stage, 2, false);
    if (ZStageItem *current = ZStageManager::instance()->currentStage())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::GlobalCtrl::PlayPause(current->guid(), true, qint64(ZShowEngine::correctClock(2)))));
}

ZMediaGroup *ZMediaContainerBase::group() const
{
    return m_group;
}

QList<ZMediaDisplayWidget *> ZMediaContainerBase::selectedWidgets() const
{
    return m_selection;
}

QList<ZMediaItemBase *> ZMediaContainerBase::selectedItems() const
{
    QList<ZMediaItemBase *> items;
    for (ZMediaNode *node : selectedNodes()) {
        if (auto *item = qobject_cast<ZMediaItemBase *>(node))
            items.append(item);
    }
    return items;
}

QList<ZMediaNode *> ZMediaContainerBase::selectedNodes() const
{
    QList<ZMediaNode *> nodes;
    for (ZMediaDisplayWidget *widget : selectedWidgets()) {
        if (ZMediaNode *node = widget ? widget->mediaNode() : nullptr)
            nodes.append(node);
    }
    return nodes;
}

void ZMediaContainerBase::clearItems() {}

ZMediaGroup *ZMediaContainerBase::addSubTreeNode()
{
    return nullptr;
}

int ZMediaContainerBase::insertTreeNode()
{
    return 0;
}

void ZMediaContainerBase::importFolder(const QString &path)
{
    Q_UNUSED(path)
}

ZMediaGroup *ZMediaContainerBase::targetGroup() const
{
    return m_group;
}

void ZMediaContainerBase::closeContextMenu() {}

ZMediaMenuPanel ZMediaContainerBase::addMenuPanel() const
{
    QPointer<const ZMediaContainerBase> guard(this);
    ZMediaMenuPanel panel;
    // The shown group's type; -1 without one
    const auto typeIs = [guard](std::function<bool(int)> rule) -> ZMediaMenuPanel::Rule {
        return [guard, rule] { return guard && guard->m_group && rule(guard->m_group->groupType()); };
    };
    const auto files = typeIs(takesFiles);
    const auto prePlans = typeIs([](int type) { return type == 8; });
    for (const ZMediaAddingEntry &adding : zmediamenus::addingEntries())
        panel.offer(adding.id).shownWhen(adding.id == ZMenuId::AddPlaylist ? typeIs([](int type) { return type == 2; }) : files);
    panel.offer(ZMenuId::ImportFolder).shownWhen(files);
    panel.offer(ZMenuId::NewFolder).shownWhen(files);
    // The thumbnail sizes are the grid's
    const bool grid = inherits("ZMediaPlayContainer");
    const auto sizes = typeIs([grid](int type) { return grid && type == 8; });
    panel.offer(ZMenuId::SizeMenu).shownWhen(sizes);
    const MenuFunc checked = m_menuCheckedFunc;
    for (int size = 0; size < 3; ++size) {
        const int id = zmediamenus::sizeEntry(size);
        panel.offer(id).shownWhen(sizes).tickedWhen([checked, id] { return checked && checked(id); });
    }
    panel.offer(ZMenuId::ClearUsedMarks).shownWhen(prePlans);
    panel.offer(ZMenuId::PreplanGroupShow).shownWhen(prePlans).tickedWhen([checked] {
        return checked && checked(ZMenuId::PreplanGroupShow);
    });
    const MenuFunc exec = m_menuExecFunc;
    panel.handOn = [exec](int id) {
        if (exec)
            exec(id);
    };
    return panel;
}

ZMediaDisplayWidget *ZMediaContainerBase::firstSelectedWidget() const
{
    return m_selection.isEmpty() ? nullptr : m_selection.first();
}

bool ZMediaContainerBase::acceptsMediaFormat(const ZMediaGroup *group, const QString &format)
{
    if (!group)
        return false;
    const bool prePlans = (group->acceptTypes() & PrePlanMediaBit) != 0;
    return prePlans == format.contains(QLatin1String("preplan"));
}

bool ZMediaContainerBase::acceptsDrag(const ZMediaGroup *group, const QMimeData *data)
{
    if (!group || !data || group->groupType() == DeviceGroup)
        return false;
    const int type = group->groupType();
    const bool mediaGroup = type != ToolsGroup && type != EffectsGroup;
    for (const QString &format : data->formats()) {
        const bool media = format.contains(QLatin1String("zmedia")) && !format.contains(QLatin1String("effect")) &&
                           !format.contains(QLatin1String("entrance"));
        const bool qualifies = mediaGroup && (media || format.contains(QLatin1String("znode")));
        if (qualifies && acceptsMediaFormat(group, format))
            return true;
    }
    return takesFiles(type) && data->hasFormat(QStringLiteral("text/uri-list"));
}

void ZMediaContainerBase::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrag(m_group, event->mimeData()))
        event->acceptProposedAction();
}

void ZMediaContainerBase::dropEvent(QDropEvent *event)
{
    addDroppedFiles(m_group, event->mimeData()->urls());
}

void ZMediaContainerBase::addDroppedFiles(ZMediaGroup *group, const QList<QUrl> &urls)
{
    if (!group || urls.isEmpty())
        return;
    const QStringList filters = ZMediaManager::allExtensions();
    QStringList paths;
    for (const QUrl &url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && QFileInfo(path).isDir())
            ZMediaLibWidget::resolverDir(path, filters, paths);
        else if (!path.isEmpty())
            paths.append(path);
    }
    if (paths.isEmpty())
        return;
    QStringList guids;
    for (int i = 0; i < paths.size(); ++i)
        guids.append(ZSafeObjectRegistry::createGuid());
    ZPanelCommands::addFile(group->guid(), paths, guids, -1);
    QList<ZMediaItemBase *> added;
    for (const QString &guid : guids) {
        if (auto *item = dynamic_cast<ZMediaItemBase *>(ZSafeObjectRegistry::instance()->find(guid)))
            added.append(item);
    }
    zmsg::post<ZMsg::RevealItems>(nullptr, added, false);
}

QStringList ZMediaContainerBase::draggedMediaGuids(const QMimeData *data)
{
    QStringList guids;
    if (!data)
        return guids;
    for (const QString &format : data->formats()) {
        if (!format.contains(QLatin1String("zmedia")))
            continue;
        QDataStream stream(data->data(format));
        stream.setVersion(QDataStream::Qt_5_12);
        QString guid;
        stream >> guid;
        if (stream.status() == QDataStream::Ok && !guid.isEmpty())
            guids.append(guid);
    }
    return guids;
}
