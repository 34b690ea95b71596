// The project pack dialog: media copied into the pack's own folder, paths pointed at the copies,
// unused media dropped, and the checks that keep the dialog on its settings.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QValidator>

#include "chromefixtures.h"
#include "zdynamicmenu.h"
#include "zexportproject.h"
#include "zframedialog.h"
#include "zprojectfile.h"
#include "zprojectmanager.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace windowexporttest {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

ZDataPack named(const QString &name, const QVariantMap &values = {})
{
    ZDataPack pack;
    pack.setName(name);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        pack.setValue(it.key(), it.value());
    return pack;
}

ZDataPack filePack(const QString &id, int type, const QString &path)
{
    return named(QStringLiteral("file"), {{QStringLiteral("resourceid"), id},
                                          {QStringLiteral("type"), type},
                                          {QStringLiteral("path"), path}});
}

// A library on real files: a clip and a picture of the same path (both in a play list), an unused
// picture, a used clock, an image sequence used from the temporary library and a clip used by a
// pre-plan, inside a nested group.
class ExportFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sources.isValid() && out.isValid());
        clip = sources.filePath(QStringLiteral("clip.mp4"));
        writeFile(clip, QByteArray(3 * 0x200000 + 17, 'c')); // more than one chunk
        unused = sources.filePath(QStringLiteral("unused.png"));
        writeFile(unused, QByteArray(100, 'u'));
        sequence = sources.filePath(QStringLiteral("frames"));
        writeFile(sequence + QStringLiteral("/0001.png"), QByteArray(40, '1'));
        writeFile(sequence + QStringLiteral("/0002.jpg"), QByteArray(60, '2'));
        preplanClip = sources.filePath(QStringLiteral("pre.mov"));
        writeFile(preplanClip, QByteArray(10, 'p'));

        ZDataPack media = named(QStringLiteral("MediaGroup"), {{QStringLiteral("type"), 1}});
        media.appendChild(filePack(QStringLiteral("a"), 0x1, clip));
        media.appendChild(filePack(QStringLiteral("b"), 0x4, clip));
        media.appendChild(filePack(QStringLiteral("c"), 0x4, unused));
        media.appendChild(filePack(QStringLiteral("d"), 0x100, QStringLiteral("clock")));
        ZDataPack nested = named(QStringLiteral("group"));
        nested.appendChild(filePack(QStringLiteral("e"), 0x10000000, sequence));
        nested.appendChild(filePack(QStringLiteral("f"), 0x1, preplanClip));
        media.appendChild(nested);
        ZDataPack lists = named(QStringLiteral("MediaGroup"), {{QStringLiteral("type"), 2}});
        ZDataPack list = named(QStringLiteral("file"), {{QStringLiteral("resourceid"), QStringLiteral("list")}});
        for (const char *id : {"a", "b", "d"})
            list.appendChild(filePack(QLatin1String(id), 0, QString()));
        lists.appendChild(list);
        ZDataPack libs = named(QStringLiteral("Medialibs"));
        libs.appendChild(media);
        libs.appendChild(lists);
        ZDataPack temporary = named(QStringLiteral("TmpLib"));
        temporary.appendChild(filePack(QStringLiteral("e"), 0x10000000, sequence));
        ZDataPack preplans = named(QStringLiteral("PrePlanLib"));
        ZDataPack preplanGroup = named(QStringLiteral("prePlanGroup"));
        preplanGroup.appendChild(filePack(QStringLiteral("f"), 0x1, preplanClip));
        preplans.appendChild(preplanGroup);
        root = named(QStringLiteral("Zorvane"));
        for (const ZDataPack &section : {libs, temporary, preplans})
            root.appendChild(section);
    }

    // The media group's file pack of the id, or an invalid pack once it was dropped.
    ZDataPack libraryFile(const QString &id) const
    {
        ZDataPack found = ZDataPack::nullPack();
        ZProjectFile::forEachFilePack(root, -1, [&](ZDataPack file) {
            if (file.value(QStringLiteral("resourceid")).toString() == id && !found.isValid()
                && file.parent().name() != QLatin1String("file"))
                found = file;
        });
        return found;
    }

    void pointAt(ZExportProject &page, const QString &name)
    {
        page.folderBox()->setText(out.path());
        page.nameBox()->setText(name);
    }

    QTemporaryDir sources;
    QTemporaryDir out;
    QString clip, unused, sequence, preplanClip;
    ZDataPack root;
};

