// The kiosk settings record in its two real stores (under this process's private XDG folders)
// and in its settings file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/kiosk/zdemanddata.h"
#include "zvtestenv.h"

namespace {
const char *const kKeys[] = {"AioDemandMgrPwd", "AioDemandBgImg", "AioDemandMargin", "AioDemandStayTime",
                             "AioDemandLayout"};

ZDemandFile entry(int no, const QString &thumb, const QString &media)
{
    ZDemandFile file;
    file.No = no;
    file.thumbPath = thumb;
    file.mediaPath = media;
    return file;
}

ZDemandFiles cell(int row, int col, QList<ZDemandFile> files)
{
    ZDemandFiles result;
    result.row = row;
    result.col = col;
    result.files = files;
    return result;
}

QString storePath(const QString &organisation)
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, organisation, QStringLiteral("AioDemand")).fileName();
}
} // namespace

class KioskStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = ZConfiger::instance();
        savedExe = config->getConfigString(QStringLiteral("ExeName"));
        wipe();
    }
    void TearDown() override
    {
        wipe();
        config->setConfigValue(QStringLiteral("ExeName"), savedExe);
    }
    // Nothing stored: the raw keys out of the settings file and both cell stores removed
    void wipe()
    {
        {
            QSettings file(config->settingsFilePath(), QSettings::IniFormat);
            for (const char *key : kKeys)
                file.remove(QLatin1String(key));
            file.sync();
        }
        config->loadConfig();
        for (const char *key : kKeys)
            config->configs.remove(QLatin1String(key));
        QFile::remove(storePath(QStringLiteral("Zorvane Vox")));
        QFile::remove(storePath(QStringLiteral("Zorvane Vox/Display")));
    }
    void setRaw(const char *key, const QVariant &value)
    {
        QSettings file(config->settingsFilePath(), QSettings::IniFormat);
        file.setValue(QLatin1String(key), value);
        file.sync();
        config->loadConfig();
    }

    ZConfiger *config = nullptr;
    QString savedExe;
};

TEST_F(KioskStore, NothingStoredGivesTheDefaults)
{
    const ZDemandData data = ZDemandStore::load();
    EXPECT_TRUE(data.mgrPwd.isEmpty());
    EXPECT_TRUE(data.bgImg.isEmpty());
    EXPECT_EQ(data.marginTop, 10);
    EXPECT_EQ(data.marginBottom, 10);
    EXPECT_EQ(data.marginLeft, 10);
    EXPECT_EQ(data.marginRight, 10);
    EXPECT_EQ(data.stayTime, 0);
    EXPECT_EQ(data.layoutRow, 2);
    EXPECT_EQ(data.layoutCol, 3);
    EXPECT_TRUE(data.cells.isEmpty());
}

TEST_F(KioskStore, MarginAndLayoutTextsAreTakenWholeOrNotAtAll)
{
    struct Case
    {
        const char *margin;
        int top, bottom, left, right;
    } margins[] = {{"5|6|7", 10, 10, 10, 10}, {"a|b|c|d", 0, 0, 0, 0}, {"1|2|3|4", 1, 2, 3, 4},
                   {"1|2|3|4|5", 10, 10, 10, 10}, {"|||", 0, 0, 0, 0}};
    for (const Case &c : margins) {
        setRaw("AioDemandMargin", QString::fromLatin1(c.margin));
        const ZDemandData data = ZDemandStore::load();
        EXPECT_EQ(data.marginTop, c.top) << c.margin;
        EXPECT_EQ(data.marginBottom, c.bottom) << c.margin;
        EXPECT_EQ(data.marginLeft, c.left) << c.margin;
        EXPECT_EQ(data.marginRight, c.right) << c.margin;
    }
    struct Layout
    {
        const char *text;
        int rows, cols;
    } layouts[] = {{"4", 2, 3}, {"4|x", 4, 0}, {"1|2", 1, 2}, {"1|2|3", 2, 3}};
    for (const Layout &c : layouts) {
        setRaw("AioDemandLayout", QString::fromLatin1(c.text));
        const ZDemandData data = ZDemandStore::load();
        EXPECT_EQ(data.layoutRow, c.rows) << c.text;
        EXPECT_EQ(data.layoutCol, c.cols) << c.text;
    }
    setRaw("AioDemandStayTime", QStringLiteral("seven"));
    EXPECT_EQ(ZDemandStore::load().stayTime, 0);
    setRaw("AioDemandStayTime", 7);
    EXPECT_EQ(ZDemandStore::load().stayTime, 7);
}

