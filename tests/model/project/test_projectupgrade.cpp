#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "zvhostilestate.h"

#include <sys/stat.h>

#include <QPixmap>

#include "base/core/zpicturelimits.h"

#include "model/media/browserparams.h"
#include "projecttestutil.h"
#include "platform/zconfig/zconfiger.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectupgrade.h"

using projecttest::childOf;

namespace {

const QString kGuid = QStringLiteral("{6A1C3B7E-2F41-4D7B-9C0A-5E3D2B1F4A60}");

} // namespace

class ProjectUpgrade : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }

    // A root "Project" of the version (none for an empty text) with the named children.
    static ZDataPack project(const QString &version, const QStringList &children)
    {
        ZDataPack root;
        root.setName(QStringLiteral("Project"));
        if (!version.isEmpty())
            root.setValue(QStringLiteral("project_version"), version);
        root.setValue(QStringLiteral("guid"), kGuid);
        root.setValue(QStringLiteral("project_type"), 1);
        for (const QString &name : children)
            childOf(root, name);
        return root;
    }

    QString write(const ZDataPack &root, const QString &name = QStringLiteral("Project.Vox"))
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(ZProjectFile::writeXmlFile(root, path));
        return path;
    }

    // Opens the file, answering and recording the warnings.
    std::shared_ptr<ZProjectData> open(const QString &path)
    {
        projecttest::TipAnswerer answerer;
        auto data = ZProjectUpgrade::instance()->readAndUpgrade(path);
        tips = answerer.seen;
        return data;
    }

    // The n-th pack named name below the pack, in tree order; a null pack when there is none.
    static ZDataPack nth(const ZDataPack &pack, const QString &name, int n = 0)
    {
        QList<ZDataPack> found;
        const std::function<void(const ZDataPack &)> visit = [&](const ZDataPack &node) {
            for (const ZDataPack &child : node.children()) {
                if (child.name() == name)
                    found << child;
                visit(child);
            }
        };
        visit(pack);
        return found.value(n, ZDataPack::nullPack());
    }

    static QStringList names(const ZDataPack &pack)
    {
        QStringList list;
        for (const ZDataPack &child : pack.children())
            list << child.name();
        return list;
    }

    QTemporaryDir folder;
    QStringList tips;
    projecttest::MessageLog messages{{1154, 1163}};
};

namespace {

const QStringList kTwelve{"MonitorLayout", "Programs",       "Medialibs",   "TmpLib",   "PrePlanLib", "ProgramLib",
                          "SubProgramLib", "ScheduledTasks", "VideoRecord", "TimeCode", "AudioPlay",  "Serialization"};

struct RefusalCase
{
    const char *name;
    QString version; // empty: no attribute
    QString text;
    QList<int> messages;
};

} // namespace

TEST_F(ProjectUpgrade, RefusesVersionsItDoesNotKnow)
{
    const RefusalCase cases[] = {
        {"no version", QString(), "工程文件版本过老，无法加载！", {1154}},
        {"2.1", "2.1", "工程文件版本过老，无法加载！", {1154}},
        {"2.2", "2.2", "工程文件版本过老，无法加载！", {1154}},
        {"4.0", "4.0", "工程文件版本过新，无法加载！", {1163}},
        {"3.10", "3.10", "工程文件版本过新，无法加载！", {1163}},
        {"3.9.0 has more parts", "3.9.0", "工程文件版本过新，无法加载！", {1163}},
        {"3.8.5 has more parts", "3.8.5", "工程文件版本过新，无法加载！", {1163}},
        {"3.9.0.0 has more parts", "3.9.0.0", "工程文件版本过新，无法加载！", {1163}},
        {"2.1.0.0 has more parts", "2.1.0.0", "工程文件版本过新，无法加载！", {1163}},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        messages.ids.clear();
        const QString path = write(project(c.version, kTwelve));
        EXPECT_EQ(open(path), nullptr);
        EXPECT_EQ(tips, QStringList{QStringLiteral("打开工程|") + c.text + QLatin1Char('\n') + path});
        EXPECT_EQ(messages.ids, c.messages);
    }
}

