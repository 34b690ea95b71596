#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include "platform/zconfig/zconfiger.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "zvhostilestate.h"

namespace {

const QStringList kChildren{"MonitorLayout", "Programs",     "Medialibs",   "TmpLib",   "PrePlanLib",
                            "ProgramLib",    "SubProgramLib", "ScheduledTasks", "VideoRecord", "TimeCode",
                            "AudioPlay",     "Serialization"};

ZDataPack child(ZDataPack parent, const QString &name)
{
    ZDataPack pack;
    pack.setName(name);
    parent.appendChild(pack);
    return pack;
}

ZDataPack filePack(ZDataPack parent, int type, const QString &path)
{
    ZDataPack file = child(parent, "file");
    file.setValue("type", type);
    file.setValue("path", path);
    return file;
}

// A project pack as the document builds it, with file packs in the media library and playlist.
ZDataPack projectPack(int projectType, const QString &mediaFolder)
{
    ZDataPack root;
    root.setName("Project");
    root.setValue("product", "Zorvane Vox");
    root.setValue("version", "4.8.0.19560");
    root.setValue("project_version", "3.9");
    root.setValue("guid", "{5B1F0C0E-3C36-4C4B-9B67-2B6F1A3C9D10}");
    root.setValue("project_type", projectType);
    root.setValue("productMajorCode", 1);
    root.setValue("productMinorCode", 5);
    root.setValue("mute", false);
    root.setValue("volume", 80);
    root.setValue("black", true);
    root.setRuntimeValue("optSymbol", true);
    root.setRuntimeValue("optWidth", 1920);
    root.setRuntimeValue("optHeight", 1080);
    root.setRuntimeValue("syncid", "s");
    for (const QString &name : kChildren)
        child(root, name);
    ZDataPack group = child(root.child(2), "group");
    filePack(group, 1, mediaFolder + "/clip.mp4");
    filePack(group, 4, mediaFolder + "/sub/pic.png");
    filePack(group, 0x20, mediaFolder + "/web.html");
    filePack(group, 1, "/elsewhere" + mediaFolder + "/outside.mp4");
    ZDataPack item = child(root.child(10), "playlistItem");
    item.setValue("path", mediaFolder + "/song.mp3");
    root.child(11).setValue("data", ZProjectFile::serializationText({}));
    return root;
}

QStringList filePaths(const ZDataPack &pack)
{
    QStringList paths;
    ZProjectFile::forEachFilePack(pack, ZProjectFile::fileMediaTypes(),
                                  [&paths](ZDataPack file) { paths << file.value("path").toString(); });
    return paths;
}

QPixmap picture(Qt::GlobalColor colour)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(colour);
    return pixmap;
}

class ProjectFile : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString target() const { return dir.filePath("show.Vox"); }
};

TEST_F(ProjectFile, DocumentKeepsAttributeAndChildOrderAndNoRuntimeValues)
{
    ASSERT_TRUE(ZProjectFile::writeDocument(projectPack(0, "/media"), {}, dir.path(), target()));
    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    for (const char *never : {"optSymbol", "optWidth", "optHeight", "syncid"})
        EXPECT_FALSE(xml.contains(never)) << never;
    EXPECT_TRUE(xml.contains("\n    <MonitorLayout/>"));
    EXPECT_TRUE(xml.contains("data=\"AAAAAA==\""));

    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    QStringList names;
    for (const QXmlStreamAttribute &a : reader.attributes())
        names << a.name().toString();
    EXPECT_EQ(names, (QStringList{"product", "version", "project_version", "guid", "project_type", "productMajorCode",
                                  "productMinorCode", "mute", "volume", "black"}));
    EXPECT_EQ(reader.attributes().value("mute"), QLatin1String("false"));
    EXPECT_EQ(reader.attributes().value("black"), QLatin1String("true"));
    EXPECT_EQ(reader.attributes().value("volume"), QLatin1String("80"));

    const ZDataPack back = ZProjectManager::readProjectFile(target());
    QStringList children;
    for (const ZDataPack &c : back.children())
        children << c.name();
    EXPECT_EQ(children, kChildren);
    EXPECT_TRUE(ZProjectFile::serializationMap(back.child(11).value("data").toString()).isEmpty());
    EXPECT_FALSE(back.containsRuntime("optSymbol"));
}

TEST(ProjectFileKinds, TheFileNamingKindsAreTheOldMasksKinds)
{
    // video, audio, picture, PPT, Word, PDF, Excel and picture sequence name a file in their packs
    EXPECT_EQ(ZProjectFile::fileMediaTypes(), 0x1000E047);
}

