#include "zprojectmanager.h"

#include <QtGlobal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QXmlStreamReader>

#include "zconfiger.h"
#include "zmonitormanager.h"
#include "zprojectfile.h"

ZProjectManager::ZProjectManager()
{
    autoRelease = true;
}

bool ZProjectManager::isProjectBusy() const
{
    const int state = m_state.load();
    return state == Opening || state == Closing;
}

bool ZProjectManager::closeProject(bool ask)
{
    Q_UNUSED(ask)
    m_state.store(NoProject);
    return true;
}

bool ZProjectManager::saveProject()
{
    // No project document writes the whole show yet: an open project is never reported saved,
    // so callers that must not lose the operator's work (the scheduled shutdown) hold back.
    if (m_state.load() == Opened)
        qWarning("ZProjectManager: the open project cannot be saved yet");
    return false;
}

ZDataPack ZProjectManager::projectPack() const
{
    ZDataPack pack;
    if (m_state.load() != Opened)
        return pack;
    pack.setName(QStringLiteral("Project"));
    ZDataPack layout;
    layout.setName(QStringLiteral("MonitorLayout"));
    layout.appendChild(ZMonitorManager::instance()->packLayout());
    pack.appendChild(layout);
    return pack;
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

ZDataPack ZProjectManager::readProjectFile(const QString &path)
{
    return ZProjectFile::readDocument(path);
}

void ZProjectManager::deleteProjectFiles(const QString &path)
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
    const QString folder = ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + guid;
    if (QFileInfo(folder).isDir())
        QDir(folder).removeRecursively();
}