TEST_F(ProjectUpgrade, RefusesUnreadableDamagedAndIncompleteFiles)
{
    QFile empty(folder.filePath(QStringLiteral("empty.Vox")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.write("not xml at all");
    empty.close();
    EXPECT_EQ(open(empty.fileName()), nullptr);
    EXPECT_EQ(tips, QStringList{QStringLiteral("打开工程|工程文件不存在或者已损坏！\n") + empty.fileName()});
    EXPECT_EQ(messages.ids, QList<int>{1154});

    // While the self-test runs the box is left out; the message still goes.
    messages.ids.clear();
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), true);
    EXPECT_EQ(open(folder.filePath(QStringLiteral("missing.Vox"))), nullptr);
    ZConfiger::instance()->setConfigValue(QStringLiteral("RT_AutoTesting"), false);
    EXPECT_TRUE(tips.isEmpty());
    EXPECT_EQ(messages.ids, QList<int>{1154});

    // A damaged file is told as a failed open too: whoever waits for the open hears it
    messages.ids.clear();
    const QString eleven = write(project(QStringLiteral("3.9"), kTwelve.mid(0, 11)), QStringLiteral("eleven.Vox"));
    EXPECT_EQ(open(eleven), nullptr);
    EXPECT_EQ(tips, QStringList{QStringLiteral("打开工程|工程文件数据异常，无法加载！\n") + eleven});
    EXPECT_EQ(messages.ids, QList<int>{1154});

    // 3.2 needs more than one program and two temporary pre-plans besides its ten children.
    messages.ids.clear();
    const QString ten = write(project(QStringLiteral("3.2"), kTwelve.mid(0, 10)), QStringLiteral("ten.Vox"));
    EXPECT_EQ(open(ten), nullptr);
    EXPECT_EQ(tips, QStringList{QStringLiteral("打开工程|工程文件数据异常，无法加载！\n") + ten});
    EXPECT_EQ(messages.ids, QList<int>{1154});

    // Another kind of document with the project's children is no project
    messages.ids.clear();
    ZDataPack other = project(QStringLiteral("3.9"), kTwelve);
    other.setName(QStringLiteral("Template"));
    const QString template_ = write(other, QStringLiteral("other.Vox"));
    EXPECT_EQ(open(template_), nullptr);
    EXPECT_EQ(tips, QStringList{QStringLiteral("打开工程|工程文件数据异常，无法加载！\n") + template_});
    EXPECT_EQ(messages.ids, QList<int>{1154});
}

TEST_F(ProjectUpgrade, CurrentFormatIsTakenAsItIsWithItsThumbnails)
{
    ZDataPack root = project(QStringLiteral("3.9"), kTwelve);
    ZDataPack file = childOf(root.child(2), QStringLiteral("file"));
    file.setValue(QStringLiteral("type"), 16);
    file.setValue(QStringLiteral("setFixedArea"), true);
    const QString path = write(root);
    QDir(folder.path()).mkpath(QStringLiteral("thumbnail"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("thumbnail/item-1.jpg"))));

    const auto data = open(path);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(tips.isEmpty());
    EXPECT_EQ(names(data->tree), kTwelve);
    // No step runs on a current file.
    EXPECT_FALSE(data->tree.child(2).child(0).contains(QStringLiteral("displayMode")));
    EXPECT_EQ(data->images.keys(), QStringList{QStringLiteral("item-1")});
    EXPECT_EQ(data->images.value(QStringLiteral("item-1")).size(), QSize(4, 4));
    EXPECT_EQ(ZProjectUpgrade::instance()->latestVersion(), QStringLiteral("3.9"));
    // The caller holds the document alone: it goes with the project, not with the next open
    EXPECT_EQ(data.use_count(), 1);
    const auto working = ZProjectUpgrade::instance()->workingData();
    ASSERT_NE(working, nullptr);
    EXPECT_NE(working, data);
    EXPECT_FALSE(working->tree.isSameNode(data->tree));
    EXPECT_EQ(working->tree.childCount(), 0);
    EXPECT_TRUE(working->images.isEmpty());
}

// A thumbnail of the data folder that is small as a file and vast decoded (16000 x 16000 pixels,
// 1 GB) is not decoded; the project opens with the other thumbnails.
TEST_F(ProjectUpgrade, AThumbnailBeyondThePictureLimitsIsNotDecoded)
{
    const QString path = write(project(QStringLiteral("3.9"), kTwelve));
    QDir(folder.path()).mkpath(QStringLiteral("thumbnail"));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("thumbnail/item-1.jpg"))));
    QFile bomb(folder.filePath(QStringLiteral("thumbnail/item-2.jpg")));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(zvtest::zeroPng(16000, 16000));
    bomb.close();

    const auto data = open(path);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->images.value(QStringLiteral("item-1")).size(), QSize(4, 4));
    EXPECT_TRUE(data->images.value(QStringLiteral("item-2")).isNull()) << "the picture beyond the limits was decoded";
}