TEST_F(ProjectFile, SerializationMapRoundTrips)
{
    const QVariantMap map{{"{a}", QByteArray("state")}, {"{b}", 3}};
    EXPECT_EQ(ZProjectFile::serializationMap(ZProjectFile::serializationText(map)), map);
    EXPECT_TRUE(ZProjectFile::serializationMap("not base64 !").isEmpty());
}

// Saved state a damaged file or a hostile peer holds: each is refused as a whole, before anything
// is made for what it claims; the sound text beside it reads.
TEST_F(ProjectFile, HostileSavedStateIsRefusedBeforeWhatItClaimsIsMade)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"list of 2^31-1 entries", zvtest::containerBomb(QStringLiteral("a"), 9)},
        {"map of 2^31-1 entries", zvtest::containerBomb(QStringLiteral("a"), 8)},
        {"string list of 2^31-1 entries", zvtest::containerBomb(QStringLiteral("a"), 11)},
        {"top map of 2^31-1 entries", QByteArray::fromHex("7fffffff") + zvtest::streamText(QStringLiteral("a"))},
        {"a picture value", zvtest::pictureValue(QStringLiteral("a"), zvtest::zeroPng(16000, 16000))},
        {"a byte array longer than the data", QByteArray::fromHex("00000001") + zvtest::streamText(QStringLiteral("a"))
                                                  + QByteArray::fromHex("0000000c00" "7ffffff0") + "abc"},
        {"cut short", ZProjectFile::serializationText({{"{a}", QVariantList{1, 2, 3}}}).toLatin1()},
    };
    for (const auto &c : cases) {
        const QString text = QByteArray(c.name) == "cut short" ? QString::fromLatin1(QByteArray::fromBase64(c.bytes).left(20).toBase64())
                                                              : QString::fromLatin1(c.bytes.toBase64());
        bool damaged = false;
        EXPECT_TRUE(ZProjectFile::serializationMap(text, &damaged).isEmpty()) << c.name;
        EXPECT_TRUE(damaged) << c.name;
    }
    bool damaged = true;
    const QVariantMap sound{{"{a}", QByteArray("state")}, {"{b}", QVariantList{1, QStringLiteral("x")}}};
    EXPECT_EQ(ZProjectFile::serializationMap(ZProjectFile::serializationText(sound), &damaged), sound);
    EXPECT_FALSE(damaged);
    EXPECT_TRUE(ZProjectFile::serializationMap(QString(), &damaged).isEmpty());
    EXPECT_FALSE(damaged) << "a project without saved state";
}

TEST_F(ProjectFile, WritesReplaceTheFileAndKeepOnePicturePerImage)
{
    ASSERT_TRUE(ZProjectFile::writeDocument(projectPack(0, "/media"),
                                            {{"{one}", picture(Qt::red)}, {"{two}", picture(Qt::blue)}}, dir.path(),
                                            target()));
    const QString thumbnails = dir.filePath("thumbnail");
    EXPECT_EQ(QDir(thumbnails).entryList(QDir::Files, QDir::Name), (QStringList{"{one}.jpg", "{two}.jpg"}));
    EXPECT_EQ(QPixmap(thumbnails + "/{one}.jpg").size(), QSize(8, 8));

    ZDataPack second = projectPack(0, "/media");
    second.setValue("volume", 20);
    ASSERT_TRUE(ZProjectFile::writeDocument(second, {{"{two}", picture(Qt::green)}, {"../escape", picture(Qt::red)}},
                                            dir.path(), target()));
    EXPECT_EQ(QDir(thumbnails).entryList(QDir::Files, QDir::Name), QStringList{"{two}.jpg"});
    EXPECT_FALSE(QFile::exists(dir.filePath("escape.jpg")));
    EXPECT_FALSE(QFile::exists(target() + ZProjectFile::temporarySuffix()));
    EXPECT_EQ(ZProjectManager::readProjectFile(target()).value("volume").toString(), "20");
}

TEST_F(ProjectFile, AFailedWriteReturnsFalseAndLeavesTheOldProject)
{
    ASSERT_TRUE(ZProjectFile::writeDocument(projectPack(0, "/media"), {{"{one}", picture(Qt::red)}}, dir.path(),
                                            target()));
    // The temporary name is taken by a folder: the document cannot be written
    ASSERT_TRUE(QDir().mkpath(target() + ZProjectFile::temporarySuffix() + "/x"));
    ZDataPack changed = projectPack(0, "/media");
    changed.setValue("volume", 5);
    EXPECT_FALSE(ZProjectFile::writeDocument(changed, {}, dir.path(), target()));
    EXPECT_EQ(ZProjectManager::readProjectFile(target()).value("volume").toString(), "80");
    EXPECT_TRUE(QFile::exists(dir.filePath("thumbnail/{one}.jpg")));
    // The target is a folder: the rename fails
    const QString folderTarget = dir.filePath("taken.Vox");
    ASSERT_TRUE(QDir().mkpath(folderTarget + "/x"));
    EXPECT_FALSE(ZProjectFile::writeDocument(changed, {}, dir.path(), folderTarget));
    EXPECT_FALSE(QFile::exists(folderTarget + ZProjectFile::temporarySuffix()));
}

