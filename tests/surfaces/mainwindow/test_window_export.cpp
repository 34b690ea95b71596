// The project pack dialog: media copied into the pack's own folder, paths pointed at the copies,
// unused media dropped, the checks that keep the dialog on its settings, and a file that cannot
// be copied ending the pack.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QValidator>

#include "chromefixtures.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "surfaces/dialogs/settings/zexportproject.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/project/document/zprojectfile.h"
#include "model/project/document/zprojectmanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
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

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A Unix socket bound at the path, closed with the object; its file cannot be opened by anyone.
class BoundSocket
{
public:
    explicit BoundSocket(const QString &path) : fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (fd < 0 || size_t(name.size()) >= sizeof(address.sun_path))
            return;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    }
    ~BoundSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    BoundSocket(const BoundSocket &) = delete;
    BoundSocket &operator=(const BoundSocket &) = delete;

    const int fd;
    bool bound = false;
};

// Files of this process cannot grow past the limit while the object lives (a full disk as the
// writer sees it: a short write, then an error).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        set = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool set = false;

private:
    rlimit old{};
    void (*oldSignal)(int) = nullptr;
};

int filePackCount(const ZDataPack &pack)
{
    int count = 0;
    ZProjectFile::forEachFilePack(pack, -1, [&count](ZDataPack) { ++count; });
    return count;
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

    // A copy of the project with one more media of the kind on the path, used by the play list.
    ZDataPack withUsed(int type, const QString &path) const
    {
        ZDataPack copy = root.clone();
        const ZDataPack libs = copy.childByName(QStringLiteral("Medialibs"));
        libs.child(0).appendChild(filePack(QStringLiteral("x"), type, path));
        libs.child(1).firstChild().appendChild(filePack(QStringLiteral("x"), 0, QString()));
        return copy;
    }

    // Starts the pack into out/name and waits for the message of its failure.
    QString failedPack(ZExportProject &page, const QString &name)
    {
        pointAt(page, name);
        QString told;
        chrometest::answerNextDialog(ZFrameDialog::Ok, &told);
        EXPECT_FALSE(page.onOk());
        EXPECT_TRUE(zvtest::waitUntil([&] { return !told.isEmpty(); }, 20000)) << qPrintable(page.stateName());
        EXPECT_EQ(page.stateName(), QStringLiteral("stopped"));
        EXPECT_TRUE(page.isWorkerDone());
        EXPECT_NE(page.progressLabel()->text(), QStringLiteral("打包完成!"));
        EXPECT_FALSE(QFileInfo::exists(out.filePath(name))) << "the partial pack is removed at once";
        EXPECT_FALSE(page.onOk()) << "Ok is not taken once stopped";
        return told;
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

TEST_F(ExportFixture, MediaOfNoBytesAreStillCopied)
{
    const QString empty = sources.filePath(QStringLiteral("empty.png"));
    writeFile(empty, QByteArray());
    ZDataPack group = named(QStringLiteral("MediaGroup"), {{QStringLiteral("type"), 1}});
    group.appendChild(filePack(QStringLiteral("e"), 0x4, empty));
    ZDataPack libs = named(QStringLiteral("Medialibs"));
    libs.appendChild(group);
    ZDataPack bare = named(QStringLiteral("Zorvane"));
    bare.appendChild(libs);
    ZExportProject page(bare);
    pointAt(page, QStringLiteral("empty"));
    page.mediaBox()->setCurrentIndex(1);
    page.onOk();
    EXPECT_EQ(page.totalBytes(), 0);
    ASSERT_TRUE(zvtest::waitUntil([&] { return page.stateName() == QLatin1String("done"); }, 20000))
        << qPrintable(page.stateName());
    const QString copy = group.firstChild().stringValue(QStringLiteral("path"));
    EXPECT_TRUE(copy.endsWith(QStringLiteral("}empty.png"))) << qPrintable(copy);
    EXPECT_TRUE(QFileInfo(copy).isFile()) << "the pack names a file that is there";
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
    // A folder field naming a file, and a name taken by a link to nowhere: the pack's folder
    // cannot be made
    writeFile(out.filePath(QStringLiteral("plain.txt")), "x");
    ASSERT_TRUE(QFile::link(out.filePath(QStringLiteral("nowhere")), out.filePath(QStringLiteral("dangling"))));
    const struct
    {
        const char *folder;
        const char *name;
        qint64 spare;
        const char *told;
        const char *named; // the folder the message names, below out
        int reason;        // the system's reason it gives, or 0
    } cases[] = {
        {"missing", "show", 1, "路径不存在，请选择正确的路径!", "", 0},
        {"", "show", 1, "请输入工程名称!", "", 0},
        {"", "taken", 1, "工程已存在，请重新输入工程名称！", "", 0},
        {"", "show", 0, "打包目录磁盘空间不足，请更改目录!", "", 0},
        {"plain.txt", "show", 1, "无法创建打包目录!", "plain.txt/show/media", ENOTDIR},
        {"", "dangling", 1, "无法创建打包目录!", "dangling/media", EEXIST},
    };
    const int files = filePackCount(root);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.named);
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
        if (*c.named)
            EXPECT_TRUE(told.contains(out.filePath(QLatin1String(c.named)))) << qPrintable(told);
        if (c.reason)
            EXPECT_TRUE(told.contains(systemReason(c.reason))) << qPrintable(told);
        EXPECT_EQ(page.stateName(), QStringLiteral("settings"));
        EXPECT_EQ(filePackCount(page.pack()), files) << "a refused Ok drops no media from the pack";
        EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("show"))));
        EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("plain.txt/show"))));
        EXPECT_TRUE(QFileInfo(out.filePath(QStringLiteral("dangling"))).isSymLink());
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
    // The stop is told, naming the file, while the partial pack is still there
    QString told;
    bool madeWhenTold = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *frame = qobject_cast<ZFrameDialog *>(modal);
        if (!frame && modal)
            frame = modal->findChild<ZFrameDialog *>();
        if (!frame || !frame->button(ZFrameDialog::Ok))
            return;
        answer.stop();
        madeWhenTold = QFileInfo::exists(out.filePath(QStringLiteral("short/media")));
        QStringList texts;
        for (QLabel *label : frame->findChildren<QLabel *>())
            texts << label->text();
        told = texts.join(QLatin1Char('|'));
        frame->button(ZFrameDialog::Ok)->click();
    });
    answer.start(20);
    page.onOk();
    ASSERT_TRUE(zvtest::waitUntil([&] { return page.stateName() == QLatin1String("stopped") && !told.isEmpty(); }, 20000))
        << qPrintable(page.stateName());
    EXPECT_FALSE(page.onOk()) << "Ok is not taken once stopped";
    EXPECT_TRUE(madeWhenTold);
    EXPECT_TRUE(told.contains(QStringLiteral("复制素材失败，打包已停止!"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(sequence + QStringLiteral("/notes.txt"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(QStringLiteral("不在打包计划中"))) << qPrintable(told);
    page.onCancel();
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("short"))));
    EXPECT_TRUE(QFileInfo::exists(clip)) << "the sources stay";
}

