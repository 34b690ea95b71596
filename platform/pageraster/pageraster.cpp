// PageRaster <document.pdf> <folder>: writes every page of the PDF as "1.png", "2.png", ... into
// the folder at 96 pixels per inch, each through a temporary file so that a reader never sees
// half a picture. Exit code 0 when every page was written, 1 for a bad command line, 2 when the
// document cannot be read, 3 when a page could not be written.
#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <cstdio>

#include "zpdfdocument.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: PageRaster <document.pdf> <folder>\n");
        return 1;
    }
    ZPdfDocument document;
    if (!document.open(args.at(1))) {
        std::fprintf(stderr, "PageRaster: cannot read %s\n", qPrintable(args.at(1)));
        return 2;
    }
    QDir folder(args.at(2));
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "PageRaster: cannot make %s\n", qPrintable(folder.path()));
        return 3;
    }
    for (int i = 0; i < document.pageCount(); ++i) {
        const QImage picture = document.pagePicture(i, ZPdfDocument::pixelSize(document.pageSizePoints(i)));
        QSaveFile file(folder.filePath(QStringLiteral("%1.png").arg(i + 1)));
        if (picture.isNull() || !file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
            std::fprintf(stderr, "PageRaster: page %d not written\n", i + 1);
            return 3;
        }
    }
    return 0;
}
