#include "zwordconverter.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "dochost.h"
#include "zdochostlog.h"
#include "zofficesuite.h"
#include "zpdfdocument.h"
#include "zwindowhelper.h"

namespace zwordconverter {
// Counts the pages looked at in this process, written or not; it numbers the log's entries.
int g_visited = 1;

bool savePicture(const QImage &picture, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}
} // namespace zwordconverter

bool ZWordConverter::convert()
{
    using namespace zwordconverter;
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    ZOfficeSuite suite(QDir(data).filePath(QStringLiteral("office")),
                       Win32APIHelper::desktopName(Win32APIHelper::currentDesktop()));
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/dochost-XXXXXX"));
    if (!temp.isValid() || ZOfficeSuite::program().isEmpty()) {
        reportFailure(tr("打开Word的COM组件失败!检查是否安装Word!"));
        return false;
    }
    DocHost *host = qobject_cast<DocHost *>(parent());
    // The office process is ours until it ends; the client ends it when DocHost ends first.
    QString pdf;
    const ZOfficeSuite::Result converted =
        suite.convertToPdf(filePath(), temp.path(), &pdf, 120000, [host](qint64 pid) {
            if (host)
                host->setOfficeWindow(pid);
        });
    if (host)
        host->setOfficeWindow(0);
    // The texts below name Word as the library knows them; the work is LibreOffice's.
    dochostlog::entry([&](QDebug &stream) {
        stream << "LibreOffice:" << ZOfficeSuite::program() << suite.profileUrl() << int(converted) << pdf;
    });
    if (converted == ZOfficeSuite::NotInstalled) {
        reportFailure(tr("打开Word的COM组件失败!检查是否安装Word!"));
        return false;
    }
    ZPdfDocument document;
    if (converted != ZOfficeSuite::Converted || !document.open(pdf)) {
        reportFailure(tr("文件打开失败"));
        return false;
    }
    const QDir folder(outputPath());
    QDir().mkpath(folder.path());
    int written = 0;
    for (int i = 0; i < document.pageCount(); ++i) {
        const QImage picture = document.pagePicture(i, ZPdfDocument::pixelSize(document.pageSizePoints(i)));
        if (picture.isNull()) {
            dochostlog::text(QStringLiteral("第%1页无数据（空白页）或内容可能被压缩, 转换失败").arg(g_visited++));
            continue;
        }
        if (!savePicture(picture, folder.filePath(QStringLiteral("%1.png").arg(written + 1)))) {
            // A page that is not there would be shown as missing: the folder is not done.
            if (written == 0)
                reportFailure(tr("获取Word单页失败!"));
            return false;
        }
        ++written;
        dochostlog::text(QStringLiteral("第%1页转换成功!").arg(g_visited++));
        if (written == 1)
            reportSuccess(QString());
    }
    if (written == 0) {
        reportFailure(tr("获取Word单页失败!"));
        return false;
    }
    QSaveFile done(folder.filePath(QStringLiteral("done.txt")));
    if (!done.open(QIODevice::WriteOnly) || !done.commit())
        return false;
    dochostlog::message("文档转换完成");
    return true;
}