// A source deleted, grown or shrunk after the plan (the plan's free-space question is the moment
// between the two): the pack stops, names the file and removes its folder.
class ChangingExport : public ZExportProject
{
public:
    ChangingExport(ZDataPack pack, std::function<void()> change)
        : ZExportProject(std::move(pack)), change(std::move(change))
    {
    }
    qint64 freeBytesAt(const QString &folder) const override
    {
        change();
        return ZExportProject::freeBytesAt(folder);
    }
    std::function<void()> change;
};

TEST_F(ExportFixture, ASourceChangedAfterThePlanStopsThePackAndNamesIt)
{
    const QString frame = sequence + QStringLiteral("/0002.jpg");
    const struct
    {
        const char *what;
        QString path;
        std::function<void()> change;
    } cases[] = {
        {"a clip deleted", clip, [&] { QFile::remove(clip); }},
        {"a clip grown", clip, [&] {
             QFile file(clip);
             file.open(QIODevice::Append);
             file.write("more");
         }},
        {"a clip shrunk", clip, [&] { QFile::resize(clip, 5); }},
        {"a frame deleted", frame, [&] { QFile::remove(frame); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(clip, QByteArray(3 * 0x200000 + 17, 'c'));
        writeFile(frame, QByteArray(60, '2'));
        ChangingExport page(root.clone(), c.change);
        const QString told = failedPack(page, QStringLiteral("changed"));
        EXPECT_TRUE(told.contains(QStringLiteral("复制素材失败，打包已停止!"))) << qPrintable(told);
        EXPECT_TRUE(told.contains(c.path)) << qPrintable(told);
        EXPECT_TRUE(told.contains(QStringLiteral("文件在打包开始后已改变"))) << qPrintable(told);
        page.onCancel();
        EXPECT_TRUE(QFileInfo::exists(unused)) << "the sources stay";
    }
}

TEST_F(ExportFixture, AFileThatCannotBeReadEndsThePackAndNamesIt)
{
    const QString pipe = sources.filePath(QStringLiteral("pipe.mp4"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const BoundSocket socket(sources.filePath(QStringLiteral("socket.png")));
    ASSERT_TRUE(socket.bound);
    // Write-only for everyone: the kernel refuses its read to root as well
    const QString locked = sources.filePath(QStringLiteral("locked.mp4"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/sys/vm/drop_caches"), locked));
    const QString framePipe = sequence + QStringLiteral("/0003.png");
    const struct
    {
        const char *what;
        QString path;
        int type;
        QString reason;
    } cases[] = {
        {"a pipe", pipe, 0x1, QStringLiteral("不是普通文件")},
        {"a socket", sources.filePath(QStringLiteral("socket.png")), 0x4, QStringLiteral("不是普通文件")},
        {"a file no one may read", locked, 0x1, systemReason(EACCES)},
        {"a pipe among a sequence's frames", framePipe, 0, QStringLiteral("不是普通文件")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The sequence is used already; the others join the play list
        if (!c.type)
            ASSERT_EQ(::mkfifo(QFile::encodeName(framePipe).constData(), 0600), 0);
        ZExportProject page(c.type ? withUsed(c.type, c.path) : root.clone());
        const QString told = failedPack(page, QStringLiteral("failed"));
        EXPECT_TRUE(told.contains(QStringLiteral("复制素材失败，打包已停止!"))) << qPrintable(told);
        EXPECT_TRUE(told.contains(c.path)) << qPrintable(told);
        EXPECT_TRUE(told.contains(c.reason)) << qPrintable(told);
        page.onCancel();
        EXPECT_TRUE(QFileInfo::exists(clip)) << "the sources stay";
    }
}

TEST_F(ExportFixture, AFullDiskEndsThePackAndNamesTheCopy)
{
    ZExportProject page(root);
    QString told;
    {
        // Less than the clip: its first chunk is written short
        const FileSizeLimit limit(0x100000);
        ASSERT_TRUE(limit.set);
        told = failedPack(page, QStringLiteral("full"));
    }
    const QString clipCopy = page.copyMap().value(clip);
    ASSERT_FALSE(clipCopy.isEmpty());
    EXPECT_TRUE(told.contains(clipCopy)) << qPrintable(told);
    EXPECT_TRUE(told.contains(systemReason(EFBIG))) << qPrintable(told);
    EXPECT_GT(page.remainingBytes(), 0);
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
protected:
    // Puts the file in a library group of the dialog's pack, exports all media into out/"packed"
    // and presses Ok.
    static void packAll(ZFrameDialog *frame, const QString &id, const QString &path, const QString &out)
    {
        auto *page = frame->findChild<ZExportProject *>();
        ZDataPack group = named(QStringLiteral("MediaGroup"), {{QStringLiteral("type"), 1}});
        group.appendChild(filePack(id, 0x1, path));
        ZDataPack libs = page->pack().childByName(QStringLiteral("Medialibs"));
        if (!libs.isValid()) {
            libs = named(QStringLiteral("Medialibs"));
            page->pack().appendChild(libs);
        }
        libs.appendChild(group);
        page->mediaBox()->setCurrentIndex(1);
        page->folderBox()->setText(out);
        page->nameBox()->setText(QStringLiteral("packed"));
        frame->button(ZFrameDialog::Ok)->click();
    }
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
        // A clip of the library that the dialog's pack carries
        packAll(frame, QStringLiteral("clip"), clip, out.path());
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

TEST_F(WindowExportTest, AFileThatCannotBeCopiedEndsTheDialogWithoutAPack)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->closeWithoutAsking();
    QTemporaryDir folder, out;
    ASSERT_TRUE(folder.isValid() && out.isValid());
    const QString pipe = folder.filePath(QStringLiteral("live.mp4"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString project = folder.filePath(QStringLiteral("show.Vox"));
    projects->newProject(project, QStringLiteral("空白工程"));
    ASSERT_TRUE(projects->isProjectOpen());
    const QByteArray saved = contentOf(project);

    QString told;
    chrometest::onNextFrame<ZExportProject>([&](ZFrameDialog *frame) {
        packAll(frame, QStringLiteral("live"), pipe, out.path());
        // The message box over the pack's frame, not the frame itself
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &told] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->findChild<ZExportProject *>())
                return;
            auto *tip = qobject_cast<ZTipDlg *>(modal);
            if (!tip)
                tip = modal->findChild<ZTipDlg *>();
            if (!tip || !tip->isVisible())
                return;
            for (QLabel *label : tip->findChildren<QLabel *>())
                told += label->text();
            timer->deleteLater();
            tip->button(ZFrameDialog::Ok)->click();
        });
        timer->start(20);
    });
    ZDynamicMenu::execCommand(263);

    EXPECT_TRUE(told.contains(QStringLiteral("复制素材失败，打包已停止!"))) << qPrintable(told);
    EXPECT_TRUE(told.contains(pipe)) << qPrintable(told);
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("packed")))) << "no pack, no project file";
    EXPECT_EQ(projects->projectPath(), project) << "the open project stays";
    EXPECT_EQ(contentOf(project), saved);
    projects->closeWithoutAsking();
}

// The media copy is complete but the pack's project file cannot be written (writes stop at a file
// size below the project's): the dialog never says "打包完成!", tells why, and leaves no folder
// of media without its project.
TEST_F(WindowExportTest, AProjectFileThatCannotBeWrittenEndsThePackWithoutItsFolder)
{
    ZProjectManager *projects = ZProjectManager::instance();
    projects->closeWithoutAsking();
    QTemporaryDir folder, out;
    ASSERT_TRUE(folder.isValid() && out.isValid());
    const QString clip = folder.filePath(QStringLiteral("loose.mp4"));
    writeFile(clip, QByteArray(1000, 'v'));
    const QString project = folder.filePath(QStringLiteral("show.Vox"));
    projects->newProject(project, QStringLiteral("空白工程"));
    ASSERT_TRUE(projects->isProjectOpen());
    const QByteArray saved = contentOf(project);
    const QString measure = out.filePath(QStringLiteral("measure.Vox"));
    ASSERT_TRUE(ZProjectFile::writeXmlFile(projects->projectPack(), measure));
    ASSERT_GT(QFileInfo(measure).size(), 1500) << "the project must be larger than the size writes stop at";
    ASSERT_TRUE(QFile::remove(measure));

    QString told;
    QStringList captions;
    bool copiedBeforeTheWrite = false;
    std::unique_ptr<FileSizeLimit> limit;
    chrometest::onNextFrame<ZExportProject>([&](ZFrameDialog *frame) {
        auto *page = frame->findChild<ZExportProject *>();
        limit = std::make_unique<FileSizeLimit>(1500);
        packAll(frame, QStringLiteral("clip"), clip, out.path());
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&, timer, frame = QPointer<ZFrameDialog>(frame), page = QPointer<ZExportProject>(page)] {
            if (page && !captions.contains(page->progressLabel()->text()))
                captions << page->progressLabel()->text();
            // A dialog that says it is done is taken at its word
            if (frame && page && page->progressLabel()->text() == QStringLiteral("打包完成!")
                && QApplication::activeModalWidget() == frame)
                frame->button(ZFrameDialog::Ok)->click();
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal->findChild<ZExportProject *>())
                return;
            auto *tip = qobject_cast<ZTipDlg *>(modal);
            if (!tip)
                tip = modal->findChild<ZTipDlg *>();
            if (!tip || !tip->isVisible())
                return;
            for (QLabel *label : tip->findChildren<QLabel *>())
                told += label->text();
            if (page) {
                captions << page->progressLabel()->text();
                copiedBeforeTheWrite = page->remainingBytes() == 0;
            }
            limit.reset();
            timer->deleteLater();
            tip->button(ZFrameDialog::Ok)->click();
        });
        timer->start(5);
    });
    ZDynamicMenu::execCommand(263);
    limit.reset();

    EXPECT_TRUE(copiedBeforeTheWrite) << "the media were copied";
    EXPECT_TRUE(told.contains(QStringLiteral("工程未能保存"))) << qPrintable(told);
    EXPECT_FALSE(captions.contains(QStringLiteral("打包完成!"))) << qPrintable(captions.join(QLatin1Char('|')));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(QStringLiteral("packed")))) << "a folder of media without its project";
    EXPECT_EQ(projects->projectPath(), project) << "the open project stays";
    EXPECT_EQ(contentOf(project), saved);
    projects->closeWithoutAsking();
}

} // namespace windowexporttest