TEST_F(ExportFixture, UsedMediaAreCopiedOnceAndTheRestLeavesThePack)
{
    ZExportProject page(root);
    EXPECT_EQ(page.stateName(), QStringLiteral("settings"));
    EXPECT_EQ(page.height(), 80);
    pointAt(page, QStringLiteral("show"));
    EXPECT_FALSE(page.onOk()) << "the first Ok starts the copy";
    EXPECT_EQ(page.totalBytes(), 3 * 0x200000 + 17 + 40 + 60 + 10);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page.stateName() == QLatin1String("done"); }, 20000))
        << qPrintable(page.stateName());
    EXPECT_EQ(page.remainingBytes(), 0);
    EXPECT_EQ(page.progressBar()->value(), 100);
    EXPECT_EQ(page.progressLabel()->text(), QStringLiteral("打包完成!"));
    EXPECT_TRUE(page.onOk()) << "the Ok after a complete copy closes the dialog";

    const QString target = out.filePath(QStringLiteral("show"));
    EXPECT_EQ(page.exportFolder(), target);
    // The unused picture left the pack and was not copied; the clock kept its own path
    EXPECT_FALSE(libraryFile(QStringLiteral("c")).isValid());
    EXPECT_EQ(libraryFile(QStringLiteral("d")).stringValue(QStringLiteral("path")), QStringLiteral("clock"));
    // Two entries of one path share one copy
    const QString clipCopy = libraryFile(QStringLiteral("a")).stringValue(QStringLiteral("path"));
    EXPECT_EQ(libraryFile(QStringLiteral("b")).stringValue(QStringLiteral("path")), clipCopy);
    EXPECT_TRUE(clipCopy.startsWith(target + QStringLiteral("/media/{"))) << qPrintable(clipCopy);
    EXPECT_TRUE(clipCopy.endsWith(QStringLiteral("}clip.mp4"))) << qPrintable(clipCopy);
    EXPECT_EQ(contentOf(clipCopy), contentOf(clip));
    // The sequence folder came whole, under its own name; the pre-plan's clip too
    const QString framesCopy = libraryFile(QStringLiteral("e")).stringValue(QStringLiteral("path"));
    EXPECT_TRUE(framesCopy.endsWith(QStringLiteral("}frames")));
    EXPECT_EQ(contentOf(framesCopy + QStringLiteral("/0002.jpg")), contentOf(sequence + QStringLiteral("/0002.jpg")));
    EXPECT_EQ(contentOf(libraryFile(QStringLiteral("f")).stringValue(QStringLiteral("path"))), contentOf(preplanClip));
    EXPECT_EQ(QDir(target + QStringLiteral("/media")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 3);
    EXPECT_EQ(page.copyMap().size(), 3);

    // Cancel after a complete copy removes nothing
    page.onCancel();
    EXPECT_TRUE(QFileInfo::exists(clipCopy));
}

TEST_F(ExportFixture, AllLibraryMediaKeepsEveryEntryAndCopiesEveryFile)
{
    ZExportProject page(root);
    pointAt(page, QStringLiteral("all"));
    page.mediaBox()->setCurrentIndex(1);
    EXPECT_EQ(page.mediaBox()->currentText(), QStringLiteral("媒体库所有素材"));
    page.onOk();
    ASSERT_TRUE(zvtest::waitUntil([&] { return page.stateName() == QLatin1String("done"); }, 20000));
    const QString unusedCopy = libraryFile(QStringLiteral("c")).stringValue(QStringLiteral("path"));
    EXPECT_TRUE(unusedCopy.endsWith(QStringLiteral("}unused.png")));
    EXPECT_EQ(contentOf(unusedCopy), contentOf(unused));
    EXPECT_EQ(page.copyMap().size(), 4);
}

