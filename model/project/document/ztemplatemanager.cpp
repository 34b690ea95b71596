#include "model/project/document/ztemplatemanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <QXmlStreamReader>

#include "model/stage/st_monitorinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/stage/zmonitormanager.h"
#include "base/core/zpointrect.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "base/common/zuniquename.h"

namespace {
const char kTemplateSuffix[] = ".temp";
const char kTemplateTempFile[] = "{4119ED66-12F2-4D6B-B58B-AC5A03BF1C53}_tmp";

QString newLayoutGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

ZDataPack namedPack(const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    return pack;
}
} // namespace

ZTemplateManager::ZTemplateManager()
{
    autoRelease = true;
    loadTemplates();
}

QString ZTemplateManager::templateFolderPath()
{
    return ZConfiger::getAppDataPath() + QStringLiteral("/template/");
}

QString ZTemplateManager::blankName()
{
    return tr("空白工程");
}

QString ZTemplateManager::threeScreensName()
{
    return tr("三分屏");
}

bool ZTemplateManager::isBuiltIn(const QString &name)
{
    return name == blankName() || name == threeScreensName();
}

QString ZTemplateManager::uniqueName() const
{
    const ZUniqueName names(tr("模板"), [this](const QString &name) { return m_templates.contains(name); });
    return names.uniqueName();
}

st_TemplateInfoStru ZTemplateManager::templateInfo(const QString &name) const
{
    st_TemplateInfoStru info = m_templates.value(name);
    // The three screens follow the outputs of the moment (the table may be older than the
    // launcher's displays)
    if (info.builtIn && name == threeScreensName())
        info.layout = threeScreensLayout(detectedOutputs());
    return info;
}

QVector<st_DisplayOutputStru> ZTemplateManager::detectedOutputs()
{
    QVector<st_DisplayOutputStru> outputs;
    if (IMonitorContainer *container = ZMonitorManager::instance()->monitorSet())
        outputs = container->displayOutputRecords();
    return outputs;
}

ZDataPack ZTemplateManager::threeScreensLayout(const QVector<st_DisplayOutputStru> &outputs)
{
    int width = 1920;
    int height = 1080;
    if (outputs.size() >= 2) {
        width = outputs.at(1).desktopRect().width();
        height = outputs.at(1).desktopRect().height();
    }
    // Without a second output the monitor stands where the second output of a desktop as wide as
    // the first (or 1920) would; with one it takes that output's own place, which on separate X
    // screens starts at that screen's origin.
    const int x = outputs.isEmpty() ? 1920 : outputs.at(0).desktopRect().width();
    const QRect place = outputs.size() >= 2 ? outputs.at(1).desktopRect() : QRect(x, 0, width, height);

    st_MonitorInfoStru monitor;
    monitor.guid = newLayoutGuid();
    monitor.name = tr("Monitor1");
    monitor.address = QStringLiteral("127.0.0.1");
    monitor.iBindPort = 1;
    monitor.width = width;
    monitor.height = height;
    monitor.position = pointRectFromRect(QRectF(0, 0, width, height));
    monitor.posInSrceenMangeDlg = monitor.position;
    monitor.originalrect = place;
    ZDataPack monitorPack = namedPack(QStringLiteral("monitor"));
    monitor.pack(monitorPack);
    ZDataPack monitors = namedPack(QStringLiteral("Monitors"));
    monitors.appendChild(monitorPack);

    ZDataPack screens = namedPack(QStringLiteral("Screens"));
    const int quarter = static_cast<int>(width * 0.25);
    const int spans[3][2] = {{0, quarter}, {quarter, 3 * quarter}, {3 * quarter, 4 * quarter}};
    for (int i = 0; i < 3; ++i) {
        st_MonitorInfoStru screen;
        screen.guid = newLayoutGuid();
        screen.name = tr("屏幕") + QString::number(i + 1);
        screen.position = pointRectFromRect(QRectF(spans[i][0], 0, spans[i][1] - spans[i][0], height));
        screen.posInSrceenMangeDlg = screen.position;
        ZDataPack screenPack = namedPack(QStringLiteral("screen"));
        screen.pack(screenPack);
        screens.appendChild(screenPack);
    }

    ZDataPack zorvane = namedPack(QStringLiteral("Zorvane"));
    zorvane.appendChild(monitors);
    zorvane.appendChild(screens);
    ZDataPack layout = namedPack(QStringLiteral("MonitorLayout"));
    layout.appendChild(zorvane);
    return layout;
}

void ZTemplateManager::addBuiltInTemplates()
{
    const QDateTime now = QDateTime::currentDateTime();
    st_TemplateInfoStru blank;
    blank.name = blankName();
    blank.path = QStringLiteral("null");
    blank.time = now.addDays(10);
    blank.builtIn = true;
    m_templates.insert(blank.name, blank);

    const QVector<st_DisplayOutputStru> outputs = detectedOutputs();
    st_TemplateInfoStru three;
    three.name = threeScreensName();
    three.path = QStringLiteral("null");
    three.time = now.addDays(9);
    three.layout = threeScreensLayout(outputs);
    three.builtIn = true;
    m_templates.insert(three.name, three);
}

void ZTemplateManager::loadTemplates()
{
    m_templates.clear();
    addBuiltInTemplates();
    const QString folder = templateFolderPath();
    if (!QFileInfo(folder).isDir()) {
        QDir().mkpath(folder);
        return;
    }
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*") + QLatin1String(kTemplateSuffix)}, QDir::Files, QDir::Time);
    for (const QFileInfo &info : files) {
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        ZDataPack root;
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                root.readXml(reader);
        }
        st_TemplateInfoStru entry;
        // The whole file name but its suffix, so that "v1.0" and "v1.1" stay apart.
        entry.name = info.fileName().chopped(int(qstrlen(kTemplateSuffix)));
        entry.path = info.absoluteFilePath();
        entry.time = info.birthTime().isValid() ? info.birthTime() : info.lastModified();
        entry.layout = root.childByName(QStringLiteral("MonitorLayout"));
        if (entry.layout.name() != QLatin1String("MonitorLayout"))
            entry.layout = ZDataPack();
        m_templates.insert(entry.name, entry);
    }
}

bool ZTemplateManager::saveTemplate(const QString &name)
{
    // The name becomes a file name in the template folder and nothing else.
    if (!ZProjectFile::isPlainFileName(name))
        return false;
    const ZDataPack layout = ZProjectManager::instance()->projectPack().childByName(QStringLiteral("MonitorLayout")).clone();
    ZDataPack root = namedPack(QStringLiteral("Template"));
    root.appendChild(layout);

    const QString folder = templateFolderPath();
    QDir().mkpath(folder);
    const QString temporary = folder + QLatin1String(kTemplateTempFile);
    const QString target = folder + name + QLatin1String(kTemplateSuffix);
    if (!ZProjectFile::writeXmlFile(root, temporary) || !ZProjectFile::replaceByRename(temporary, target))
        return false;

    st_TemplateInfoStru entry;
    entry.name = name;
    entry.path = QFileInfo(target).absoluteFilePath();
    entry.time = QDateTime::currentDateTime();
    entry.layout = layout;
    m_templates.insert(name, entry);
    emit newTemplateSignal(name);
    return true;
}

void ZTemplateManager::deleteTemplate(const QString &name)
{
    const auto found = m_templates.find(name);
    if (found == m_templates.end())
        return;
    if (!found->builtIn && found->path != QLatin1String("null"))
        QFile::remove(found->path);
    m_templates.erase(found);
    emit deleteTemplateSignal(name);
}
