#include "model/project/document/zprojectmanager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamReader>
#include <utility>

#include "base/core/zcommandmanager.h"
#include "base/core/zinstalledhook.h"
#include "base/core/zreadywait.h"
#include "platform/zconfig/zconfiger.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zpicturelimits.h"
#include "model/stage/zmonitormanager.h"
#include "model/project/document/zproject.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectupgrade.h"
#include "model/project/preplan/zpreplanproject.h"
#include "base/core/zreleaselist.h"
#include "base/core/zmsgengine.h"
#include "base/core/zsafeobjectregistry.h"
#include "model/stage/zstagemanager.h"
#include "base/core/zterminationsignal.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/core/zoperatorquestion.h"

namespace zprojectmanager {

bool setting(const char *key)
{
    return ZConfiger::instance()->getConfigBool(QLatin1String(key));
}

bool isDisplayProgram()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
}

using MadeHook = ZInstalledHook<ZProjectManager::MadeHook>;

} // namespace zprojectmanager

void ZProjectManager::installMadeHook(MadeHook hook)
{
    zprojectmanager::MadeHook::install(hook);
}

ZProjectManager::ZProjectManager()
{
    autoRelease = true;
    ZMsgEngine *messages = ZMsgEngine::instance();
    for (int id : {ZMsg::ProjectCreating, ZMsg::ProjectLoading, ZMsg::ProjectCloseDone})
        messages->subscribe(this, id);
    // The pre-plans keep their pictures in the open project
    ZPrePlanProject::install({
        [] { return ZProjectManager::instance()->projectFolder(); },
        [](const QString &name) { return ZProjectManager::instance()->projectImage(name); },
        [](const QString &name, const QPixmap &picture) { ZProjectManager::instance()->setProjectImage(name, picture); },
        [](const QString &name) {
            if (ZProjectManager *projects = ZProjectManager::instance())
                projects->removeProjectImage(name);
        },
    });
    if (MadeHook hook = zprojectmanager::MadeHook::get())
        hook(this);
}

void ZProjectManager::requestRealStageStart(bool start)
{
    emit realStageStartRequested(start);
}

void ZProjectManager::requestProjectSound(int volume, bool mute)
{
    emit projectSoundRequested(volume, mute);
}

void ZProjectManager::requestBlackSwitch(bool black)
{
    emit blackSwitchRequested(black);
}

void ZProjectManager::requestImageOptimize(bool enable, int width, int height)
{
    emit imageOptimizeRequested(enable, width, height);
}

void ZProjectManager::requestBackup(const QString &projectGuid, const QString &folder, const QString &fileName)
{
    emit backupRequested(projectGuid, folder, fileName);
}

void ZProjectManager::requestWorkMode(int realMode, int force)
{
    emit workModeRequested(realMode, force);
}

void ZProjectManager::requestSysSetting(const QVariantMap &values)
{
    emit sysSettingRequested(values);
}

void ZProjectManager::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::ProjectCreating:
    case ZMsg::ProjectLoading:
        // The real stage becomes current as it is made
        StageManagerGetter()->createDefaultStages();
        break;
    case ZMsg::ProjectCloseDone:
        StageManagerGetter()->clear();
        break;
    default:
        break;
    }
}

ZProjectManager::~ZProjectManager() = default;

int ZProjectManager::projectState() const
{
    return m_project ? m_project->state() : m_reportedState.load();
}

void ZProjectManager::setProjectState(int state)
{
    if (m_project)
        m_project->setState(state);
    else
        m_reportedState.store(state);
}

bool ZProjectManager::isProjectBusy() const
{
    const int state = projectState();
    return state == Opening || state == Closing;
}

QString ZProjectManager::projectPath() const
{
    return m_project ? m_project->path() : QString();
}

QString ZProjectManager::projectFolder() const
{
    return m_project ? m_project->folder() : QString();
}

QString ZProjectManager::projectGuid() const
{
    return m_project ? m_project->guid() : QString();
}

ZDataPack ZProjectManager::projectPack() const
{
    return m_project ? m_project->buildPack() : ZDataPack();
}

