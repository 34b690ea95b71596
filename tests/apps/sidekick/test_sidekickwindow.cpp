#include "apps/sidekick/sidekicker.h"
#include "sidekickfixture.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"
#include "apps/sidekick/ztransdispatch.h"
#include "apps/sidekick/zvideoinfodisplay.h"
#include "apps/sidekick/zvideoset.h"
#include "apps/sidekick/zapplication.h"
#include "apps/sidekick/zsidekickthumbnailgetter.h"
#include "platform/zconfig/zconfiger.h"

#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QHash>
#include <QImage>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <QPushButton>
#include <QStandardPaths>
#include <functional>

namespace {

// One window per test; the dispatcher is the process's one.
class SidekickWindow : public SidekickFixture
{
protected:
    void SetUp() override
    {
        dispatch = ZTransDispatch::instance();
        dispatch->setFreeSpaceProbe([](const QString &) { return qint64(-1); });
        window = std::make_unique<Sidekicker>();
        window->show();
    }
    void TearDown() override
    {
        if (dispatch->isRunning())
            dispatch->stop();
        window.reset();
        dispatch->setProgram(QStringLiteral("ffmpeg"));
        dispatch->defaultParam()->objPath = defaultFolder;
        // Scheduled removals of this test's runs end before its folder goes
        zvtest::waitUntil([this] { return dispatch->pendingRemovals().isEmpty(); }, 10000);
    }
    ZVideoInfoDisplay *add(const QString &path)
    {
        const int before = window->taskRows().size();
        window->addVideoFile(path);
        if (window->taskRows().size() == before)
            return nullptr;
        ZVideoInfoDisplay *row = window->taskRows().last();
        // The source information arrives from the worker
        EXPECT_TRUE(zvtest::waitUntil([row] { return !row->sourceLine().isEmpty(); }, 30000));
        return row;
    }
    bool waitFinished(ZVideoInfoDisplay *row, int ms = 120000)
    {
        return zvtest::waitUntil([row] { return row->transSingle()->isFinished && !row->transSingle()->isTransing; }, ms);
    }
    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }
    // A row of a clip long enough to be caught running (h265 from a 640x360 source), in a target
    // folder that the default parameters name too.
    ZVideoInfoDisplay *addLongRow(const QString &name, int seconds)
    {
        const QString clip = makeClip(name, seconds, {QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"),
                                                      QStringLiteral("ultrafast")},
                                      false, QStringLiteral("640x360"));
        if (clip.isEmpty())
            return nullptr;
        dispatch->defaultParam()->objPath = path(QString());
        return add(clip);
    }
    // Starts the queue and waits until the row's run writes its output; that path.
    QString startAndCatchRunning(ZVideoInfoDisplay *row)
    {
        window->onStartClicked();
        if (!zvtest::waitUntil([row] { return row->percent() > 0; }, 120000))
            return QString();
        return row->transSingle()->objPath;
    }
    static bool waitGone(const QString &file)
    {
        return zvtest::waitUntil([file] { return !QFileInfo::exists(file); }, 10000);
    }
    void selectOnly(ZVideoInfoDisplay *row) { window->pressRow(row, Qt::NoModifier); }
    // The task runs again right after an early end: that run ends well into a file of its own,
    // which stays and which the task names, and the ended run's partial file goes.
    void expectRerunKept(ZVideoInfoDisplay *row, const QString &partial)
    {
        ASSERT_TRUE(row->transSingle()->isTransing);
        const QString rerun = row->transSingle()->objPath;
        EXPECT_NE(rerun, partial);
        ASSERT_TRUE(waitFinished(row));
        EXPECT_TRUE(waitGone(partial));
        EXPECT_EQ(row->stateText(), QStringLiteral("转换成功"));
        EXPECT_TRUE(QFileInfo(rerun).isFile());
        EXPECT_EQ(row->transSingle()->objPath.toStdString(), rerun.toStdString());
        ASSERT_TRUE(zvtest::waitUntil([this] { return !window->isRunningLook(); }, 30000));
    }

    ZTransDispatch *dispatch = nullptr;
    const QString defaultFolder = ZTransDispatch::instance()->defaultParam()->objPath;
    std::unique_ptr<Sidekicker> window;
};

} // namespace

