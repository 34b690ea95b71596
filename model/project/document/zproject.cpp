#include "model/project/document/zproject.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include "base/core/zmessages.h"
#include "model/audio/zaudioplaymanager.h"
#include "platform/zconfig/zconfiger.h"
#include "platform/zconfig/zconfigkeys.h"
#include "model/media/zpictureoptimize.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zmsgengine.h"
#include "model/media/zmediagroup.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogrammanager.h"
#include "model/media/st_preplanmediastru.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "model/project/document/zprojectrecorder.h"
#include "model/project/document/zprojectupgrade.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/project/schedule/zscheduledmanager.h"
#include "base/core/ihostlink.h"
#include "base/core/zmessageids.h"
#include "model/project/timecode/ztimecodemanager.h"
#include "model/project/document/zvideorecordmanager.h"
#include "base/core/zupdatemanager.h"

namespace zproject {

const QStringList kSections{QStringLiteral("MonitorLayout"), QStringLiteral("Programs"), QStringLiteral("Medialibs"),
                            QStringLiteral("TmpLib"),        QStringLiteral("PrePlanLib"), QStringLiteral("ProgramLib"),
                            QStringLiteral("SubProgramLib"), QStringLiteral("ScheduledTasks"),
                            QStringLiteral("VideoRecord"),   QStringLiteral("TimeCode"), QStringLiteral("AudioPlay"),
                            QStringLiteral("Serialization")};

// Up to four thumbnails of the project's pictures in a 2 x 2 grid; a null picture for none.
QPixmap coverOf(const ZDataPack &pack)
{
    QList<QPixmap> pictures;
    ZProjectFile::forEachFilePack(pack, ZProjectFile::coverMediaTypes(), [&pictures](ZDataPack file) {
        auto *object = ZSafeObjectRegistry::instance()->find(file.value(QStringLiteral("resourceid")).toString());
        if (auto *item = dynamic_cast<ZMediaItemBase *>(object)) {
            if (!item->thumbnail().isNull() && pictures.size() < 4)
                pictures << item->thumbnail();
        }
    });
    if (pictures.isEmpty())
        return QPixmap();
    QPixmap cover(320, 180);
    cover.fill(Qt::black);
    QPainter painter(&cover);
    const int columns = pictures.size() == 1 ? 1 : 2;
    const int rows = pictures.size() > 2 ? 2 : 1;
    const QSize cell(cover.width() / columns, cover.height() / rows);
    for (int i = 0; i < pictures.size(); ++i) {
        const QRect target(QPoint((i % columns) * cell.width(), (i / columns) * cell.height()), cell);
        painter.drawPixmap(target, pictures.at(i).scaled(cell, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return cover;
}

// A program on a stage is saved as a reference to the temporary pre-plan it was opened from, and
// opening rebuilds it from that pre-plan: the pre-plan's stored program takes the program's layers
// and files as they stand, else what was placed on the stage since it opened is lost.
void storeStagePrograms()
{
    ZMediaGroup *temporary = ZMediaManager::instance()->topGroup(ZMediaManager::TemporaryGroupType);
    if (!temporary)
        return;
    for (ZProgramItem *program : ZProgramManager::instance()->programs()) {
        ZPrePlanMediaItem *preplan = program ? program->fromPreplan() : nullptr;
        if (!preplan || program->switchFlag() == 2 || preplan->parentGroup() != temporary)
            continue;
        auto *record = dynamic_cast<st_PreplanMediaStru *>(&preplan->info());
        const int index = program->isZeta() ? 1 : 0;
        if (!record || index >= record->programs.childCount())
            continue;
        const ZDataPack stored = record->programs.child(index);
        ZDataPack current = program->bindData().clone();
        if (!current.isValid())
            continue;
        current.setValue(QStringLiteral("guid"), stored.value(QStringLiteral("guid")));
        current.setValue(QStringLiteral("from"), preplan->guid());
        stored.removeFromParent();
        record->programs.insertChild(current, index);
    }
}

} // namespace zproject

QString ZProject::backupFileName()
{
    return QStringLiteral("D62BB40E-5887-444D-82BE-87D3CD4381A4.Vox");
}

int ZProject::s_live = 0;

ZProject::ZProject(const QString &guid, const QString &path, const QString &folder, int projectType,
                   ZProjectManager *manager)
    : QObject(manager)
    , m_path(path)
    , m_folder(folder)
    , m_backupFolder(folder + QStringLiteral("/backup"))
    , m_projectType(projectType)
{
    ++s_live;
    setGuid(guid);
    m_backupTimer = new QTimer(this);
    connect(m_backupTimer, &QTimer::timeout, this, &ZProject::onBackupTimer);
    ZMsgEngine::instance()->subscribe(this, ZMsg::SettingsChanged);
}

ZProject::~ZProject()
{
    --s_live;
    // At exit the engine may be gone before the manager releases the document.
    if (ZMsgEngine *messages = ZMsgEngine::instance())
        messages->removeReceiver(this);
    unregister();
}

bool ZProject::isBackupTimerActive() const
{
    return m_backupTimer->isActive();
}

int ZProject::backupInterval() const
{
    return m_backupTimer->interval();
}

ZDataPack ZProject::section(const ZDataPack &pack, int index)
{
    const ZDataPack child = pack.child(index);
    if (child.isValid() && child.name() == zproject::kSections.at(index))
        return child;
    ZDataPack empty;
    empty.setName(zproject::kSections.at(index));
    return empty;
}

int ZProject::ownRole()
{
    IHostLink *network = hostLink();
    return network->isValid() ? network->ownData().role : 2;
}

void ZProject::loadTimeCodeAndAudio(const ZDataPack &pack)
{
    if (ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) != QLatin1String("Display"))
        ZTimeCodeManager::instance()->loadTimeCodePreplans(section(pack, 9));
    loadAudio(pack);
}

void ZProject::loadAudio(const ZDataPack &pack)
{
    const bool plays = ownRole() & (2 | 4 | 8);
    m_unplayedAudio = plays ? ZDataPack::nullPack() : section(pack, 10);
    if (plays)
        ZAudioPlayManager::instance()->loadFromPack(section(pack, 10));
}

ZDataPack ZProject::audioSection() const
{
    if (!m_unplayedAudio.isValid())
        return ZAudioPlayManager::instance()->saveToPack();
    // A copy: the root being built takes the child away from its parent, here the loaded pack
    ZDataPack copy = m_unplayedAudio.clone();
    for (const auto &value : m_unplayedAudio.runtimeValues())
        copy.setRuntimeValue(value.first, value.second);
    return copy;
}

ZDataPack ZProject::buildPack()
{
    ZConfiger *config = ZConfiger::instance();
    ZDataPack root;
    root.setName(QStringLiteral("Project"));
    root.setValue(QStringLiteral("product"), QStringLiteral("Zorvane Vox"));
    root.setValue(QStringLiteral("version"), ZUpdateManager::applicationVersion());
    root.setValue(QStringLiteral("project_version"), ZProjectUpgrade::instance()->latestVersion());
    root.setValue(QStringLiteral("guid"), guid());
    root.setValue(QStringLiteral("project_type"), m_projectType);
    root.setValue(QStringLiteral("productMajorCode"), 1);
    root.setValue(QStringLiteral("productMinorCode"), 5);
    root.setValue(QStringLiteral("mute"), config->getConfigBool(QStringLiteral("Mute")));
    root.setValue(QStringLiteral("volume"), config->getConfigInt(QStringLiteral("Volume")));
    root.setValue(QStringLiteral("black"), config->getConfigBool(QStringLiteral("RT_BlackOutput")));
    // The hosts take over the optimisation and the optimiser's own target size
    root.setRuntimeValue(QStringLiteral("optSymbol"), config->getConfigBool(ZConfigKey::ImageOptimize));
    const QSize target = ZPictureOptimize::instance()->defaultSize();
    root.setRuntimeValue(QStringLiteral("optWidth"), target.width());
    root.setRuntimeValue(QStringLiteral("optHeight"), target.height());

    ZDataPack layout;
    layout.setName(QStringLiteral("MonitorLayout"));
    layout.appendChild(ZMonitorManager::instance()->packLayout());
    layout.appendChild(ZMonitorManager::instance()->packPushStreams());
    root.appendChild(layout);

    zproject::storeStagePrograms();
    ZDataPack programs;
    ZProgramManager::instance()->packPrograms(programs);
    programs.setName(QStringLiteral("Programs"));
    root.appendChild(programs);
    ZMediaManager *media = ZMediaManager::instance();
    root.appendChild(media->writeMediaLibs());
    root.appendChild(media->writeTmpLib());
    root.appendChild(media->writePrePlanLib());
    root.appendChild(media->writeProgramLib());
    root.appendChild(media->writeSubProgramLib());
    root.appendChild(ZScheduledManager::instance()->pack());
    root.appendChild(ZVideoRecordManager::instance()->writePack());
    root.appendChild(ZTimeCodeManager::instance()->packTimeCodePreplans());
    root.appendChild(audioSection());

    QVariantMap map;
    zmsg::post<ZMsg::GatherState>(this, &map, false);
    ZDataPack serialization;
    serialization.setName(QStringLiteral("Serialization"));
    serialization.setValue(QStringLiteral("data"), ZProjectFile::serializationText(map));
    root.appendChild(serialization);
    return root;
}

bool ZProject::writeFile(const ZDataPack &pack, const QString &folder, const QString &file)
{
    QString targetFolder = folder;
    QString target = file;
    if (folder.isEmpty()) {
        targetFolder = m_folder;
        target = m_path;
    } else if (file.isEmpty()) {
        target = QDir(folder).filePath(QStringLiteral("Project.Vox"));
    }
    m_writeError.clear();
    if (target.isEmpty() || targetFolder.isEmpty()) {
        m_writeError = QStringLiteral("the project has no file");
        return false;
    }
    QDir().mkpath(targetFolder);
    if (!ZProjectFile::writeDocument(pack, m_images, targetFolder, target, &m_writeError))
        return false;
    const QPixmap cover = zproject::coverOf(pack);
    if (!cover.isNull())
        cover.save(QDir(targetFolder).filePath(QStringLiteral("project.jpg")), "JPG");
    ZProjectRecorder::instance()->save();
    return true;
}

void ZProject::addToRecentList(bool later)
{
    st_RecentProjectStru entry;
    entry.name = QFileInfo(m_path).fileName();
    entry.path = m_path;
    entry.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (later)
        ZProjectRecorder::instance()->addProjectLater(entry);
    else
        ZProjectRecorder::instance()->addProject(entry);
}

void ZProject::startBackupTimer()
{
    if (!ZConfiger::instance()->getConfigBool(QStringLiteral("AutoBackup")))
        return;
    const int minutes = ZConfiger::instance()->getConfigInt(QStringLiteral("AutoBackupInterval"));
    m_backupTimer->start(qMax(1, minutes) * 60000);
}

void ZProject::dropBackup()
{
    QDir(m_backupFolder).removeRecursively();
}

void ZProject::onBackupTimer()
{
    ZProjectManager::instance()->requestBackup(guid(), m_backupFolder, backupFileName());
}

bool ZProject::backupIfChanged()
{
    const ZDataPack pack = buildPack();
    if (pack == m_lastBackupPack)
        return false;
    QDir().mkpath(m_backupFolder);
    // A failed write keeps the last pack, so the next tick tries again.
    if (!writeFile(pack, m_backupFolder, QDir(m_backupFolder).filePath(backupFileName())))
        return false;
    m_lastBackupPack = pack;
    return true;
}

void ZProject::onSettingsChanged(const QStringList &keys)
{
    if (!keys.contains(QStringLiteral("AutoBackup")) && !keys.contains(QStringLiteral("AutoBackupInterval")))
        return;
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("AutoBackup"))) {
        if (state() == Open)
            startBackupTimer();
        return;
    }
    dropBackup();
    m_lastBackupPack = ZDataPack();
    m_backupTimer->stop();
}

void ZProject::customEvent(QEvent *event)
{
    if (int(event->type()) == ZMsg::SettingsChanged) {
        if (const auto keys = zmsg::read<ZMsg::SettingsChanged>(event))
            onSettingsChanged(*keys);
        return;
    }
    QObject::customEvent(event);
}