QPixmap ZProjectManager::projectImage(const QString &name) const
{
    return m_project ? m_project->image(name) : QPixmap();
}

void ZProjectManager::setProjectImage(const QString &name, const QPixmap &picture)
{
    if (m_project)
        m_project->setImage(name, picture);
}

void ZProjectManager::removeProjectImage(const QString &name)
{
    if (m_project && m_project->state() == ZProject::Open)
        m_project->removeImage(name);
}

void ZProjectManager::waitForOutputSwitches()
{
    ZReadyWait::syncRequestOnMainEmpty(ZReadyWait::SwitchAllowed, 20000);
}

void ZProjectManager::dropProject()
{
    delete m_project;
    m_project = nullptr;
}

void ZProjectManager::closeNow()
{
    if (!m_project)
        return;
    m_project->close();
    dropProject();
}

ZProjectManager::SwitchScope::~SwitchScope()
{
    --manager->m_switching;
}

namespace zprojectmanager {

// A switch, a wait or a command runs, below in the stack: the event loop that runs now is theirs.
bool operationRunning(int switching)
{
    ZCMD::ZCommandManager *commands = ZCMD::ZCommandManager::instance();
    return switching > 0 || ZReadyWait::runningWaits() > 0 || (commands && commands->isExecuting());
}

} // namespace zprojectmanager

bool ZProjectManager::deferSwitch(std::function<void()> request)
{
    if (!zprojectmanager::operationRunning(m_switching))
        return false;
    qInfo("ZProjectManager: a project switch waits for the running operation");
    m_deferredSwitches.append(std::move(request));
    QTimer::singleShot(10, this, &ZProjectManager::runDeferredSwitches);
    return true;
}

void ZProjectManager::runDeferredSwitches()
{
    if (m_deferredSwitches.isEmpty())
        return;
    if (zprojectmanager::operationRunning(m_switching)) {
        QTimer::singleShot(10, this, &ZProjectManager::runDeferredSwitches);
        return;
    }
    // Each runs as asked; one asked for meanwhile waits for the next round
    const QList<std::function<void()>> kept = std::exchange(m_deferredSwitches, {});
    for (const std::function<void()> &request : kept)
        request();
}

void ZProjectManager::newProject(const QString &path, const QString &templateName)
{
    if (deferSwitch([this, path, templateName] { newProject(path, templateName); }))
        return;
    const SwitchScope scope(this);
    saveProject();
    closeNow();
    const QString guid = ZSafeObjectRegistry::createGuid().toUpper();
    m_project = new ZProject(guid, path, dataFolderFor(guid), 0, this);
    m_project->createFromTemplate(templateName);
    requestRealStageStart(true);
}