// Three tasks, the second with a target folder that cannot exist: the first and third are
// converted, the second is refused with the warning, and the queue switches itself off.
TEST_F(SidekickWindow, QueueRunsInOrderAndRefusesAnUnwritableTarget)
{
    const QString a = makeClip(QStringLiteral("a.b.mov"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    const QString b = makeClip(QStringLiteral("b.mp4"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    const QString c = makeClip(QStringLiteral("c.mkv"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    ASSERT_FALSE(a.isEmpty() || b.isEmpty() || c.isEmpty());
    const QString out = path(QStringLiteral("out"));
    QDir().mkpath(out);
    ZVideoInfoDisplay *ra = add(a);
    ZVideoInfoDisplay *rb = add(b);
    ZVideoInfoDisplay *rc = add(c);
    ASSERT_TRUE(ra && rb && rc);
    EXPECT_EQ(add(a), nullptr); // listed already
    EXPECT_EQ(add(makeTextFile(QStringLiteral("tone.mp3"), "x")), nullptr);
    EXPECT_EQ(ra->stateText(), QStringLiteral("排队中"));
    EXPECT_TRUE(ra->sourceLine().startsWith(QStringLiteral("320*240,h264,25hz,")));
    ra->transSingle()->objPath = out;
    rc->transSingle()->objPath = out;
    // A folder below a regular file cannot be made, whoever runs the test
    rb->transSingle()->objPath = makeTextFile(QStringLiteral("plain"), "x") + QStringLiteral("/sub");

    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    window->onStartClicked();
    EXPECT_EQ(button("btn_begin")->text(), QStringLiteral("停止"));
    ASSERT_TRUE(waitFinished(ra));
    ASSERT_TRUE(waitFinished(rc));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !window->isRunningLook(); }, 30000));
    EXPECT_EQ(button("btn_begin")->text(), QStringLiteral("开始"));
    EXPECT_EQ(ra->stateText(), QStringLiteral("转换成功"));
    EXPECT_EQ(rb->stateText(), QStringLiteral("转换失败"));
    EXPECT_EQ(rc->stateText(), QStringLiteral("转换成功"));
    EXPECT_TRUE(seen.contains(QStringLiteral("目标文件夹不可写")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a.mp4")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/c.mp4")));
    EXPECT_TRUE(ra->logText().startsWith(QStringLiteral("ffmepg -y -i \"")));
    EXPECT_TRUE(ra->menuItems().first() != QStringLiteral("重新转码"));
    EXPECT_EQ(rb->menuItems().first(), QStringLiteral("重新转码"));
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/power.png")));

    // Again: the next free name; a refused re-run leaves the good output alone
    ra->transAgain();
    window->onStartClicked();
    ASSERT_TRUE(waitFinished(ra));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a_1.mp4")));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !window->isRunningLook(); }, 30000));
    ra->transAgain();
    dispatch->setFreeSpaceProbe([](const QString &) { return qint64(1000); });
    seen.clear();
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    window->onStartClicked();
    ASSERT_TRUE(waitFinished(ra, 30000));
    EXPECT_TRUE(seen.contains(QStringLiteral("空间不足")));
    EXPECT_EQ(ra->stateText(), QStringLiteral("转换失败"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo(ra->transSingle()->objPath).isDir(); }, 10000));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a_1.mp4")));
}

// Stopping the queue ends the run as failed, removes its partial output and starts nothing else.
TEST_F(SidekickWindow, StopFailsTheRunAndRemovesItsOutput)
{
    const QString longClip = makeClip(QStringLiteral("long.mp4"), 60, {QStringLiteral("-c:v"), QStringLiteral("libx264"),
                                                                       QStringLiteral("-preset"), QStringLiteral("ultrafast")},
                                      false, QStringLiteral("640x360"));
    const QString next = makeClip(QStringLiteral("next.mp4"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    ASSERT_FALSE(longClip.isEmpty() || next.isEmpty());
    ZVideoInfoDisplay *first = add(longClip);
    ZVideoInfoDisplay *second = add(next);
    ASSERT_TRUE(first && second);
    first->transSingle()->objPath = path(QString());
    first->transSingle()->encode = 2;
    second->transSingle()->objPath = path(QString());
    window->onStartClicked();
    ASSERT_TRUE(zvtest::waitUntil([&] { return first->percent() > 0; }, 120000));
    const QString partial = dispatch->lastOutput();
    EXPECT_TRUE(QFileInfo::exists(partial));
    window->onStartClicked(); // stop
    ASSERT_TRUE(waitFinished(first, 30000));
    EXPECT_EQ(first->stateText(), QStringLiteral("转换失败"));
    ASSERT_TRUE(zvtest::waitUntil([&] { return !QFileInfo::exists(partial); }, 10000));
    EXPECT_FALSE(second->transSingle()->isFinished);
    EXPECT_FALSE(second->transSingle()->isTransing);
    EXPECT_EQ(button("btn_begin")->text(), QStringLiteral("开始"));
}

// A parameter dialog closed with Ok and nothing changed leaves the running task alone: it keeps
// running into its output file, and a stop then still removes that partial file.
TEST_F(SidekickWindow, UnchangedParametersKeepTheRunningOutputPath)
{
    const struct
    {
        const char *opener;
        std::function<void(Sidekicker *, ZVideoInfoDisplay *)> open;
    } cases[] = {
        {"row", [](Sidekicker *, ZVideoInfoDisplay *row) { row->openSetting(); }},
        {"batch", [](Sidekicker *window, ZVideoInfoDisplay *) { window->onBatchSettings(); }},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opener);
        // Long enough that the run is still going when the dialog closes on a loaded machine (a
        // 30 s clip's run once ended while the dialog opened); the stop ends it early anyway
        ZVideoInfoDisplay *row = addLongRow(QStringLiteral("same%1.mp4").arg(n++), 240);
        ASSERT_TRUE(row);
        selectOnly(row);
        const QString output = startAndCatchRunning(row);
        ASSERT_TRUE(QFileInfo(output).isFile()) << output.toStdString();
        zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok);
        c.open(window.get(), row);
        EXPECT_TRUE(row->transSingle()->isTransing);
        EXPECT_EQ(row->transSingle()->objPath.toStdString(), output.toStdString());
        window->onStartClicked(); // stop
        ASSERT_TRUE(waitFinished(row, 30000));
        EXPECT_EQ(row->stateText(), QStringLiteral("转换失败"));
        EXPECT_TRUE(waitGone(output));
        EXPECT_EQ(QDir::cleanPath(row->transSingle()->objPath).toStdString(), QDir::cleanPath(path(QString())).toStdString());
    }
}

// A run ended early (changed parameters, a stop, a deletion) has its partial file removed two
// seconds later; a run started meanwhile, of the same task or the next one, keeps its output.
TEST_F(SidekickWindow, CleanUpOfAnEndedRunSparesTheRunStartedAfterIt)
{
    // Changed parameters on the running task, the only one, by the batch dialog or the row's
    // own: it restarts at once into a new file
    {
        // The encoding chosen in the dialog: the default, 0
        const auto chooseDefault = [](QDialog *dialog) {
            if (auto *encode = dialog->findChild<QComboBox *>(QStringLiteral("cmb_encode")))
                encode->setCurrentIndex(0);
        };
        const struct
        {
            const char *opener;
            std::function<void(Sidekicker *, ZVideoInfoDisplay *)> open;
        } openers[] = {
            {"batch", [](Sidekicker *window, ZVideoInfoDisplay *) { window->onBatchSettings(); }},
            {"row", [](Sidekicker *, ZVideoInfoDisplay *row) { row->openSetting(); }},
        };
        int n = 0;
        for (const auto &c : openers) {
            SCOPED_TRACE(c.opener);
            ZVideoInfoDisplay *row = addLongRow(QStringLiteral("changed%1.mp4").arg(n++), 20);
            ASSERT_TRUE(row);
            row->transSingle()->encode = 2;
            selectOnly(row);
            const QString partial = startAndCatchRunning(row);
            ASSERT_FALSE(partial.isEmpty());
            zvtest::answerNextDialog(nullptr, ZFrameDialog::Ok, chooseDefault);
            c.open(window.get(), row);
            EXPECT_EQ(row->transSingle()->encode, 0);
            expectRerunKept(row, partial);
        }
    }
    // A failed task re-queued and started before its clean-up ran
    {
        ZVideoInfoDisplay *row = addLongRow(QStringLiteral("failed.mp4"), 20);
        ASSERT_TRUE(row);
        row->transSingle()->encode = 2;
        const QString partial = startAndCatchRunning(row);
        ASSERT_FALSE(partial.isEmpty());
        window->onStartClicked(); // stop: the run fails
        ASSERT_TRUE(waitFinished(row, 30000));
        ASSERT_EQ(row->stateText(), QStringLiteral("转换失败"));
        row->transSingle()->encode = 0;
        row->transAgain();
        window->onStartClicked();
        expectRerunKept(row, partial);
    }
    // The running row deleted before its converter wrote anything; the next task, of a source
    // with the same base name, starts at once into the same folder
    {
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("one"))) && QDir().mkpath(path(QStringLiteral("two"))));
        const QString first = makeClip(QStringLiteral("one/clip.mp4"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
        const QString second = makeClip(QStringLiteral("two/clip.mov"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
        ASSERT_FALSE(first.isEmpty() || second.isEmpty());
        // The first conversion hangs before it opens its output; later ones are the real ffmpeg
        const QString marker = path(QStringLiteral("first-run"));
        const QString bin = makeFakeProgram(QStringLiteral("ffmpeg"),
                                            "[ \"$1\" = -version ] && exec ffmpeg \"$@\"\n"
                                            "mkdir '" + marker.toUtf8() + "' 2>/dev/null && exec sleep 600\n"
                                            "exec ffmpeg \"$@\"\n");
        dispatch->setProgram(bin + QStringLiteral("/ffmpeg"));
        ZVideoInfoDisplay *ra = add(first);
        ZVideoInfoDisplay *rb = add(second);
        ASSERT_TRUE(ra && rb);
        const QString out = path(QStringLiteral("out"));
        ASSERT_TRUE(QDir().mkpath(out));
        ra->transSingle()->objPath = out;
        rb->transSingle()->objPath = out;
        const TransSinglePtr deleted = ra->transSingle();
        window->onStartClicked();
        ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo(marker).isDir(); }, 30000));
        ASSERT_TRUE(deleted->isTransing);
        QStringList seen;
        zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
        emit ra->deleteDisplay();
        ASSERT_TRUE(seen.contains(QStringLiteral("确定删除转码任务吗？")));
        EXPECT_TRUE(rb->transSingle()->isTransing);
        const QString output = rb->transSingle()->objPath;
        ASSERT_TRUE(waitFinished(rb));
        // The deleted task's clean-up has run once its folder is back
        ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo(deleted->objPath).isDir(); }, 10000));
        EXPECT_EQ(rb->stateText(), QStringLiteral("转换成功"));
        EXPECT_TRUE(QFileInfo(output).isFile()) << output.toStdString();
        EXPECT_EQ(rb->transSingle()->objPath.toStdString(), output.toStdString());
    }
}