// Thumbnails each within the limits but vast together (five of 7680 x 4320 pixels, 130 kB each
// as files, 660 MB decoded): no more than one project's total is decoded, the rest left out.
TEST_F(ProjectUpgrade, ThumbnailsBeyondTheProjectsTotalAreNotDecoded)
{
    const QString path = write(project(QStringLiteral("3.9"), kTwelve));
    QDir(folder.path()).mkpath(QStringLiteral("thumbnail"));
    const QByteArray large = zvtest::zeroPng(7680, 4320);
    for (int i = 1; i <= 5; ++i) {
        QFile file(folder.filePath(QStringLiteral("thumbnail/item-%1.jpg").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(large);
    }

    const auto data = open(path);
    ASSERT_NE(data, nullptr);
    qint64 pixels = 0;
    int decoded = 0;
    for (const QPixmap &picture : qAsConst(data->images)) {
        pixels += qint64(picture.width()) * picture.height();
        decoded += picture.isNull() ? 0 : 1;
    }
    EXPECT_LE(pixels, ZPictureLimits::MaxTotalPixels);
    EXPECT_EQ(decoded, 4) << "each fits alone; the fifth is beyond the total";
}

// An old project naming a pipe as a pre-plan's picture is read without waiting for a writer.
TEST_F(ProjectUpgrade, APreplanPictureThatIsAPipeIsNotRead)
{
    const QString pipe = folder.filePath(QStringLiteral("still.jpg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ZDataPack root = project(QStringLiteral("2.3"), {"MonitorLayout", "Programs", "Medialibs", "PrePlanGroups",
                                                     "ScheduledTasks", "VideoRecord", "Extra"});
    ZDataPack preplan = childOf(childOf(root.child(3), QStringLiteral("group")), QStringLiteral("PrePlan"));
    preplan.setValue(QStringLiteral("resourceid"), QStringLiteral("{P}"));
    preplan.setValue(QStringLiteral("path"), pipe);

    // Every step runs (the pre-plan's picture among them) up to the last check, which this
    // minimal tree does not pass
    EXPECT_EQ(open(write(root)), nullptr);
    ASSERT_EQ(tips.size(), 1);
    EXPECT_TRUE(tips.first().contains(QStringLiteral("工程文件不完整"))) << qPrintable(tips.first());
}

TEST_F(ProjectUpgrade, Format35RunsTheLaterChangesAndReadsItsDataFile)
{
    ZDataPack root = project(QStringLiteral("3.5"), kTwelve);
    ZDataPack layout = childOf(root.child(0), QStringLiteral("Zorvane"));
    ZDataPack both = childOf(childOf(layout, QStringLiteral("Screens")), QStringLiteral("screen"));
    both.setValue(QStringLiteral("enDeforMerge"), true);
    both.setValue(QStringLiteral("special"), true);
    ZDataPack warped = childOf(layout.child(0), QStringLiteral("screen"));
    warped.setValue(QStringLiteral("enDeforMerge"), true);
    ZDataPack subtitle = childOf(root.child(2), QStringLiteral("file"));
    subtitle.setValue(QStringLiteral("type"), 16);
    subtitle.setValue(QStringLiteral("cloneID"), QStringLiteral("null"));
    ZDataPack capture = childOf(root.child(2), QStringLiteral("file"));
    capture.setValue(QStringLiteral("type"), 8);
    ZDataPack preplan = childOf(childOf(root.child(4), QStringLiteral("group")), QStringLiteral("PrePlan"));
    preplan.setValue(QStringLiteral("effecttime"), 800);
    ZDataPack temporary = childOf(root.child(3), QStringLiteral("PrePlan"));
    const QString path = write(root);

    // The pictures of this format lie in "<guid>.dat" beside the file.
    QFile data(folder.filePath(kGuid + QStringLiteral(".dat")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QDataStream stream(&data);
    stream << QMap<QString, QImage>{{QStringLiteral("pic-a"), picture}};
    data.close();

    const auto opened = open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->images.keys(), QStringList{QStringLiteral("pic-a")});
    EXPECT_EQ(opened->images.value(QStringLiteral("pic-a")).size(), QSize(6, 3));
    const ZDataPack tree = opened->tree;
    both = nth(tree.child(0), QStringLiteral("screen"), 0);
    warped = nth(tree.child(0), QStringLiteral("screen"), 1);
    subtitle = nth(tree.child(2), QStringLiteral("file"), 0);
    capture = nth(tree.child(2), QStringLiteral("file"), 1);
    preplan = nth(tree.child(4), QStringLiteral("PrePlan"));
    temporary = nth(tree.child(3), QStringLiteral("PrePlan"));
    // 3.7: "special" wins over the warp.
    EXPECT_EQ(both.value(QStringLiteral("transform")).toInt(), 1);
    EXPECT_EQ(warped.value(QStringLiteral("transform")).toInt(), 2);
    EXPECT_EQ(capture.value(QStringLiteral("screenIndex")).toInt(), 0);
    EXPECT_TRUE(capture.value(QStringLiteral("capatureRegion")).toString().startsWith(QLatin1String("0,0,")));
    // 3.8: empty object ids and fades.
    EXPECT_EQ(subtitle.value(QStringLiteral("cloneID")).toString(), QStringLiteral("{nullptr_guid}"));
    EXPECT_EQ(preplan.value(QStringLiteral("cloneFrom")).toString(), QStringLiteral("{nullptr_guid}"));
    EXPECT_EQ(preplan.value(QStringLiteral("inDuration")).toLongLong(), 800);
    EXPECT_EQ(preplan.value(QStringLiteral("outDuration")).toLongLong(), 800);
    EXPECT_EQ(temporary.value(QStringLiteral("inDuration")).toLongLong(), 500);
    // 3.9: subtitles without a fixed area.
    EXPECT_EQ(subtitle.value(QStringLiteral("displayMode")).toInt(), 0);
    EXPECT_EQ(names(tree), kTwelve);
}

// An old project's picture table holding a picture of 16000 x 16000 pixels (about 6 MB as a file,
// 1 GB decoded) between two small ones: it is left out before it is decoded, the others stay.
TEST_F(ProjectUpgrade, APictureBeyondTheLimitsInTheDataFileIsLeftOutAndTheOthersKept)
{
    const QString path = write(project(QStringLiteral("3.5"), kTwelve));
    QFile data(folder.filePath(kGuid + QStringLiteral(".dat")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QDataStream stream(&data);
    stream << quint32(3) << QStringLiteral("pic-c") << picture << QStringLiteral("pic-b") << qint32(1);
    const QByteArray bomb = zvtest::zeroPng(16000, 16000);
    stream.writeRawData(bomb.constData(), bomb.size());
    stream << QStringLiteral("pic-a") << picture;
    data.close();

    const auto opened = open(path);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->images.keys(), (QStringList{QStringLiteral("pic-a"), QStringLiteral("pic-c")}));
    EXPECT_EQ(opened->images.value(QStringLiteral("pic-a")).size(), QSize(6, 3));
    EXPECT_EQ(opened->images.value(QStringLiteral("pic-c")).size(), QSize(6, 3));
}

TEST_F(ProjectUpgrade, Format30WithOneProgramGetsTwoPreplans)
{
    ZDataPack root = project(QStringLiteral("3.0"), {"MonitorLayout", "Programs", "Medialibs", "PrePlanLib",
                                                     "ScheduledTasks", "VideoRecord", "Extra"});
    ZDataPack program = childOf(root.child(1), QStringLiteral("Program"));
    program.setValue(QStringLiteral("name"), QStringLiteral("Show"));
    program.setValue(QStringLiteral("useFlag"), 1);
    program.setValue(QStringLiteral("guid"), QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
    childOf(program, QStringLiteral("layer")).setValue(QStringLiteral("guid"), QStringLiteral("{2}"));
    ZDataPack kv = childOf(childOf(root.child(3), QStringLiteral("group")), QStringLiteral("PrePlan"));
    kv.setValue(QStringLiteral("resourceid"), QStringLiteral("{K}"));
    kv.setValue(QStringLiteral("kvtype"), 1);

    const auto opened = open(write(root));
    ASSERT_NE(opened, nullptr) << tips.join(';').toStdString();
    const ZDataPack tree = opened->tree;
    EXPECT_EQ(names(tree), (QStringList{"MonitorLayout", "Programs", "Medialibs", "TmpLib", "PrePlanLib", "ProgramLib",
                                        "SubProgramLib", "ScheduledTasks", "VideoRecord", "Extra", "TimeCode",
                                        "AudioPlay"}));
    const ZDataPack tmpLib = tree.child(3);
    ASSERT_EQ(tmpLib.childCount(), 2);
    const ZDataPack programs = tree.child(1);
    ASSERT_EQ(programs.childCount(), 2);
    EXPECT_EQ(programs.child(0).value(QStringLiteral("name")).toString(), QStringLiteral("Show"));
    EXPECT_EQ(programs.child(1).value(QStringLiteral("name")).toString(), QStringLiteral("Show_1"));
    // 3.4 renamed "canvas" to "stage": the copy uses the pre-edit stage.
    EXPECT_EQ(programs.child(0).value(QStringLiteral("stage")).toString(),
              QStringLiteral("{149E763C-327B-4438-A932-65C8D4131485}"));
    EXPECT_EQ(programs.child(1).value(QStringLiteral("stage")).toString(),
              QStringLiteral("{2C9AD52A-8AD8-42CD-B2AE-22F718A46C62}"));
    EXPECT_FALSE(programs.child(0).contains(QStringLiteral("canvas")));
    for (int i = 0; i < 2; ++i) {
        const ZDataPack stored = tmpLib.child(i);
        EXPECT_EQ(stored.name(), QStringLiteral("PrePlan"));
        // The pre-plan record writes its GUID as "guid"
        const QString guid = stored.value(QStringLiteral("guid")).toString();
        EXPECT_FALSE(guid.isEmpty());
        EXPECT_EQ(programs.child(i).value(QStringLiteral("from")).toString(), guid);
        ASSERT_GE(stored.childCount(), 1);
        EXPECT_EQ(stored.child(0).value(QStringLiteral("from")).toString(), guid);
        EXPECT_EQ(stored.child(0).value(QStringLiteral("tl_spacing")).toString(), QStringLiteral("200"));
    }
    // The copy's objects got their own GUIDs.
    const ZDataPack copy = tmpLib.child(1).child(0).child(0);
    EXPECT_NE(copy.value(QStringLiteral("guid")).toString(), QStringLiteral("{11111111-1111-1111-1111-111111111111}"));
    kv = nth(tree.child(4), QStringLiteral("PrePlan"));
    EXPECT_EQ(kv.value(QStringLiteral("guid")).toString(), QStringLiteral("{K}"));
    EXPECT_EQ(kv.value(QStringLiteral("createType")).toInt(), 1);
}

TEST_F(ProjectUpgrade, Format31AdaptsCaptureCardPaths)
{
    ZDataPack root = project(QStringLiteral("3.1"), kTwelve.mid(0, 10));
    const struct
    {
        const char *path;
        const char *videoPath; // empty: unchanged
    } cases[] = {
        {"DEVICE:cam,mic", "Normal,cam, ,mic"},
        {"DECKLINK:card 1,in 2", "BlackMagic,card 1, ,in 2"},
        {"DEVICE:a,b,c", ""},
        {"rtsp://host/stream", ""},
    };
    QList<ZDataPack> files;
    for (const auto &c : cases) {
        ZDataPack file = childOf(root.child(2), QStringLiteral("file"));
        file.setValue(QStringLiteral("type"), 32);
        file.setValue(QStringLiteral("path"), QString::fromUtf8(c.path));
        files << file;
    }
    const auto opened = open(write(root));
    ASSERT_NE(opened, nullptr) << tips.join(';').toStdString();
    for (int i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        files[i] = nth(opened->tree.child(2), QStringLiteral("file"), i);
        EXPECT_EQ(files.at(i).value(QStringLiteral("videoPath")).toString(), QString::fromUtf8(cases[i].videoPath));
        EXPECT_EQ(files.at(i).value(QStringLiteral("audioPath")).toString(), QStringLiteral("NULL"));
    }
}

namespace {

// A web page's settings as files before 3.3 kept them.
QString oldWebPageStream(bool fullScreen, const QRect &window, const QStringList &pages)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << QStringLiteral("unused") << fullScreen << window << pages;
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace

TEST_F(ProjectUpgrade, Format32RewritesWebPageSettingsInTheNewForm)
{
    ZDataPack root = project(QStringLiteral("3.2"), kTwelve.mid(0, 10));
    // The 3.2 layout: more than one program, two temporary libraries.
    for (int i = 0; i < 2; ++i) {
        childOf(root.child(1), QStringLiteral("Program"));
        childOf(root.child(3), QStringLiteral("Medialib"));
    }
    const struct
    {
        const char *guid;
        const char *path;
        bool fullScreen;
        QRect window;
        QStringList pages;
    } cases[] = {
        {"{11111111-0000-0000-0000-000000000001}", "http://127.0.0.1/b", true, QRect(5, 6, 800, 600),
         {"http://127.0.0.1/a", "http://127.0.0.1/b"}},
        {"{11111111-0000-0000-0000-000000000002}", "http://127.0.0.1/elsewhere", false, QRect(0, 0, 960, 570), {}},
    };
    // One page at the top of the library, one in a folder below it.
    ZDataPack parents[] = {root.child(2), childOf(root.child(2), QStringLiteral("group"))};
    for (int i = 0; i < 2; ++i) {
        ZDataPack file = childOf(parents[i], QStringLiteral("file"));
        file.setValue(QStringLiteral("type"), 0x1000);
        file.setValue(QStringLiteral("resourceid"), QString::fromLatin1(cases[i].guid));
        file.setValue(QStringLiteral("path"), QString::fromLatin1(cases[i].path));
        file.setValue(QStringLiteral("browserStream"),
                      oldWebPageStream(cases[i].fullScreen, cases[i].window, cases[i].pages));
    }
    ZDataPack plain = childOf(root.child(2), QStringLiteral("file"));
    plain.setValue(QStringLiteral("type"), 1);
    plain.setValue(QStringLiteral("path"), QStringLiteral("/media/clip.mp4"));

    const auto opened = open(write(root));
    ASSERT_NE(opened, nullptr) << tips.join(';').toStdString();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].guid);
        ZDataPack file;
        for (int n = 0; (file = nth(opened->tree.child(2), QStringLiteral("file"), n)).isValid(); ++n) {
            if (file.value(QStringLiteral("resourceid")).toString() == QString::fromLatin1(cases[i].guid))
                break;
        }
        ASSERT_TRUE(file.isValid());
        const BrowserParams params = BrowserParams::fromBase64(file.value(QStringLiteral("browserStream")).toString());
        EXPECT_EQ(params.fullScreen, cases[i].fullScreen);
        EXPECT_EQ(params.windowRect, cases[i].window);
        EXPECT_EQ(params.urls, cases[i].pages);
        EXPECT_EQ(params.url, QString::fromLatin1(cases[i].path));
        EXPECT_EQ(params.key, QString::fromLatin1(cases[i].guid)) << "frames keyed by the item";
        EXPECT_EQ(params.pageSize, QSize(1920, 1080)) << "the rest keeps the defaults";
        EXPECT_TRUE(params.hidden);
    }
    int withStream = 0;
    for (int n = 0; nth(opened->tree.child(2), QStringLiteral("file"), n).isValid(); ++n)
        withStream += nth(opened->tree.child(2), QStringLiteral("file"), n).contains(QStringLiteral("browserStream"));
    EXPECT_EQ(withStream, 2) << "other items get no web page settings";
}

TEST_F(ProjectUpgrade, Format28GetsTheMonitorLayout)
{
    ZDataPack root = project(QStringLiteral("2.8"), {"Programs", "Medialibs", "PrePlanLib", "Monitors", "Screens",
                                                     "ScheduledTasks", "Extra"});
    childOf(root.child(3), QStringLiteral("monitor"));
    childOf(childOf(root.child(0), QStringLiteral("Program")), QStringLiteral("layer"));
    const auto opened = open(write(root));
    ASSERT_NE(opened, nullptr) << tips.join(';').toStdString();
    const ZDataPack layout = opened->tree.child(0);
    EXPECT_EQ(layout.name(), QStringLiteral("MonitorLayout"));
    EXPECT_EQ(names(layout.child(0)), (QStringList{"Monitors", "Screens"}));
    EXPECT_EQ(layout.child(0).child(0).child(0).value(QStringLiteral("virtualID")).toString(),
              QStringLiteral("{nullptr_guid}"));
    EXPECT_EQ(opened->tree.childCount(), 12);
    // Layer GUIDs came with 2.7: a 2.8 file keeps its layers as they are.
    const ZDataPack layer = nth(opened->tree.child(3), QStringLiteral("layer"));
    ASSERT_TRUE(layer.isValid());
    EXPECT_FALSE(layer.contains(QStringLiteral("guid")));
}

TEST_F(ProjectUpgrade, StepsRunUpToTheLatestVersion)
{
    EXPECT_EQ(ZProjectUpgrade::instance()->latestVersion(), QStringLiteral("3.9"));
    EXPECT_EQ(ZProjectUpgrade::instance()->steps().size(), 17);
}