bool ZProjectManager::openProject(const QString &path)
{
    // A self-test run opens projects on its own: no one is there to answer a warning
    const auto openWarning = [](const QString &title, const QString &text) {
        if (!ZConfiger::instance()->getConfigBool(QStringLiteral("RT_AutoTesting")))
            askOperator({ZOperatorQuestion::Warning, title, text});
    };
    // A file refused before it is read is told as a failed open, as the upgrade tells its refusals
    const auto refused = [] {
        zmsg::post<ZMsg::ProjectTooOld>(nullptr, false);
        return false;
    };
    if (path.isEmpty())
        return false;
    if (deferSwitch([this, path] { openProject(path); }))
        return false;
    const SwitchScope scope(this);
    if (!QFileInfo::exists(path)) {
        openWarning(tr("打开工程"), tr("工程文件已被删除！"));
        return refused();
    }
    if (QFileInfo(path).fileName() == ZProject::backupFileName()) {
        if (!ZConfiger::instance()->getConfigBool(QStringLiteral("RT_AutoTesting")))
            askOperator({ZOperatorQuestion::Information, tr("提示"), tr("备份工程，无法打开！")});
        return refused();
    }
    // A FIFO, a device or a file too large is refused before anything is read or the open
    // project is closed
    const QString problem = ZProjectFile::readProblem(path);
    if (!problem.isEmpty()) {
        const QString text = tr("工程文件无法读取：%1").arg(problem);
        qWarning("ZProjectManager: %s", qPrintable(problem));
        ZLogMsgManage::instance()->error(2, text);
        // The operator reads the path on a line of its own, the reason below it
        QString reason = problem;
        if (reason.startsWith(path))
            reason = reason.mid(path.size()).trimmed();
        openWarning(tr("打开工程"),
                    tr("工程文件无法读取：") + QLatin1Char('\n') + path + QLatin1Char('\n') + reason);
        return refused();
    }
    saveProject();
    closeNow();
    // A save that was killed left its temporary file; the document itself is whole
    ZProjectFile::removeStaleTemporary(path);

    const QMap<QString, QString> root = readRootAttributes(path);
    const QString guid = root.value(QStringLiteral("guid"));
    const int type = root.value(QStringLiteral("project_type")).toInt();
    const QString folder = type != 0 ? QFileInfo(path).absolutePath() : dataFolderFor(guid);
    if (folder.isEmpty()) {
        // A "guid" that is no GUID names no folder: the file is refused as damaged.
        ZLogMsgManage::instance()->error(2, tr("工程文件数据异常，无法加载！") + QLatin1Char(' ') + path);
        openWarning(tr("打开工程"), tr("工程文件数据异常，无法加载！") + QLatin1Char('\n') + path);
        return refused();
    }
    m_project = new ZProject(guid, path, folder, type, this);
    m_project->askRecovery();
    // The upgrade has told of its refusal
    if (!m_project->loadFromFile())
        return false;
    ZLogMsgManage::instance()->info(2, tr("工程已打开：%1").arg(path));
    const QStringList bounded = ZMonitorManager::instance()->takeBoundedOutputs();
    requestRealStageStart(true);
    if (!bounded.isEmpty()) {
        // Sizes no output can have were taken as missing; the file keeps them until it is saved
        const QString text = tr("输出尺寸超出范围，已按缺失处理：");
        ZLogMsgManage::instance()->warning(2, text + bounded.join(QStringLiteral("; ")) + QLatin1Char(' ') + path);
        // One output a line, the file below them
        openWarning(tr("打开工程"),
                    text + QLatin1Char('\n') + bounded.join(QLatin1Char('\n')) + QLatin1Char('\n') + path);
    }
    return true;
}

bool ZProjectManager::closeProject(bool ask)
{
    if (!m_project || m_project->state() != ZProject::Open)
        return true;
    if (deferSwitch([this, ask] { closeProject(ask); }))
        return false;
    const SwitchScope scope(this);
    // A close that would be answered "no" (unattended) saves nothing: a large show's pack is not
    // built just to be thrown away. Ending on SIGTERM never writes the operator's file, whoever
    // closes (a window close put off behind an open's warning ran after the signal and saved)
    const bool answeredNo =
        ZTerminationSignal::requested() || (ask && zprojectmanager::setting("Unattended"));
    if (!zprojectmanager::isDisplayProgram() && !answeredNo) {
        const ZDataPack pack = currentPack();
        int answer = ZOperatorQuestion::Yes;
        if (ask)
            answer = askSave(pack);
        if (answer == ZOperatorQuestion::Cancel)
            return false;
        if (answer == ZOperatorQuestion::Yes) {
            const QPair<bool, QString> upgraded = upgradedProjectPath();
            if (upgraded.first && m_project->state() == ZProject::Open) {
                waitForOutputSwitches();
                m_project->saveAs(upgraded.second);
            } else {
                saveProject();
            }
        }
    }
    reportCloseProgress();
    closeNow();
    return true;
}

void ZProjectManager::closeWithoutAsking()
{
    if (!m_project || deferSwitch([this] { closeWithoutAsking(); }))
        return;
    const SwitchScope scope(this);
    closeNow();
}

int ZProjectManager::askSave(const ZDataPack &pack)
{
    // Ending on SIGTERM, the automatic backup keeps the project: no question nobody answers
    if (!m_project || pack == m_project->loadedPack() || zprojectmanager::setting("Unattended")
        || ZTerminationSignal::requested())
        return ZOperatorQuestion::No;
    const int answer = askOperator({ZOperatorQuestion::Question, tr("保存工程"), tr("是否保存工程?"),
                                    ZOperatorQuestion::Yes | ZOperatorQuestion::No | ZOperatorQuestion::Cancel,
                                    ZOperatorQuestion::Yes});
    // Nobody to ask: as unattended
    return answer == ZOperatorQuestion::NoButton ? int(ZOperatorQuestion::No) : answer;
}

