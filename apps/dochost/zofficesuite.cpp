#include "zofficesuite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include "zwindowhelper.h"

namespace zofficesuite {
const char Marker[] = "DisableMacrosExecution";
// No macros at all (level 3: very high, no trusted places), no link updates in texts (0: never)
// and sheets (1: never).
const char Items[] =
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"DisableMacrosExecution\" "
    "oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"MacroSecurityLevel\" "
    "oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Writer/Content/Update\"><prop oor:name=\"Link\" "
    "oor:op=\"fuse\"><value>0</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Calc/Content/Update\"><prop oor:name=\"Link\" "
    "oor:op=\"fuse\"><value>1</value></prop></item>\n";
const char Head[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                    "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";
const char Tail[] = "</oor:items>\n";
} // namespace zofficesuite

ZOfficeSuite::ZOfficeSuite(const QString &profileRoot, const QString &desktop)
    : m_profile(QDir(profileRoot).filePath(desktop))
{
}

QString ZOfficeSuite::program()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

QString ZOfficeSuite::profileUrl() const
{
    return QUrl::fromLocalFile(m_profile).toString(QUrl::FullyEncoded);
}

bool ZOfficeSuite::prepareProfile() const
{
    using namespace zofficesuite;
    const QString folder = QDir(m_profile).filePath(QStringLiteral("user"));
    if (!QDir().mkpath(folder))
        return false;
    const QString path = QDir(folder).filePath(QStringLiteral("registrymodifications.xcu"));
    QByteArray content;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly))
        content = existing.readAll();
    existing.close();
    if (content.contains(Marker))
        return true;
    const int end = content.lastIndexOf("</oor:items>");
    if (end < 0)
        content = QByteArray(Head) + Items + Tail;
    else
        content.insert(end, Items);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

ZOfficeSuite::Result ZOfficeSuite::convertToPdf(const QString &document, const QString &folder, QString *pdf,
                                                int timeoutMs, const std::function<void(qint64)> &started)
{
    return convertTo(document, folder, QStringLiteral("pdf"), QStringLiteral("pdf"), pdf, timeoutMs, started);
}

ZOfficeSuite::Result ZOfficeSuite::convertTo(const QString &document, const QString &folder, const QString &filter,
                                             const QString &suffix, QString *out, int timeoutMs,
                                             const std::function<void(qint64)> &started)
{
    const QString soffice = program();
    if (soffice.isEmpty())
        return NotInstalled;
    prepareProfile();
    QDir().mkpath(folder);
    QProcess process;
    process.setProgram(soffice);
    process.setArguments({QStringLiteral("-env:UserInstallation=") + profileUrl(), QStringLiteral("--headless"),
                          QStringLiteral("--convert-to"), filter, QStringLiteral("--outdir"), folder,
                          QFileInfo(document).absoluteFilePath()});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(30000))
        return NotInstalled;
    m_pid.store(process.processId());
    if (started)
        started(process.processId());
    const bool ended = process.waitForFinished(timeoutMs);
    m_pid.store(0);
    if (!ended) {
        Win32APIHelper::killWindowProcess(process.processId());
        process.kill();
        process.waitForFinished(5000);
        return TimedOut;
    }
    const QStringList made = QDir(folder).entryList({QStringLiteral("*.") + suffix}, QDir::Files);
    if (made.isEmpty())
        return NotOpened;
    if (out)
        *out = QDir(folder).filePath(made.first());
    return Converted;
}