TEST_F(ExportFixture, NothingToCopyEndsAtOnceWithEmptyFolders)
{
    ZDataPack bare = named(QStringLiteral("Zorvane"));
    ZExportProject page(bare);
    pointAt(page, QStringLiteral("bare"));
    EXPECT_FALSE(page.onOk());
    EXPECT_EQ(page.stateName(), QStringLiteral("done"));
    EXPECT_EQ(page.progressLabel()->text(), QStringLiteral("打包完成!"));
    EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("bare/media"))).isDir());
    EXPECT_TRUE(page.onOk());
}

// Reports a free space the test chooses.
class SpaceExport : public ZExportProject
{
public:
    SpaceExport(ZDataPack pack, qint64 spare) : ZExportProject(std::move(pack)), spare(spare) {}
    qint64 freeBytesAt(const QString &) const override { return totalBytes() + 0x6400000 + spare; }
    qint64 spare;
};

TEST_F(ExportFixture, AFailedCheckKeepsTheSettingsAndMakesNothing)
{
    writeFile(out.filePath(QStringLiteral("taken/Project.Vox")), "x");
    const struct
    {
        const char *folder;
        const char *name;
        qint64 spare;
        const char *told;
    } cases[] = {
        {"missing", "show", 1, "路径不存在，请选择正确的路径!"},
        {"", "show", 1, "请输入工程名称!"},
        {"", "taken", 1, "工程已存在，请重新输入工程名称！"},
        {"", "show", 0, "打包目录磁盘空间不足，请更改目录!"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.told);
        SpaceExport page(root.clone(), c.spare);
        page.folderBox()->setText(QString(c.folder).isEmpty() ? out.path() : out.filePath(QLatin1String(c.folder)));
        page.nameBox()->setText(QString::fromUtf8(c.name));
        if (QString::fromUtf8(c.told) == QStringLiteral("请输入工程名称!"))
            page.nameBox()->clear();
        QString told;
        chrometest::answerNextDialog(ZFrameDialog::Ok, &told);
        EXPECT_FALSE(page.onOk());
        EXPECT_TRUE(told.contains(QString::fromUtf8(c.told))) << qPrintable(told);
        EXPECT_EQ(page.stateName(), QStringLiteral("settings"));
        EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("show"))));
        // Cancel after a refused Ok removes nothing, whatever the fields name now
        page.nameBox()->setText(QStringLiteral("taken"));
        page.folderBox()->setText(out.path());
        page.onCancel();
        EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("taken/Project.Vox"))));
    }
    // One byte more than the reserve passes
    SpaceExport page(root.clone(), 1);
    pointAt(page, QStringLiteral("show"));
    page.onOk();
    EXPECT_NE(page.stateName(), QStringLiteral("settings"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return page.isWorkerDone(); }, 20000));
}

TEST_F(ExportFixture, ACopyShortOfItsPlanStopsAndCancelRemovesItsFolder)
{
    // Only the pictures of a sequence are planned; the folder is copied whole
    writeFile(sequence + QStringLiteral("/notes.txt"), "extra");
    ZExportProject page(root);
    pointAt(page, QStringLiteral("short"));
    page.onOk();
    ASSERT_TRUE(zvtest::waitUntil([&] { return page.stateName() == QLatin1String("stopped"); }, 20000))
        << qPrintable(page.stateName());
    EXPECT_FALSE(page.onOk()) << "Ok is not taken once stopped";
    EXPECT_TRUE(QFileInfo::exists(out.filePath(QStringLiteral("short/media"))));
    page.onCancel();
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("short"))));
    EXPECT_TRUE(QFileInfo::exists(clip)) << "the sources stay";
}