TEST_F(KioskStore, SaveClearsCellsThenWritesEveryCellAndTheFiveKeys)
{
    ZDemandData data;
    data.mgrPwd = ZConfiger::passwordHash(QStringLiteral("open1"));
    data.bgImg = QStringLiteral("/pictures/back.png");
    data.marginTop = 1;
    data.marginBottom = 2;
    data.marginLeft = 3;
    data.marginRight = 4;
    data.stayTime = 6;
    data.layoutRow = 2;
    data.layoutCol = 3;
    data.cells.insert(QStringLiteral("0-0"), cell(0, 0, {entry(1, "/a.png", "/a.mp4"), entry(2, "/b.png", "/b.mp4")}));
    // Outside the grid, and a cell without entries
    data.cells.insert(QStringLiteral("5-5"), cell(5, 5, {entry(1, "/c.png", "/c.mp4")}));
    data.cells.insert(QStringLiteral("1-2"), cell(1, 2, {}));
    ZDemandStore::save(data);

    QSettings raw(config->settingsFilePath(), QSettings::IniFormat);
    EXPECT_EQ(raw.value(QStringLiteral("AioDemandMargin")).toString(), QStringLiteral("1|2|3|4"));
    EXPECT_EQ(raw.value(QStringLiteral("AioDemandLayout")).toString(), QStringLiteral("2|3"));
    EXPECT_EQ(raw.value(QStringLiteral("AioDemandStayTime")).toInt(), 6);
    EXPECT_EQ(ZDemandStore::load(), data);

    data.cells.remove(QStringLiteral("5-5"));
    ZDemandStore::save(data);
    const ZDemandData again = ZDemandStore::load();
    EXPECT_FALSE(again.cells.contains(QStringLiteral("5-5")));
    EXPECT_EQ(again, data);
}

TEST_F(KioskStore, OddGroupNamesLoadUnderTheirOwnNameAndSurviveTheNextSave)
{
    {
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zorvane Vox"),
                        QStringLiteral("AioDemand"));
        for (const char *name : {"abc", "01-2"}) {
            store.beginWriteArray(QLatin1String(name), 1);
            store.setArrayIndex(0);
            store.setValue(QStringLiteral("ThumbPath"), QStringLiteral("/t.png"));
            store.endArray();
        }
    }
    ZDemandData data = ZDemandStore::load();
    ASSERT_TRUE(data.cells.contains(QStringLiteral("abc")));
    EXPECT_EQ(data.cells.value(QStringLiteral("abc")).row, 0);
    EXPECT_EQ(data.cells.value(QStringLiteral("abc")).col, 0);
    ASSERT_TRUE(data.cells.contains(QStringLiteral("01-2")));
    EXPECT_EQ(data.cells.value(QStringLiteral("01-2")).row, 1);
    EXPECT_EQ(data.cells.value(QStringLiteral("01-2")).col, 2);
    // A value missing from the element reads as 0 or empty
    EXPECT_EQ(data.cells.value(QStringLiteral("abc")).files.value(0).No, 0);
    EXPECT_TRUE(data.cells.value(QStringLiteral("abc")).files.value(0).mediaPath.isEmpty());
    ZDemandStore::save(data);
    EXPECT_TRUE(ZDemandStore::load().cells.contains(QStringLiteral("abc")));
}

TEST_F(KioskStore, DisplayVariantKeepsItsOwnCellsButSharesTheKeys)
{
    ZDemandData plain;
    plain.layoutRow = 1;
    plain.layoutCol = 1;
    plain.cells.insert(QStringLiteral("0-0"), cell(0, 0, {entry(1, "/plain.png", "/plain.mp4")}));
    ZDemandStore::save(plain);

    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    EXPECT_EQ(ZDemandStore::organisation(), QStringLiteral("Zorvane Vox/Display"));
    ZDemandData display = ZDemandStore::load();
    EXPECT_TRUE(display.cells.isEmpty());
    EXPECT_EQ(display.layoutRow, 1);
    display.layoutRow = 4;
    display.cells.insert(QStringLiteral("3-0"), cell(3, 0, {entry(1, "/display.png", "/display.mp4")}));
    ZDemandStore::save(display);
    EXPECT_TRUE(QFile::exists(storePath(QStringLiteral("Zorvane Vox/Display"))));

    config->setConfigValue(QStringLiteral("ExeName"), QStringLiteral("Zorvane"));
    const ZDemandData back = ZDemandStore::load();
    EXPECT_EQ(back.layoutRow, 4);
    EXPECT_EQ(back.cells.keys(), QStringList{QStringLiteral("0-0")});
}

