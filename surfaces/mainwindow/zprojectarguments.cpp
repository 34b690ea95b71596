#include "surfaces/mainwindow/zprojectarguments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "base/core/zlogmsgmanage.h"
#include "base/core/zmessages.h"

namespace zprojectarguments {

const int kLongPathBuffer = 1024;

} // namespace zprojectarguments

QStringList projectSuffixes()
{
    QString filter = QStringLiteral("*.Vox *.Pel");
    return filter.remove(QStringLiteral("*.")).toLower().split(QLatin1Char(' '));
}

bool openProjectFromArguments(const QStringList &arguments)
{
    const QStringList list = arguments.isEmpty() ? QCoreApplication::arguments() : arguments;
    if (list.size() < 2)
        return false;
    const QString candidate = list.at(1);
    if (!hasProjectSuffix(candidate))
        return false;
    ZLogMsgManage *log = ZLogMsgManage::instance();
    const QFileInfo file(candidate);
    // A path that does not resolve is not passed on: opening "" helps nobody.
    if (!file.exists()) {
        if (log)
            log->warning(2, QCoreApplication::translate("ZorvaneApplication", "工程文件不存在：%1").arg(candidate));
        return false;
    }
    const QByteArray longPath = QDir::cleanPath(file.absoluteFilePath()).toLocal8Bit();
    if (longPath.size() >= zprojectarguments::kLongPathBuffer) {
        if (log)
            log->warning(2, QCoreApplication::translate("ZorvaneApplication", "工程文件路径过长：%1").arg(candidate));
        return false;
    }
    if (log)
        log->info(2, QCoreApplication::translate("ZorvaneApplication", "打开工程：%1").arg(QString::fromLocal8Bit(longPath)));
    zmsg::post<ZMsg::OpenProject>(nullptr, nullptr, longPath.toStdString(), true);
    return true;
}

bool hasProjectSuffix(const QString &path)
{
    return projectSuffixes().contains(QFileInfo(path).suffix().toLower());
}
