#include "zvslidedecks.h"

#include <QColor>
#include <QDir>
#include <QFile>

#include "zvofficedocs.h"

namespace zvslidedecks {
QByteArray flatPresentation(const QStringList &colours)
{
    QByteArray styles;
    QByteArray pages;
    for (int i = 0; i < colours.size(); ++i) {
        const QByteArray style = "dp" + QByteArray::number(i);
        styles += "<style:style style:name=\"" + style + "\" style:family=\"drawing-page\"><style:drawing-page-properties "
                  "presentation:background-visible=\"true\" draw:background-size=\"full\" draw:fill=\"solid\" "
                  "draw:fill-color=\"" + colours.at(i).toLatin1() + "\"/></style:style>\n";
        pages += "<draw:page draw:name=\"Slide" + QByteArray::number(i + 1) + "\" draw:style-name=\"" + style
                 + "\" draw:master-page-name=\"Default\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
           "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.presentation\">\n"
           "<office:styles/>\n<office:automatic-styles>\n"
           "<style:page-layout style:name=\"PM\"><style:page-layout-properties fo:margin-top=\"0cm\" "
           "fo:margin-bottom=\"0cm\" fo:margin-left=\"0cm\" fo:margin-right=\"0cm\" fo:page-width=\"10in\" "
           "fo:page-height=\"7.5in\" style:print-orientation=\"landscape\"/></style:page-layout>\n"
           + styles
           + "</office:automatic-styles>\n"
             "<office:master-styles><style:master-page style:name=\"Default\" style:page-layout-name=\"PM\" "
             "draw:style-name=\"dp0\"/></office:master-styles>\n"
             "<office:body><office:presentation>\n"
           + pages + "</office:presentation></office:body></office:document>\n";
}
} // namespace zvslidedecks

QStringList zvtest::distinctColours(int count)
{
    QStringList colours;
    for (int i = 0; i < count; ++i)
        colours << QColor::fromHsv(i * 360 / qMax(1, count), 255, i % 2 ? 160 : 255).name();
    return colours;
}

QString zvtest::makeSlideDeck(const QString &folder, const QString &name, const QStringList &colours)
{
    QDir().mkpath(folder);
    QFile flat(QDir(folder).filePath(name + QStringLiteral(".fodp")));
    if (!flat.open(QIODevice::WriteOnly) || flat.write(zvslidedecks::flatPresentation(colours)) < 0)
        return QStringLiteral("cannot write %1").arg(flat.fileName());
    flat.close();
    const QString profile = QDir(folder).filePath(QStringLiteral(".soffice-profile"));
    QString error = runSoffice(profile, {QStringLiteral("--convert-to"), QStringLiteral("pptx"), QStringLiteral("--outdir"),
                                         folder, flat.fileName()});
    QDir(profile).removeRecursively();
    if (error.isEmpty() && !QFile::exists(QDir(folder).filePath(name + QStringLiteral(".pptx"))))
        error = QStringLiteral("LibreOffice made no .pptx");
    return error;
}
