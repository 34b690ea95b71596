// Every picture the product names in its sources is in the built resources and holds visible
// pixels: full ":/…" names as written, those of style sheets' "url(:/…)", bare picture names ("icon_…", "btn_…") under one of the
// resource folders the same file names or, in a file that names no folder, under any resource
// folder of the product.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace picturestest {

struct Named
{
    QString name;  // as written in the source
    QString where; // file:line
    QStringList candidates;
};

// The product's folders
const char *const kAreas[] = {"actions", "app",      "apps",     "base",     "drivers", "engine",
                              "kinds",   "meshfold", "model",    "platform", "surfaces"};

QList<Named> namedPictures()
{
    const QRegularExpression literal(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    const QRegularExpression picture(QStringLiteral("^[^ %*<>\\[]+\\.(png|gif|jpg)$"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression bare(QStringLiteral("^(icon|btn|bg_|img_)[^/]*$"));
    const QRegularExpression styleUrl(QStringLiteral("url\\((:/[^)%]+\\.(?:png|gif|jpg))\\)"));
    struct Source
    {
        QString path;
        QList<QPair<QString, int>> strings;
    };
    QList<Source> sources;
    QSet<QString> allFolders;
    for (const char *area : kAreas) {
        QDirIterator it(QStringLiteral(ZV_SOURCE_ROOT "/") + QLatin1String(area), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            Source source{it.next(), {}};
            QFile file(source.path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = literal.globalMatch(text);
            while (matches.hasNext()) {
                const auto match = matches.next();
                const QString s = match.captured(1);
                source.strings.append({s, text.leftRef(match.capturedStart()).count(QLatin1Char('\n')) + 1});
                if (s.startsWith(QLatin1String(":/")) && s.endsWith(QLatin1Char('/')))
                    allFolders.insert(s);
            }
            sources.append(source);
        }
    }
    QList<Named> named;
    for (const Source &source : sources) {
        QStringList folders;
        for (const auto &s : source.strings) {
            if (s.first.startsWith(QLatin1String(":/")) && s.first.endsWith(QLatin1Char('/')))
                folders << s.first;
        }
        // A bare name is joined to a folder of its own file; only a file that names no folder takes
        // its folder from a neighbour (a panel's pictures named in one file, joined in another)
        if (folders.isEmpty())
            folders = allFolders.values();
        const QString file = source.path.mid(int(qstrlen(ZV_SOURCE_ROOT)) + 1);
        for (const auto &s : source.strings) {
            const QString where = QStringLiteral("%1:%2").arg(file).arg(s.second);
            // Pictures of style sheets: "image:url(:/…)"
            auto sheets = styleUrl.globalMatch(s.first);
            while (sheets.hasNext()) {
                const QString url = sheets.next().captured(1);
                named.append(Named{url, where, {url}});
            }
            if (!picture.match(s.first).hasMatch())
                continue;
            Named entry{s.first, where, {}};
            if (s.first.startsWith(QLatin1String(":/")))
                entry.candidates << s.first;
            else if (bare.match(s.first).hasMatch())
                for (const QString &folder : folders)
                    entry.candidates << folder + s.first;
            if (!entry.candidates.isEmpty())
                named.append(entry);
        }
    }
    return named;
}

// Some pixel of the picture is not transparent
bool visible(const QString &path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) > 0)
                return true;
        }
    }
    return false;
}

TEST(ProductPictures, EveryNamedPictureIsInTheResourcesAndShowsPixels)
{
    const QList<Named> named = namedPictures();
    // The walk finds the pictures at all: menus, tiles, overlays
    ASSERT_GT(named.size(), 300);
    QStringList missing, empty;
    QSet<QString> checked;
    for (const Named &entry : named) {
        QString found;
        for (const QString &candidate : entry.candidates) {
            if (QFile::exists(candidate)) {
                found = candidate;
                break;
            }
        }
        if (found.isEmpty()) {
            missing << entry.where + QLatin1Char(' ') + entry.name;
            continue;
        }
        // The menus' empty place-holder is transparent on purpose
        if (found.endsWith(QLatin1String("icon_null.png")) || checked.contains(found))
            continue;
        checked.insert(found);
        if (!visible(found))
            empty << entry.where + QLatin1Char(' ') + found;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(empty.isEmpty()) << empty.join(QLatin1Char('\n')).toStdString();
}

TEST(ProductPictures, NumberedPictureSeriesAreWhole)
{
    // Group rows take icon_1 … icon_10 in turn; a tile's loading frames 1 … 12; screens 1 … 32
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(visible(QStringLiteral(":/groupnavi/Resources/GroupNavi/icon_%1.png").arg(i))) << i;
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(visible(QStringLiteral(":/mediaitem/Resources/mediaItem/loading/%1.png").arg(i))) << i;
    // The marked screens' numbers
    for (int i = 1; i <= 32; ++i)
        EXPECT_TRUE(visible(QStringLiteral(":/monitor/Resources/monitor/icon_%1.png").arg(i))) << i;
}

} // namespace picturestest