namespace {

// The colour of most pixels of a picture
QRgb mostShown(const QImage &picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    }
    QRgb most = 0;
    int best = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > best) {
            best = it.value();
            most = it.key();
        }
    }
    return most;
}

} // namespace

// "添加文件" opens the program's file dialog: in Chinese, never in the working folder, no name
// typed in, dark as the main program's; the next one opens in the folder of the last choice.
TEST_F(SidekickWindow, AddFilesDialogIsTheProgramsOwn)
{
    QTranslator *translator = installSidekickTranslation(qApp, QStringLiteral("zh_cn"));
    ASSERT_TRUE(translator);
    const QString clip = makeClip(QStringLiteral("pick.mp4"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    ASSERT_FALSE(clip.isEmpty());
    const QString work = path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work);
    ZConfiger::instance()->setConfigValue(QStringLiteral("LastDialogDir"), QString());
    struct Seen
    {
        QString folder, typed, lookIn, title;
        // The colour most of the dialog shows
        QRgb ground = 0;
    };
    // Notes what the next file dialog shows, then chooses the file (cancels when it is empty)
    const auto answer = [](Seen *seen, const QString &file) {
        auto *poll = new QTimer;
        poll->setInterval(20);
        QObject::connect(poll, &QTimer::timeout, [poll, seen, file] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            auto *lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"));
            *seen = {dialog->directory().absolutePath(), name ? name->text() : QStringLiteral("?"),
                     lookIn ? lookIn->text() : QString(), dialog->windowTitle(), mostShown(dialog->grab().toImage())};
            if (file.isEmpty() || !name) {
                dialog->reject();
                return;
            }
            name->setText(file);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        poll->start();
    };
    Seen first, second;
    answer(&first, clip);
    window->onAddFiles();
    answer(&second, QString());
    window->onAddFiles();
    QDir::setCurrent(previous);
    QCoreApplication::removeTranslator(translator);
    delete translator;

    EXPECT_EQ(first.title, QStringLiteral("选择视频文件"));
    EXPECT_NE(QDir::cleanPath(first.folder).toStdString(), QDir::cleanPath(work).toStdString());
    EXPECT_TRUE(first.typed.isEmpty()) << first.typed.toStdString();
    EXPECT_EQ(first.lookIn, QStringLiteral("查找范围：")) << first.lookIn.toStdString();
    // Dark as the main program's file dialogs: its widgets' ground #1f2125, not the light default
    EXPECT_EQ(QColor(first.ground).name().toStdString(), "#1f2125");
    ASSERT_EQ(window->taskRows().size(), 1);
    EXPECT_EQ(window->taskRows().first()->transSingle()->srcPath, clip);
    EXPECT_EQ(QDir::cleanPath(second.folder).toStdString(), QDir::cleanPath(path(QString())).toStdString());
    EXPECT_TRUE(second.typed.isEmpty()) << second.typed.toStdString();
}

// Without a usable converter the start is refused and the button offers it again.
TEST_F(SidekickWindow, MissingConverterIsReported)
{
    const QString clip = makeClip(QStringLiteral("x.mp4"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    ASSERT_TRUE(add(clip));
    dispatch->setProgram(path(QStringLiteral("no-ffmpeg")));
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    window->onStartClicked();
    dispatch->setProgram(QStringLiteral("ffmpeg"));
    EXPECT_TRUE(seen.contains(QStringLiteral("启动失败")));
    EXPECT_TRUE(seen.contains(QStringLiteral("FFMpeg启动失败")));
    EXPECT_EQ(button("btn_begin")->text(), QStringLiteral("开始"));
    EXPECT_FALSE(window->taskRows().first()->transSingle()->isFinished);
}

TEST_F(SidekickWindow, SelectionMovesAndDeletes)
{
    QList<ZVideoInfoDisplay *> rows;
    for (int i = 0; i < 5; ++i) {
        window->addVideoFile(makeTextFile(QStringLiteral("v%1.mp4").arg(i), "x"));
        rows << window->taskRows().last();
    }
    ASSERT_EQ(window->taskRows().size(), 5);
    EXPECT_EQ(window->size(), QSize(910, 560));
    EXPECT_FALSE(window->windowIcon().isNull());
    window->pressRow(rows[1], Qt::NoModifier);
    window->pressRow(rows[3], Qt::ControlModifier);
    window->onMoveDownSelected();
    EXPECT_EQ(window->taskRows(), (QList<ZVideoInfoDisplay *>{rows[0], rows[2], rows[1], rows[3], rows[4]}));
    window->pressRow(rows[0], Qt::NoModifier);
    window->pressRow(rows[1], Qt::ControlModifier);
    window->onMoveUpSelected(); // the first stays at the top, the second moves up one
    EXPECT_EQ(window->taskRows(), (QList<ZVideoInfoDisplay *>{rows[0], rows[1], rows[2], rows[3], rows[4]}));
    window->pressRow(rows[1], Qt::NoModifier);
    window->pressRow(rows[3], Qt::ShiftModifier);
    EXPECT_EQ(window->selectedRows().size(), 3);
    QStringList seen;
    zvtest::answerNextDialog(&seen, ZFrameDialog::Ok);
    window->onDeleteSelected();
    EXPECT_TRUE(seen.contains(QStringLiteral("确定删除转码任务吗？")));
    EXPECT_EQ(window->taskRows(), (QList<ZVideoInfoDisplay *>{rows[0], rows[4]}));
    EXPECT_FALSE(button("btn_delete")->isEnabled());
}

TEST(SidekickRowLines, SourceAndTargetTexts)
{
    VideoInfo info;
    info.width = 3840;
    info.height = 2160;
    info.codec = QStringLiteral("MPEG-4 Visual");
    info.frameRate = 29.97f;
    info.bitRate = 999;
    info.duration = 83450;
    info.fileSize = 1048575;
    EXPECT_EQ(ZVideoInfoDisplay::sourceLineOf(info), QStringLiteral("3840*2160,MPEG-4 Visual,29hz,0kbps,00:01:23,0MB"));
    info.duration = 25LL * 3600 * 1000;
    EXPECT_EQ(ZVideoInfoDisplay::sourceLineOf(info), QStringLiteral("3840*2160,MPEG-4 Visual,29hz,0kbps,,0MB"));
    TransSingle task;
    EXPECT_EQ(ZVideoInfoDisplay::targetLineOf(task, info), QStringLiteral("3840*2160,h264,29hz"));
    info.width = 3841;
    EXPECT_EQ(ZVideoInfoDisplay::targetLineOf(task, info), QStringLiteral("3841*2160,h265,29hz"));
    info.codec = QStringLiteral("VP9");
    task.sizeIndex = 3;
    task.fpsIndex = 3;
    EXPECT_EQ(ZVideoInfoDisplay::targetLineOf(task, info), QStringLiteral("2560*1440,vp9,60hz"));
    EXPECT_EQ(SidekickParams::chooseVideoCodec(0, QStringLiteral("mpeg-4"), QSize(4096, 2160)), 2);
    EXPECT_EQ(SidekickParams::chooseVideoCodec(0, QStringLiteral("H265"), QSize(100, 100)), 2);
    EXPECT_EQ(SidekickParams::commonResolutions().size(), 25);
}

TEST(SidekickParamDialog, RepairsRangesAndRaisesOddSizes)
{
    auto record = std::make_shared<TransSingle>();
    record->objPath = QDir::tempPath();
    record->sizeIndex = 26;
    record->fpsIndex = 4;
    record->keepAudio = false;
    ZVideoSet set;
    set.setTransParam(record);
    auto *bitrate = set.findChild<QLineEdit *>(QStringLiteral("lineEdit_bitrate"));
    auto *fps = set.findChild<QLineEdit *>(QStringLiteral("lineEdit_fps"));
    auto *width = set.findChild<QLineEdit *>(QStringLiteral("lineEdit_width"));
    auto *height = set.findChild<QLineEdit *>(QStringLiteral("lineEdit_height"));
    ASSERT_TRUE(bitrate && fps && width && height);
    const struct { QLineEdit *edit; const char *in; const char *out; } cases[] = {
        {bitrate, "100", "2048"}, {bitrate, "2048001", "2048"}, {bitrate, "256", "256"},
        {fps, "5", "30"}, {fps, "61", "30"}, {fps, "60", "60"}, {width, "99", "1920"}, {height, "abc", "1080"},
    };
    for (const auto &c : cases) {
        c.edit->setText(QLatin1String(c.in));
        set.repairField(c.edit);
        EXPECT_EQ(c.edit->text(), QLatin1String(c.out)) << c.in;
    }
    width->setText(QStringLiteral("1921"));
    height->setText(QStringLiteral("1081"));
    fps->setText(QStringLiteral("5")); // never left: repaired when read
    const TransSinglePtr out = set.transParam();
    EXPECT_EQ(out->size, QSize(1922, 1082));
    EXPECT_EQ(out->fps, 30);
    EXPECT_FALSE(out->keepAudio);
    EXPECT_EQ(out->objPath, QDir::tempPath());
    EXPECT_FALSE(record->differs(*out) && out->size == record->size);
}

// A second start finds the first through the guard, brings it forward and ends with code 1.
TEST(SidekickProgram, SecondInstanceEndsWithCodeOne)
{
    const QString program = zvtest::binaryPath(QStringLiteral("Sidekick"));
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(program, QStringList());
    ASSERT_TRUE(first.waitForStarted());
    const QString guard = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/SidekickAPP");
    ASSERT_TRUE(zvtest::waitUntil([&] { return QFileInfo::exists(guard); }, 60000));
    QProcess second;
    second.start(program, QStringList());
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(30000);
}

// Every added row gets its picture in list order; a source ffmpeg cannot read keeps the placeholder.
TEST_F(SidekickWindow, ThumbnailsForEveryRow)
{
    QStringList clips;
    for (const char *name : {"t1.mp4", "t2.mkv"})
        clips << makeClip(QLatin1String(name), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")});
    QDir().mkpath(path(QStringLiteral("other")));
    // The same base name in another folder
    clips << makeClip(QStringLiteral("other/t1.mov"), 1, {QStringLiteral("-c:v"), QStringLiteral("libx264")}, false,
                      QStringLiteral("160x120"));
    const QString broken = makeTextFile(QStringLiteral("broken.mp4"), "no video here");
    for (const QString &clip : clips)
        ASSERT_FALSE(clip.isEmpty());
    window->addVideoFile(broken);
    const QImage placeholder = window->taskRows().first()->thumbnail();
    for (const QString &clip : clips)
        window->addVideoFile(clip);
    const QList<ZVideoInfoDisplay *> rows = window->taskRows();
    ASSERT_EQ(rows.size(), 4);
    ASSERT_TRUE(zvtest::waitUntil([&] {
        return std::all_of(rows.begin(), rows.end(), [](ZVideoInfoDisplay *r) { return r->transSingle()->hasThumbnail; });
    }, 60000));
    EXPECT_EQ(rows[0]->thumbnail(), placeholder);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(rows[i]->thumbnail().size(), QSize(300, 240)) << i;
    EXPECT_NE(rows[1]->thumbnail(), rows[3]->thumbnail()); // each picture was read after its own run
    EXPECT_TRUE(QFileInfo::exists(Sidekick::ZThumbnailGetter::instance()->folder() + QStringLiteral("/t1.jpg")));

    MediaCodec::ThumbnailMaker maker;
    maker.setInput(QStringLiteral("/a b/in.mov"));
    maker.setOutput(QStringLiteral("/t/in.jpg"));
    EXPECT_EQ(maker.buildArguments(),
              QStringLiteral("-i \"/a b/in.mov\" -y -f image2 -t 0.001 -s 300x240 \"/t/in.jpg\""));
}

TEST(SidekickProgram, LanguageAndTranslationFile)
{
    const struct { const char *language; const char *file; } cases[] = {
        {"en", "//Language//en//sidekick.qm"}, {"ru", "//Language//ru//sidekick.qm"},
        {"zh_cn", "//translations//qt_zh_CN.qm"}, {"de", "//translations//qt_zh_CN.qm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sidekickTranslationFile(QLatin1String(c.language)), QLatin1String(c.file)) << c.language;
    QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Zorvane Vox"), QStringLiteral("Zorvane Vox"));
    user.setValue(QStringLiteral("Language"), QStringLiteral("EN"));
    user.sync();
    EXPECT_EQ(sidekickLanguage(), QStringLiteral("en"));
    user.remove(QStringLiteral("Language"));
    user.sync();
    EXPECT_FALSE(sidekickLanguage().isEmpty());
}

// A guard socket left behind by an instance that did not end cleanly does not keep the next
// start from running.
TEST(SidekickProgram, StaleGuardDoesNotBlockTheStart)
{
    const QString guard = ZApplication::guardName();
    // The socket of a terminated instance stays behind; without one, a plain file takes its place
    if (!QFileInfo::exists(guard)) {
        QFile stale(guard);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    {
        QLocalSocket probe;
        probe.connectToServer(guard);
        ASSERT_FALSE(probe.waitForConnected(100));
    }
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(zvtest::binaryPath(QStringLiteral("Sidekick")), QStringList());
    ASSERT_TRUE(first.waitForStarted());
    // Once it listens, a probe connects
    ASSERT_TRUE(zvtest::waitUntil([&] {
        QLocalSocket probe;
        probe.connectToServer(guard);
        return probe.waitForConnected(100);
    }, 60000));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(30000);
}