TEST(ExportName, TheNameTakesAtMost32CharactersAndNoneAFileNameCannotHold)
{
    ZExportProject page{ZDataPack()};
    EXPECT_EQ(page.nameBox()->text(), QStringLiteral("工程"));
    const QValidator *validator = page.nameBox()->validator();
    ASSERT_NE(validator, nullptr);
    const std::pair<QString, bool> names[] = {
        {QString(32, QLatin1Char('n')), true},
        {QString(33, QLatin1Char('n')), false},
        {QStringLiteral("演出"), true},
    };
    for (auto [name, allowed] : names) {
        int pos = 0;
        EXPECT_EQ(validator->validate(name, pos) != QValidator::Invalid, allowed) << qPrintable(name);
    }
    for (QChar forbidden : QStringLiteral("\\/:*?\"<>|")) {
        QString name = QStringLiteral("a") + forbidden;
        int pos = 0;
        EXPECT_EQ(validator->validate(name, pos), QValidator::Invalid) << qPrintable(name);
    }
}

class WindowExportTest : public chrometest::MainWindowTest
{
};

TEST_F(WindowExportTest, TheFileMenuPacksTheOpenProjectIntoItsFolder)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->closeWithoutAsking();
    EXPECT_FALSE(window->packProject(window)) << "no project, no dialog";

    QTemporaryDir folder, out;
    ASSERT_TRUE(folder.isValid() && out.isValid());
    const QString clip = folder.filePath(QStringLiteral("loose.mp4"));
    writeFile(clip, QByteArray(1000, 'v'));
    projects->newProject(folder.filePath(QStringLiteral("show.Vox")), QStringLiteral("空白工程"));
    ASSERT_TRUE(projects->isProjectOpen());

    QString title;
    chrometest::onNextFrame<ZExportProject>([&](ZFrameDialog *frame) {
        auto *page = frame->findChild<ZExportProject *>();
        title = frame->windowTitle();
        // A clip of the library that the dialog's pack carries, all media exported
        ZDataPack group = named(QStringLiteral("MediaGroup"), {{QStringLiteral("type"), 1}});
        group.appendChild(filePack(QStringLiteral("clip"), 0x1, clip));
        ZDataPack libs = page->pack().childByName(QStringLiteral("Medialibs"));
        if (!libs.isValid()) {
            libs = named(QStringLiteral("Medialibs"));
            page->pack().appendChild(libs);
        }
        libs.appendChild(group);
        page->mediaBox()->setCurrentIndex(1);
        page->folderBox()->setText(out.path());
        page->nameBox()->setText(QStringLiteral("packed"));
        frame->button(ZFrameDialog::Ok)->click();
        zvtest::waitUntil([page] { return page->stateName() == QLatin1String("done"); }, 20000);
        frame->button(ZFrameDialog::Ok)->click();
    });
    ZDynamicMenu::execCommand(263);
    EXPECT_EQ(title, QStringLiteral("工程打包"));

    const QString target = out.filePath(QStringLiteral("packed"));
    const QString projectFile = target + QStringLiteral("/Project.Vox");
    ASSERT_TRUE(QFileInfo::exists(projectFile));
    const QStringList copies = QDir(target + QStringLiteral("/media")).entryList(QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(contentOf(target + QStringLiteral("/media/") + copies.first()), contentOf(clip));
    // The written project names the copy relative to its folder
    EXPECT_TRUE(contentOf(projectFile).contains(QStringLiteral("media/%1").arg(copies.first()).toUtf8()));
    EXPECT_EQ(projects->projectPath(), folder.filePath(QStringLiteral("show.Vox"))) << "the open project stays";
    projects->closeWithoutAsking();
}

} // namespace windowexporttest
