#include "zwordconverter.h"

#include <QDir>
#include <QSaveFile>

#include "dochost.h"
#include "zdochostlog.h"
#include "zconvertedpdf.h"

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
    // The texts below name Word as the library knows them; the work is LibreOffice's.
    ZConvertedPdf document;
    switch (document.open(filePath(), qobject_cast<DocHost *>(parent()))) {
    case ZConvertedPdf::NotInstalled:
    case ZConvertedPdf::NoFolder:
        reportFailure(tr("打开Word的COM组件失败!检查是否安装Word!"));
        return false;
    case ZConvertedPdf::NotOpened:
    case ZConvertedPdf::Unreadable:
        reportFailure(tr("文件打开失败"));
        return false;
    case ZConvertedPdf::Opened:
        break;
    }
    const QDir folder(outputPath());
    QDir().mkpath(folder.path());
    int written = 0;
    for (int i = 0; i < document.pageCount(); ++i) {
        const QImage picture = document.pagePicture(i, document.pixelSize(i));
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
