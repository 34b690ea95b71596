#include "zpptimageconverter.h"

#include <QDir>
#include <QSaveFile>

#include "dochost.h"
#include "zdochostlog.h"
#include "zconvertedpdf.h"

namespace zpptimageconverter {
bool savePicture(const QImage &picture, const QString &path)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "JPG", 95) && file.commit();
}
} // namespace zpptimageconverter

ZPptImageConverter::ZPptImageConverter(const QString &filePath, const QString &outputPath, int width, int height,
                                       QObject *parent)
    : ZOfficeConverterBase(filePath, outputPath, parent), m_width(width), m_height(height)
{
}

bool ZPptImageConverter::convert()
{
    // The texts name PowerPoint as the library knows them; the work is LibreOffice's.
    ZConvertedPdf deck;
    switch (deck.open(filePath(), qobject_cast<DocHost *>(parent()))) {
    case ZConvertedPdf::NotInstalled:
        reportFailure(tr("打开PPT的COM组件失败!检查是否安装PowerPoint!"));
        return false;
    case ZConvertedPdf::NoFolder:
        reportFailure(tr("打开PPT的演示文稿失败!检查是否安装PowerPoint!"));
        return false;
    case ZConvertedPdf::NotOpened:
        reportFailure(tr("打开演示文稿失败"));
        return false;
    case ZConvertedPdf::Unreadable:
        reportFailure(tr("获取Slides失败!"));
        return false;
    case ZConvertedPdf::Opened:
        break;
    }
    const int count = deck.pageCount();
    if (count == 0) {
        reportFailure(tr("当前文档为空，无幻灯片数据."));
        return false;
    }
    QDir folder(outputPath());
    QDir().mkpath(folder.path());
    for (const QString &name : folder.entryList({QStringLiteral("*")}, QDir::Files))
        folder.remove(name);
    // Numbered in slide order, so that slide 10 never comes before slide 2.
    int written = 0;
    for (int i = 0; i < count; ++i) {
        const QImage picture = deck.pagePicture(i, deck.pixelSize(i));
        if (picture.isNull() || !zpptimageconverter::savePicture(picture, folder.filePath(QStringLiteral("%1.JPG").arg(written + 1)))) {
            dochostlog::text(QStringLiteral("第%1张幻灯片导出失败").arg(i + 1));
            continue;
        }
        ++written;
    }
    if (written == 0) {
        reportFailure(tr("导出幻灯片图片失败!"));
        return false;
    }
    QSaveFile done(folder.filePath(QStringLiteral("done.txt")));
    const QByteArray marker = QStringLiteral("%1X%2").arg(m_width).arg(m_height).toLocal8Bit();
    if (!done.open(QIODevice::WriteOnly) || done.write(marker) != marker.size() || !done.commit()) {
        reportFailure(tr("导出幻灯片图片失败!"));
        return false;
    }
    dochostlog::message("文档转换完成!");
    reportSuccess(QString());
    return true;
}