bool ZProjectManager::hasUnsavedChanges()
{
    // A project reported without a document, or one being opened or closed, cannot be confirmed
    // saved.
    if (!m_project || m_project->state() != ZProject::Open)
        return projectState() != NoProject;
    // Compared as a close compares it before asking
    return currentPack() != m_project->loadedPack();
}

ZDataPack ZProjectManager::currentPack() const
{
    ZDataPack pack = m_project->buildPack();
    pack.updateBoundValuesRecursive();
    return pack;
}

namespace zprojectmanager {

// Logs why the project was not written and tells the operator (not while the program ends, when
// nobody may be there to answer).
void reportSaveFailure(const QString &reason)
{
    const QString why = reason.isEmpty() ? QStringLiteral("the project file could not be written") : reason;
    const QString text = QCoreApplication::translate("ZProjectManager", "工程未能保存：%1").arg(why);
    qWarning("ZProjectManager: the project was not saved: %s", qPrintable(why));
    ZLogMsgManage::instance()->error(2, text);
    if (!QCoreApplication::closingDown())
        askOperator({ZOperatorQuestion::Warning, QCoreApplication::translate("ZProjectManager", "保存工程"), text});
}

} // namespace zprojectmanager

bool ZProjectManager::saveProject()
{
    if (!m_project || m_project->state() != ZProject::Open)
        return false;
    // The show as it stands once a running switch has ended: a pack taken during a cut holds
    // the programs and marks of its middle
    waitForOutputSwitches();
    if (!m_project || m_project->state() != ZProject::Open)
        return false;
    return saveToFile(m_project->path(), m_project->buildPack());
}

bool ZProjectManager::saveToFile(const QString &path, const ZDataPack &pack)
{
    if (!m_project || m_project->state() != ZProject::Open)
        return false;
    waitForOutputSwitches();
    if (pack == m_project->loadedPack()) {
        qInfo("ZProjectManager: the project is unchanged since it was read or saved: not written");
        return false;
    }
    if (!ZProjectUpgrade::instance()->latestStep().accepts(pack)) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zorvane"), QStringLiteral("Error Project Data!"),
                        QMessageBox::Ok);
        box.exec();
        return false;
    }
    if (pack.value(QStringLiteral("project_type")).toInt() == 1)
        ZProjectFile::makePathsRelative(pack, QFileInfo(path).absolutePath());
    const QString former = m_project->path();
    m_project->setPath(path);
    if (!m_project->writeFile(pack)) {
        // Nothing written: the last pack stays, so closing asks and saving retries.
        m_project->setPath(former);
        zprojectmanager::reportSaveFailure(m_project->writeError());
        return false;
    }
    m_project->setLoadedPack(pack);
    m_project->addToRecentList();
    qInfo("ZProjectManager: the project was saved to %s", qPrintable(path));
    return true;
}

bool ZProjectManager::saveProjectAs(const QString &path)
{
    if (!m_project || m_project->state() != ZProject::Open)
        return false;
    waitForOutputSwitches();
    if (!m_project->saveAs(path)) {
        zprojectmanager::reportSaveFailure(m_project->writeError());
        return false;
    }
    return true;
}

bool ZProjectManager::exportProject(const QString &folder, ZDataPack pack)
{
    if (!m_project || m_project->state() != ZProject::Open)
        return false;
    waitForOutputSwitches();
    pack.setValue(QStringLiteral("project_type"), 1);
    ZProjectFile::makePathsRelative(pack, folder);
    if (!m_project->writeFile(pack, folder, QString())) {
        zprojectmanager::reportSaveFailure(m_project->writeError());
        return false;
    }
    return true;
}

