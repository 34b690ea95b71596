// The media library's edits in the real program: a clip split into the pieces of its inputs from
// its tile's menu, as the library and the saved show tell.
#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "acceptanceroad.h"
#include "roadwaits.h"

namespace acceptance {

namespace {

// What the saved split group holds: the names of its files, each followed by the names of the
// pieces its "split" value lists ("blue.mp4", "blue.mp4/输入1a", ...); empty when there is none
QStringList splitGroupFiles(const QString &path)
{
    QFile file(path);
    QStringList names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    QXmlStreamReader xml(&file);
    int depth = 0;
    int groupDepth = -1;
    QString current;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == groupDepth)
                groupDepth = -1;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (groupDepth < 0) {
            if (attributes.value(QLatin1String("guid")) == QLatin1String("{SPLITMEDIA_GROUP_ID}"))
                groupDepth = depth;
        } else if (depth == groupDepth + 1 && xml.name() == QLatin1String("file")) {
            current = attributes.value(QLatin1String("name")).toString();
            names << current;
        } else if (depth == groupDepth + 2 && xml.name() == QLatin1String("split")) {
            const QStringList records = attributes.value(QLatin1String("value")).toString().split(QLatin1Char(';'));
            for (const QString &record : records) {
                const QStringList fields = record.split(QLatin1Char(','));
                if (fields.size() > 5)
                    names << current + QLatin1Char('/') + fields.at(5);
            }
        }
    }
    return names;
}

} // namespace

class LibraryEditsRoad : public AcceptanceRoad
{
protected:
    // The library's "列表模式" button, from the main window's top-left corner
    static constexpr QPoint kListModeButton{363, 124};
    // The tops of the runs of picture lines that hold the clip's blue (one run per list row)
    static QList<int> blueRows(const QImage &list)
    {
        QList<int> tops;
        bool inRow = false;
        for (int y = 0; y < list.height(); ++y) {
            int blue = 0;
            for (int x = 0; x < list.width(); ++x)
                blue += isBlue(list.pixel(x, y)) ? 1 : 0;
            const bool hit = blue >= 4;
            if (hit && !inRow)
                tops << y;
            inRow = hit;
        }
        return tops;
    }
};

// The blue clip's "分割输入" makes the split group with the clip and its four pieces; with no Zeta
// input card to name them from they keep the names 输入1a … 输入2b, and the library shows the change
TEST_F(LibraryEditsRoad, AClipSplitFromItsTileGivesItsFourPieces)
{
    NEEDS(prepare(QStringLiteral("split-inputs"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("split-show"), false));
    const QString projectPath = m_home + QStringLiteral("/Documents/split-show.Vox");
    QRect tile;
    {
        const QString step = QStringLiteral("clip-added");
        NEEDS(addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))));
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isBlue)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of blue.mp4")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("split");
        const QImage before = m_x.grab(0, libraryTiles());
        TopWindow menu;
        XSession::waitFor(15000, [&] {
            const QList<TopWindow> shown = m_x.topWindows();
            m_x.click(0, tile.center(), 3);
            menu = waitNewWindow(shown, 2500);
            return menu.id != 0;
        });
        NEEDS(check(step, menu.id != 0, QStringLiteral("a right click on the clip's tile opened no menu")));
        NEEDS(check(step, waitPainted(menu, 10000), QStringLiteral("the menu never held still")));
        // From the bottom: "访问文件位置", "属性", "分割输入"
        for (int up = 0; up < 3; ++up)
            m_x.key(QStringLiteral("Up"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(5000, [&] { return !isShown(menu); }),
                    QStringLiteral("the menu stayed open after Return")));
        check(step, waitTurned(libraryTiles(), before, 15000), QStringLiteral("the library's tiles did not change"));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("list-mode");
        // The library's "列表模式" shows the split group's folder, open, with the clip and its pieces
        const QImage tiles = m_x.grab(0, libraryTiles());
        m_x.click(0, mainWindow().geometry.topLeft() + kListModeButton);
        NEEDS(check(step, waitTurned(libraryTiles(), tiles, 10000), QStringLiteral("the library's list did not show")));
        QList<int> rows;
        XSession::waitFor(15000, [&] {
            rows = blueRows(m_x.grab(0, libraryTiles()));
            return rows.size() >= 5;
        });
        check(step, rows.size() >= 5,
              QStringLiteral("the library's list shows %1 rows with a picture of the clip, not the clip and its four pieces")
                  .arg(rows.size()));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("saved-pieces");
        const QStringList wanted = {QStringLiteral("blue.mp4"), QStringLiteral("blue.mp4/输入1a"),
                                    QStringLiteral("blue.mp4/输入1b"), QStringLiteral("blue.mp4/输入2a"),
                                    QStringLiteral("blue.mp4/输入2b")};
        QStringList seen;
        XSession::waitFor(20000, [&] {
            const SaveMark mark = saveMark(m_log, projectPath);
            focusMain();
            m_x.key(QStringLiteral("Ctrl+S"));
            saveDone(mark, m_log, projectPath, 10000);
            seen = splitGroupFiles(projectPath);
            return seen == wanted;
        });
        check(step, seen == wanted,
              QStringLiteral("the saved split group holds [%1]").arg(seen.join(QStringLiteral(", "))));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("quit");
        check(step, quitProgram(step), QStringLiteral("the program did not end"));
        stepDone(step);
    }
}

} // namespace acceptance