TEST_F(KioskStore, ClearTextPasswordIsReplacedByItsStoredFormOnFirstLoad)
{
    setRaw("AioDemandMgrPwd", QStringLiteral("manager7"));
    const ZDemandData data = ZDemandStore::load();
    EXPECT_TRUE(ZConfiger::isPasswordHash(data.mgrPwd));
    EXPECT_TRUE(ZConfiger::matchesPasswordHash(data.mgrPwd, QStringLiteral("manager7")));
    QFile raw(config->settingsFilePath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("manager7"));
    // Saving the record writes that stored form back unchanged
    ZDemandStore::save(data);
    EXPECT_EQ(ZDemandStore::load().mgrPwd, data.mgrPwd);
}

class KioskFile : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    QString path(const char *name) const { return folder.filePath(QLatin1String(name)); }
    void write(const char *name, const QByteArray &text)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(KioskFile, ExportWritesSortedIndentedJsonAndImportGivesTheRecordBack)
{
    ZDemandData data;
    data.mgrPwd = ZConfiger::passwordHash(QStringLiteral("pw"));
    data.bgImg = QStringLiteral("/back.png");
    data.marginTop = 4;
    data.stayTime = 3;
    data.layoutRow = 1;
    data.layoutCol = 2;
    data.cells.insert(QStringLiteral("0-1"), cell(0, 1, {entry(1, "/blue.png", "/blue.mp4")}));
    data.cells.insert(QStringLiteral("0-0"), cell(0, 0, {entry(1, "/red.png", "/red.mp4"), entry(3, "", "/x.mp4")}));
    data.cells.insert(QStringLiteral("8-8"), cell(8, 8, {}));
    ASSERT_TRUE(ZDemandFileIO::exportTo(path("a.zdt"), data));

    QFile file(path("a.zdt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("{\n    \"bgImg\": \"/back.png\",\n    \"layoutCellData\": [\n"));
    EXPECT_TRUE(text.contains("        {\n            \"col\": 0,\n            \"files\": [\n"));
    EXPECT_TRUE(text.contains("\"mediaPath\": \"/red.mp4\",\n                    \"no\": 1,\n"));
    EXPECT_TRUE(text.contains("\"layoutCol\": 2,\n    \"layoutRow\": 1,\n    \"marginBottom\": 10,"));
    EXPECT_TRUE(text.endsWith("    \"stayTime\": 3\n}\n"));
    EXPECT_FALSE(text.contains("4.0"));
    // Cells in key order
    EXPECT_LT(text.indexOf("/red.png"), text.indexOf("/blue.png"));

    ZDemandData back;
    ASSERT_EQ(ZDemandFileIO::importFrom(path("a.zdt"), &back), ZDemandFileIO::ImportResult::Ok);
    EXPECT_EQ(back, data);
}

TEST_F(KioskFile, ReaderTakesMissingMembersAsEmptyAndTheLastCellWins)
{
    write("partial.zdt", R"({"layoutRow": 2, "layoutCol": 3})");
    ZDemandData data;
    data.mgrPwd = QStringLiteral("kept?");
    ASSERT_EQ(ZDemandFileIO::importFrom(path("partial.zdt"), &data), ZDemandFileIO::ImportResult::Ok);
    EXPECT_TRUE(data.mgrPwd.isEmpty());
    EXPECT_TRUE(data.bgImg.isEmpty());
    EXPECT_EQ(data.marginTop + data.marginBottom + data.marginLeft + data.marginRight + data.stayTime, 0);
    EXPECT_EQ(data.layoutRow, 2);
    EXPECT_EQ(data.layoutCol, 3);
    EXPECT_TRUE(data.cells.isEmpty());

    write("twice.zdt", R"({"layoutRow": 1, "layoutCol": 2, "layoutCellData": [
        {"row": 0, "col": 1, "files": [{"no": 1, "thumbPath": "/first.png", "mediaPath": "/first.mp4"}]},
        {"row": 0, "col": 1, "files": [{"no": 1, "thumbPath": "/second.png", "mediaPath": "/second.mp4"}]},
        {"row": 0, "col": 0, "files": [{"no": 1}]}, 7]})");
    ASSERT_EQ(ZDemandFileIO::importFrom(path("twice.zdt"), &data), ZDemandFileIO::ImportResult::Ok);
    EXPECT_EQ(data.cells.value(QStringLiteral("0-1")).files.value(0).thumbPath, QStringLiteral("/second.png"));
    // The number element is an empty cell 0-0 that replaced the one before it
    ASSERT_TRUE(data.cells.contains(QStringLiteral("0-0")));
    EXPECT_TRUE(data.cells.value(QStringLiteral("0-0")).files.isEmpty());

    write("array.zdt", "[1, 2]");
    ASSERT_EQ(ZDemandFileIO::importFrom(path("array.zdt"), &data), ZDemandFileIO::ImportResult::Ok);
    EXPECT_TRUE(data.cells.isEmpty());
    EXPECT_EQ(data.stayTime, 0);
}

