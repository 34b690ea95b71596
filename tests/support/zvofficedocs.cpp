#include "zvofficedocs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace zvofficedocs {
QByteArray flatText(const QStringList &colours)
{
    QByteArray body;
    QByteArray styles;
    for (int i = 0; i < colours.size(); ++i) {
        const QByteArray style = "P" + QByteArray::number(i);
        body += "<text:p text:style-name=\"" + style + "\">Page " + QByteArray::number(i + 1) + "</text:p>\n";
        styles += "<style:style style:name=\"" + style + "\" style:family=\"paragraph\"><style:paragraph-properties "
                  + QByteArray(i ? "fo:break-before=\"page\" " : "") + "fo:background-color=\"" + colours.at(i).toLatin1()
                  + "\"/><style:text-properties fo:font-size=\"200pt\"/></style:style>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
           "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
           "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
           "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
           "<office:automatic-styles>\n"
           + styles
           + "<style:page-layout style:name=\"L\"><style:page-layout-properties fo:page-width=\"8.5in\" "
             "fo:page-height=\"11in\" fo:margin-top=\"0.5in\" fo:margin-bottom=\"0.5in\" fo:margin-left=\"0.5in\" "
             "fo:margin-right=\"0.5in\"/></style:page-layout>\n"
             "</office:automatic-styles>\n"
             "<office:master-styles><style:master-page style:name=\"Standard\" style:page-layout-name=\"L\"/>"
             "</office:master-styles>\n"
             "<office:body><office:text>\n"
           + body + "</office:text></office:body></office:document>\n";
}

QString soffice(const QString &profile, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("soffice"), QStringList{QStringLiteral("-env:UserInstallation=")
                                                             + QUrl::fromLocalFile(profile).toString(QUrl::FullyEncoded),
                                                         QStringLiteral("--headless")}
                                                 + args);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return QStringLiteral("soffice did not end");
    }
    return process.exitCode() == 0 ? QString() : QString::fromLocal8Bit(process.readAll());
}
} // namespace zvofficedocs

QString zvtest::makeOfficePages(const QString &folder, const QString &name, const QStringList &colours)
{
    using namespace zvofficedocs;
    QDir().mkpath(folder);
    QFile flat(QDir(folder).filePath(name + QStringLiteral(".fodt")));
    if (!flat.open(QIODevice::WriteOnly) || flat.write(flatText(colours)) < 0)
        return QStringLiteral("cannot write %1").arg(flat.fileName());
    flat.close();
    const QString profile = QDir(folder).filePath(QStringLiteral(".soffice-profile"));
    QString error = soffice(profile, {QStringLiteral("--convert-to"), QStringLiteral("docx:MS Word 2007 XML"),
                                      QStringLiteral("--outdir"), folder, flat.fileName()});
    if (error.isEmpty())
        error = soffice(profile, {QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"), folder,
                                  flat.fileName()});
    QDir(profile).removeRecursively();
    for (const char *suffix : {".docx", ".pdf"})
        if (error.isEmpty() && !QFile::exists(QDir(folder).filePath(name + QLatin1String(suffix))))
            error = QStringLiteral("LibreOffice made no %1").arg(QLatin1String(suffix));
    return error;
}

QString zvtest::runSoffice(const QString &profile, const QStringList &args)
{
    return zvofficedocs::soffice(profile, args);
}