QPair<bool, QString> ZProjectManager::upgradedProjectPath() const
{
    const QString path = projectPath();
    if (path.isEmpty())
        return {false, path};
    const QFileInfo info(path);
    const QString name = info.fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A name without extension gets ".Vox" appended.
    if (dot < 0)
        return {true, path + QStringLiteral(".Vox")};
    if (name.mid(dot) == QLatin1String(".Vox"))
        return {false, path};
    return {true, path.left(path.size() - name.size() + dot) + QStringLiteral(".Vox")};
}

bool ZProjectManager::isProjectGuid(const QString &text)
{
    const QUuid uuid(text);
    if (uuid.isNull())
        return false;
    // The parser accepts more than the two plain forms; a folder name must be exactly one of them.
    return text.compare(uuid.toString(QUuid::WithBraces), Qt::CaseInsensitive) == 0
           || text.compare(uuid.toString(QUuid::WithoutBraces), Qt::CaseInsensitive) == 0;
}

QString ZProjectManager::dataFolderFor(const QString &guid)
{
    if (!isProjectGuid(guid))
        return QString();
    const QString folder = ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + guid;
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder);
    return folder;
}

QMap<QString, QString> ZProjectManager::readRootAttributes(const QString &path)
{
    QMap<QString, QString> attributes;
    // A FIFO or a device would hold the caller (the start page lists the recent projects)
    if (!QFileInfo(path).isFile())
        return attributes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return attributes;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes found = reader.attributes();
        for (const QXmlStreamAttribute &attribute : found)
            attributes.insert(attribute.name().toString(), attribute.value().toString());
        break;
    }
    return attributes;
}

ZDataPack ZProjectManager::readProjectFile(const QString &path, bool *ok)
{
    return ZProjectFile::readDocument(path, ok);
}

void ZProjectManager::deleteProjectFiles(const QString &path, const QStringList &sharedGuids)
{
    if (!QFileInfo(path).isFile())
        return;
    const QMap<QString, QString> root = readRootAttributes(path);
    if (root.value(QStringLiteral("project_type")) != QLatin1String("0"))
        return;
    QFile::remove(path);
    const QString guid = root.value(QStringLiteral("guid"));
    if (!isProjectGuid(guid))
        return;
    if (sharedGuids.contains(guid, Qt::CaseInsensitive)) {
        qInfo("ZProjectManager: the data folder of %s stays: another project carries its GUID %s", qPrintable(path),
              qPrintable(guid));
        return;
    }
    const QString folder = ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + guid;
    if (QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
}

QString ZProjectManager::coverPathOf(const QString &path)
{
    const QMap<QString, QString> root = readRootAttributes(path);
    const QString folder = root.value(QStringLiteral("project_type")).toInt() != 0
                               ? QFileInfo(path).absolutePath()
                               : dataFolderFor(root.value(QStringLiteral("guid")));
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("project.jpg"));
}

QPixmap ZProjectManager::coverImageOf(const QString &path)
{
    const QString file = coverPathOf(path);
    return file.isEmpty() ? QPixmap() : QPixmap::fromImage(ZPictureLimits::readFile(file));
}

QString ZProjectManager::legacyDataFileBeside(const QString &path, const QString &name)
{
    // The name comes from the file: one that is no plain file name names no store.
    if (!ZProjectFile::isPlainFileName(name + QStringLiteral(".dat")) || name.contains(QLatin1String("..")))
        return QString();
    const QString beside = QFileInfo(path).absolutePath() + QLatin1Char('/') + name + QStringLiteral(".dat");
    if (QFileInfo::exists(beside))
        return beside;
    return ZConfiger::getProjectBinaryPath() + QLatin1Char('/') + name + QStringLiteral(".dat");
}

QString ZProjectManager::legacyDataFileByHash(const QString &path)
{
    QString windowsPath = path;
    windowsPath.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QByteArray digest = QCryptographicHash::hash(windowsPath.toLocal8Bit(), QCryptographicHash::Md5);
    QString name = QString::fromLatin1(digest.toBase64());
    name.replace(QLatin1Char('/'), QLatin1Char('A'));
    return ZConfiger::getProjectBinaryPath() + QLatin1Char('/') + name + QStringLiteral(".dat");
}