TEST_F(KioskFile, BadFilesFailAndLeaveTheRecordAlone)
{
    ZDemandData data;
    data.bgImg = QStringLiteral("/unchanged.png");
    const ZDemandData before = data;
    write("broken.zdt", "{\"layoutRow\": ");
    EXPECT_EQ(ZDemandFileIO::importFrom(path("broken.zdt"), &data), ZDemandFileIO::ImportResult::ParseFailed);
    EXPECT_EQ(ZDemandFileIO::importFrom(path("missing.zdt"), &data), ZDemandFileIO::ImportResult::OpenFailed);
    // Over 1 MiB, even of valid JSON
    write("large.zdt", "{\"bgImg\": \"" + QByteArray(1024 * 1024, 'x') + "\"}");
    EXPECT_EQ(ZDemandFileIO::importFrom(path("large.zdt"), &data), ZDemandFileIO::ImportResult::ParseFailed);
    // A stored form that does not hold together, and a password no dialog could have set
    write("badhash.zdt", R"({"mgrPwd": "pbkdf2-sha256$999999999$AAAA$BBBB"})");
    EXPECT_EQ(ZDemandFileIO::importFrom(path("badhash.zdt"), &data), ZDemandFileIO::ImportResult::ParseFailed);
    write("badclear.zdt", R"({"mgrPwd": "no spaces allowed"})");
    EXPECT_EQ(ZDemandFileIO::importFrom(path("badclear.zdt"), &data), ZDemandFileIO::ImportResult::ParseFailed);
    EXPECT_EQ(data, before);
    // An export into a folder that does not exist fails and leaves nothing
    EXPECT_FALSE(ZDemandFileIO::exportTo(path("no/such/folder.zdt"), data));
}

TEST_F(KioskFile, ImportHoldsValuesToTheDialogsRanges)
{
    QJsonArray cells;
    QJsonArray many;
    for (int i = 1; i <= 12; ++i)
        many.append(QJsonObject{{"no", i}, {"thumbPath", QStringLiteral("/%1.png").arg(i)}, {"mediaPath", "/m.mp4"}});
    cells.append(QJsonObject{{"row", 0}, {"col", 0}, {"files", many}});
    cells.append(QJsonObject{{"row", 9}, {"col", 0}, {"files", QJsonArray()}});
    cells.append(QJsonObject{{"row", -1}, {"col", 2}, {"files", QJsonArray()}});
    cells.append(QJsonObject{{"row", 8}, {"col", 8}, {"files", QJsonArray()}});
    const QJsonObject top{{"layoutRow", 5000},  {"layoutCol", 0},        {"marginTop", -4},
                          {"marginLeft", 1000}, {"stayTime", 123456789}, {"layoutCellData", cells}};
    write("huge.zdt", QJsonDocument(top).toJson());
    ZDemandData data;
    ASSERT_EQ(ZDemandFileIO::importFrom(path("huge.zdt"), &data), ZDemandFileIO::ImportResult::Ok);
    EXPECT_EQ(data.layoutRow, 9);
    EXPECT_EQ(data.layoutCol, 1);
    EXPECT_EQ(data.marginTop, 0);
    EXPECT_EQ(data.marginLeft, 999);
    EXPECT_EQ(data.stayTime, 999);
    EXPECT_EQ(data.cells.keys(), (QStringList{QStringLiteral("0-0"), QStringLiteral("8-8")}));
    EXPECT_EQ(data.cells.value(QStringLiteral("0-0")).files.size(), 9);
}

TEST_F(KioskFile, ClearTextPasswordOfAnOlderFileEntersAsItsStoredForm)
{
    write("old.zdt", R"({"mgrPwd": "older_9", "layoutRow": 1, "layoutCol": 1})");
    ZDemandData data;
    ASSERT_EQ(ZDemandFileIO::importFrom(path("old.zdt"), &data), ZDemandFileIO::ImportResult::Ok);
    EXPECT_TRUE(ZConfiger::isPasswordHash(data.mgrPwd));
    EXPECT_TRUE(ZConfiger::matchesPasswordHash(data.mgrPwd, QStringLiteral("older_9")));
    ASSERT_TRUE(ZDemandFileIO::exportTo(path("new.zdt"), data));
    QFile file(path("new.zdt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains("older_9"));
    EXPECT_TRUE(text.contains("pbkdf2-sha256$"));
}
