#include "model/project/document/zprojectrecorder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>
#include <QThreadPool>
#include <algorithm>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zlogmsgmanage.h"
#include "model/project/document/zprojectmanager.h"

namespace {
const char kRecentTimeFormat[] = "yyyy-MM-dd hh:mm:ss";
const char kRecentGroup[] = "project %1";
} // namespace

ZProjectRecorder::ZProjectRecorder()
{
    autoRelease = true;
    m_writer = new QThreadPool(this);
    m_writer->setMaxThreadCount(1);
    load();
}

ZProjectRecorder::~ZProjectRecorder()
{
    waitForWrites();
}

void ZProjectRecorder::waitForWrites()
{
    m_writer->waitForDone();
}

QString ZProjectRecorder::organisationName()
{
    QString organisation = QStringLiteral("Zorvane Vox");
    if (ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display"))
        organisation += QStringLiteral("\\Display");
    return organisation;
}

void ZProjectRecorder::load()
{
    // A write still running would come after the reread
    waitForWrites();
    m_projects.clear();
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisationName(), QStringLiteral("Projects"));
    const QStringList groups = settings.childGroups();
    for (const QString &group : groups) {
        settings.beginGroup(group);
        st_RecentProjectStru entry;
        entry.name = settings.value(QStringLiteral("name")).toString();
        entry.path = settings.value(QStringLiteral("path")).toString();
        entry.cover = settings.value(QStringLiteral("cover")).toString();
        entry.time = settings.value(QStringLiteral("time")).toString();
        settings.endGroup();
        m_projects.append(entry);
    }
    const QString format = QString::fromLatin1(kRecentTimeFormat);
    std::stable_sort(m_projects.begin(), m_projects.end(),
                     [&format](const st_RecentProjectStru &a, const st_RecentProjectStru &b) {
                         return QDateTime::fromString(a.time, format) > QDateTime::fromString(b.time, format);
                     });
}

void ZProjectRecorder::save()
{
    // An earlier write of the thread must not land after this one
    waitForWrites();
    writeStore(organisationName(), m_projects);
}

void ZProjectRecorder::writeStore(const QString &organisation, const QVector<st_RecentProjectStru> &projects)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation, QStringLiteral("Projects"));
    settings.clear();
    for (int i = 0; i < projects.size(); ++i) {
        const st_RecentProjectStru &entry = projects.at(i);
        if (!QFileInfo::exists(entry.path))
            continue;
        settings.beginGroup(QString::fromLatin1(kRecentGroup).arg(i));
        settings.setValue(QStringLiteral("name"), entry.name);
        settings.setValue(QStringLiteral("path"), entry.path);
        settings.setValue(QStringLiteral("cover"), entry.cover);
        settings.setValue(QStringLiteral("time"), entry.time);
        settings.endGroup();
    }
    settings.sync();
}

void ZProjectRecorder::addProject(st_RecentProjectStru project)
{
    putFirst(project);
    save();
}

void ZProjectRecorder::addProjectLater(st_RecentProjectStru project)
{
    putFirst(project);
    const QString organisation = organisationName();
    const QVector<st_RecentProjectStru> projects = m_projects;
    m_writer->start([organisation, projects] { writeStore(organisation, projects); });
}

void ZProjectRecorder::putFirst(const st_RecentProjectStru &project)
{
    const auto same = std::find_if(m_projects.begin(), m_projects.end(),
                                   [&project](const st_RecentProjectStru &entry) { return entry.path == project.path; });
    if (same != m_projects.end())
        m_projects.erase(same);
    m_projects.prepend(project);
}

void ZProjectRecorder::removeProject(int index)
{
    removeProject(index, true);
}

void ZProjectRecorder::removeProject(int index, bool deleteFiles)
{
    if (m_projects.isEmpty() || index < 0 || index >= m_projects.size())
        return;
    if (deleteFiles && isOpenProject(index)) {
        ZLogMsgManage::instance()->warning(2, openProjectKeptText() + QLatin1Char(' ') + m_projects.at(index).path);
    } else if (deleteFiles) {
        // A copied project file carries its original's GUID: the data folder stays while another
        // project the list knows, or the open one, carries it
        const QString path = m_projects.at(index).path;
        QStringList shared;
        for (int i = 0; i < m_projects.size(); ++i) {
            if (i != index && QFileInfo(m_projects.at(i).path) != QFileInfo(path))
                shared << ZProjectManager::readRootAttributes(m_projects.at(i).path).value(QStringLiteral("guid"));
        }
        ZProjectManager *manager = ZProjectManager::instance();
        if (manager->isProjectOpen() && QFileInfo(manager->projectPath()) != QFileInfo(path))
            shared << manager->projectGuid();
        ZProjectManager::deleteProjectFiles(path, shared);
    }
    m_projects.remove(index);
    save();
    emit ProjectRecorderChanged();
}

bool ZProjectRecorder::isOpenProject(int index) const
{
    if (index < 0 || index >= m_projects.size())
        return false;
    const ZProjectManager *manager = ZProjectManager::instance();
    return manager->isProjectOpen() && QFileInfo(manager->projectPath()) == QFileInfo(m_projects.at(index).path);
}

QString ZProjectRecorder::openProjectKeptText()
{
    return tr("该工程正在打开，只从列表中移除，不会删除本地工程文件");
}

void ZProjectRecorder::recentProject(st_RecentProjectStru &project, int index) const
{
    if (index >= 0 && index < m_projects.size())
        project = m_projects.at(index);
}

void ZProjectRecorder::projects(QVector<st_RecentProjectStru> &projects) const
{
    projects = m_projects;
}
