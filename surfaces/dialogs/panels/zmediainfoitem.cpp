#include "surfaces/dialogs/panels/zmediainfoitem.h"

#include <QVBoxLayout>

#include "actions/commands/cmdmodifypreplanattr.h"
#include "model/media/st_preplanmediastru.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediagroup.h"
#include "surfaces/dialogs/panels/zmediainfowidget.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/media/zmediakindinfo.h"

namespace {
constexpr int PrePlanBaseId = ZMenuId::PreplanGroupFirst;
constexpr int PrePlanLastId = 21760;
// Kinds that have no last frame to hold
int noLastFrameTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::NoNaturalEnd);
}

const char *const NoClone = "{nullptr_guid}";
} // namespace

ZMediaInfoItem::ZMediaInfoItem(const st_ProgramFileInfoStru &record, QWidget *parent)
    : QWidget(parent), m_record(record)
{
    setObjectName(QStringLiteral("ZMediaInfoItem"));
    resize(271, 32);
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_prePlanProgress"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ZMsgEngine::instance()->subscribe(this, ZMsg::ItemRenamed);
    m_media = ZMediaManager::instance()->findItem(m_record.resourceid);
    if (!m_media)
        return;
    auto *widget = new ZMediaInfoWidget(m_record, this);
    connect(widget, &ZMediaInfoWidget::btnEndModeGroupClicked, this, &ZMediaInfoItem::showEndModeMenu);
    connect(widget, &ZMediaInfoWidget::btnContinueClicked, this, &ZMediaInfoItem::fileContinueSetting);
    const bool failed = mediaFailed();
    const QString colour = failed ? QStringLiteral("red") : QStringLiteral("white");
    widget->setThumbnail(failed ? m_media->displayThumbnail() : m_media->thumbnail());
    widget->setName(m_media->name(), colour);
    widget->setPlayTime(formatPlayTime(shownPlayTimeMs(m_record, m_media->duration())), colour);
    widget->setEndMode(m_record.endMode);
    widget->setContinue(m_record.continueProgress);
    m_widgets.append(widget);
    column->addWidget(widget);
    connect(m_media.data(), &ZMediaItemBase::thumbnailChangedSignal, this, &ZMediaInfoItem::thumbnailChangedSlot);
    connect(m_media.data(), &ZMediaItemBase::initStateChangedSignal, this, &ZMediaInfoItem::thumbnailChangedSlot);
}

ZMediaInfoItem::~ZMediaInfoItem()
{
    ZMsgEngine::instance()->removeReceiver(this);
    for (ZMediaInfoWidget *widget : qAsConst(m_widgets)) {
        widget->setParent(nullptr);
        widget->deleteLater();
    }
}

qint64 ZMediaInfoItem::shownPlayTimeMs(const st_ProgramFileInfoStru &record, qint64 mediaDuration)
{
    if (record.enableTimeCut && record.playMode != 1)
        return record.endtime - record.starttime;
    if (record.playMode != 0)
        return record.playtime;
    return mediaDuration;
}

QString ZMediaInfoItem::formatPlayTime(qint64 ms)
{
    const qint64 seconds = qMax<qint64>(ms, 0) / 1000;
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

bool ZMediaInfoItem::mediaFailed() const
{
    return m_media && (m_media->sourceState() == 6 || m_media->initState() == 4);
}

ZPrePlanMediaItem *ZMediaInfoItem::livePrePlan() const
{
    ZPrePlanMediaItem *preplan = m_prePlan.data();
    return preplan && ZMediaManager::instance()->isNodeAlive(preplan) ? preplan : nullptr;
}

bool ZMediaInfoItem::isMenuEntryChecked(int id) const
{
    switch (id) {
    case ZMenuId::PlayLoop:
        return m_record.playMode == 0;
    case ZMenuId::HoldLastFrame:
        return m_record.endMode == 1;
    case ZMenuId::StopPlaying:
        return m_record.endMode == 0;
    case ZMenuId::NextPreplan:
        return m_record.endMode == 2;
    case ZMenuId::ChosenPreplan:
        return m_record.endMode == 3;
    default:
        break;
    }
    if (id >= PrePlanBaseId && id <= PrePlanLastId) {
        const auto entries = ZMediaManager::instance()->prePlanGroups();
        const int i = id - PrePlanBaseId;
        return i < entries.size() && entries.at(i).second && entries.at(i).second->guid() == m_record.nextPlayResourceId;
    }
    return false;
}

bool ZMediaInfoItem::isMenuEntryVisible(int id) const
{
    if (id == ZMenuId::HoldLastFrame)
        return (m_record.type & noLastFrameTypes()) == 0;
    if (id >= PrePlanBaseId && id <= PrePlanLastId && m_prePlan) {
        ZMediaGroup *library = ZMediaManager::instance()->topGroup(ZMediaManager::PrePlanGroupType);
        if (library)
            return id - PrePlanBaseId < library->findChildren<ZPrePlanMediaItem>().size();
    }
    return true;
}

bool ZMediaInfoItem::runMenuEntry(int id)
{
    ZPrePlanMediaItem *preplan = livePrePlan();
    if (!preplan || !m_media)
        return false;
    storeRecords(preplan->fileInfosWithEndMode(id, m_record.guid));
    return true;
}

void ZMediaInfoItem::storeRecords(const QList<st_ProgramFileInfoStru> &records)
{
    ZPrePlanMediaItem *preplan = livePrePlan();
    if (!preplan)
        return;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Preplan::ModifyPrePlanAttr(
        preplan->guid(), preplan->name(), records, preplan->invokeType())));
}

void ZMediaInfoItem::showEndModeMenu()
{
    zmsg::post<ZMsg::EndModeMenu>(nullptr, this, true);
}

void ZMediaInfoItem::fileContinueSetting(bool on)
{
    if (m_record.cloneID == QLatin1String(NoClone) || !m_entries) {
        m_record.continueProgress = on;
    } else {
        for (ZMediaInfoItem *entry : qAsConst(*m_entries)) {
            if (entry && entry->m_record.cloneID == m_record.cloneID)
                entry->m_record.continueProgress = on;
        }
        m_record.continueProgress = on;
    }
    if (!livePrePlan())
        return;
    QList<st_ProgramFileInfoStru> records;
    if (m_entries) {
        for (ZMediaInfoItem *entry : qAsConst(*m_entries))
            records.append(entry->m_record);
    } else {
        records.append(m_record);
    }
    storeRecords(records);
}

void ZMediaInfoItem::thumbnailChangedSlot()
{
    ZMediaInfoWidget *widget = infoWidget();
    if (!m_media || !widget)
        return;
    const QPixmap picture = m_media->displayThumbnail();
    widget->setThumbnail(mediaFailed() || picture.isNull() ? picture : picture.scaled(48, 28));
}

void ZMediaInfoItem::customEvent(QEvent *event)
{
    ZMediaItemBase *renamed = zmsg::read<ZMsg::ItemRenamed>(event);
    ZMediaInfoWidget *widget = infoWidget();
    if (!renamed || !widget || !ZMediaManager::instance()->isNodeAlive(renamed))
        return;
    if (renamed->guid() == m_record.resourceid)
        widget->setName(renamed->name(), QStringLiteral("#FFFFFF"));
}