TEST_F(ProjectFile, ExportedPathsAreRelativeInTheFileAndAbsoluteWhenRead)
{
    const QString folder = dir.path();
    ZDataPack pack = projectPack(1, folder);
    ZProjectFile::makePathsRelative(pack, folder);
    EXPECT_EQ(filePaths(pack), (QStringList{"clip.mp4", "sub/pic.png", "/elsewhere" + folder + "/outside.mp4",
                                            "song.mp3"}));
    ASSERT_TRUE(ZProjectFile::writeDocument(pack, {}, folder, target()));
    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("path=\"clip.mp4\""));

    const ZDataPack back = ZProjectManager::readProjectFile(target());
    EXPECT_EQ(filePaths(back), (QStringList{folder + "/clip.mp4", folder + "/sub/pic.png",
                                            "/elsewhere" + folder + "/outside.mp4", folder + "/song.mp3"}));
    // A web page is no file pack
    EXPECT_EQ(back.child(2).child(0).child(2).value("path").toString(), folder + "/web.html");
}

TEST_F(ProjectFile, ADocumentWithCarriageReturnLineEndsReadsAsItsPlainForm)
{
    // A name over two lines: the file keeps the line break in the attribute as a reference
    ZDataPack pack = projectPack(0, "/media");
    pack.child(2).child(0).child(0).setValue("name", "first line\nsecond line");
    ASSERT_TRUE(ZProjectFile::writeDocument(pack, {}, dir.path(), target()));
    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray crlf = file.readAll();
    file.close();
    const ZDataPack plain = ZProjectFile::readDocument(target());
    ASSERT_EQ(plain.child(2).child(0).child(0).value("name").toString(), "first line\nsecond line");

    // The same document copied through an editor that ends its lines in CR LF
    crlf.replace("\n", "\r\n");
    ASSERT_TRUE(crlf.contains("\r\n    <MonitorLayout/>"));
    const QString copy = dir.filePath("crlf.Vox");
    QFile out(copy);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(crlf);
    out.close();
    bool ok = false;
    const ZDataPack read = ZProjectFile::readDocument(copy, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(read == plain);
    EXPECT_EQ(filePaths(read), filePaths(plain));
    EXPECT_EQ(read.child(2).child(0).child(0).value("name").toString(), "first line\nsecond line");
}

TEST_F(ProjectFile, UnreadableFilesGiveEmptyPacks)
{
    EXPECT_TRUE(ZProjectManager::readProjectFile(dir.filePath("missing.Vox")).isEmpty());
    QFile damaged(dir.filePath("damaged.Vox"));
    damaged.open(QIODevice::WriteOnly);
    damaged.write("<Project a=\"1\"><Programs></Project>");
    damaged.close();
    bool ok = true;
    EXPECT_TRUE(ZProjectFile::readDocument(damaged.fileName(), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

} // namespace

TEST(ProjectFileDeletion, OnlyAProjectKeptInItsDataFolderTakesTheFolderWithIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case
    {
        const char *type;
        QString guid;
        bool fileGoes;
        bool folderGoes;
    };
    const QString guid = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
    const QList<Case> cases = {{"0", guid, true, true},
                               {"1", guid, false, false},
                               {"0", QStringLiteral("../Project"), true, false}};
    for (const Case &c : cases) {
        const QString dataFolder = ZConfiger::getAppDataPath() + QStringLiteral("/Project/") + c.guid;
        ASSERT_TRUE(QDir().mkpath(dataFolder));
        const QString path = folder.filePath(QStringLiteral("show.Vox"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<?xml version=\"1.0\"?><Project guid=\"%1\" project_type=\"%2\"/>")
                       .arg(c.guid, QLatin1String(c.type))
                       .toUtf8());
        file.close();
        ZProjectManager::deleteProjectFiles(path);
        EXPECT_EQ(!QFileInfo::exists(path), c.fileGoes) << c.type << " " << c.guid.toStdString();
        EXPECT_EQ(!QFileInfo::exists(dataFolder), c.folderGoes) << c.type << " " << c.guid.toStdString();
        QFile::remove(path);
    }
}
