#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <thread>
#include <vector>

#include "app/approot/zvideoplayerloader.h"
#include "base/core/zmessages.h"
#include "base/toolkit/dialogs/zlogmsgdisplaydlg.h"
#include "base/core/zlogmsgmanage.h"
#include "base/core/zmsgengine.h"

namespace logstest {

// A clock that moves on by one millisecond at every reading.
struct SteppingClock
{
    std::shared_ptr<std::atomic<qint64>> ms;

    explicit SteppingClock(const QDateTime &start)
        : ms(std::make_shared<std::atomic<qint64>>(start.toMSecsSinceEpoch()))
    {
    }
    ZLogMsgManage::Clock clock() const
    {
        auto counter = ms;
        return [counter]() { return QDateTime::fromMSecsSinceEpoch(counter->fetch_add(1)); };
    }
};

QDateTime fixedTime()
{
    return QDateTime(QDate(2024, 3, 5), QTime(6, 7, 8, 9));
}

QStringList logFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
}

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Counts the log's messages 2301 and 2302.
class Announcements : public QObject
{
public:
    explicit Announcements(ZLogMsgManage *log)
    {
        ZMsgEngine::instance()->subscribe(this, ZMsg::EntryAdded, log);
        ZMsgEngine::instance()->subscribe(this, ZMsg::EntryRemoved, log);
    }
    QList<ZLogMsgInfoPtr> added;
    QList<ZLogMsgInfoPtr> removed;

protected:
    void customEvent(QEvent *event) override
    {
        if (const auto entry = zmsg::read<ZMsg::EntryAdded>(event))
            added << *entry;
        else if (const auto entry = zmsg::read<ZMsg::EntryRemoved>(event))
            removed << *entry;
    }
};

class LogTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString folder() const { return dir.path() + QLatin1Char('/'); }

    std::unique_ptr<ZLogMsgManage> makeLog(const QDateTime &start = fixedTime(), qint64 limit = 0)
    {
        return std::make_unique<ZLogMsgManage>(dir.path(), SteppingClock(start).clock(), limit);
    }
};

} // namespace logstest

using namespace logstest;

TEST_F(LogTest, LinesCarryTimeLevelModuleAndTextEachFollowedByATab)
{
    auto log = std::make_unique<ZLogMsgManage>(dir.path(), []() { return fixedTime(); });
    log->info(1, QStringLiteral("启动"));
    log->warning(1024, QStringLiteral("transfer"));
    log->error(4096, QStringLiteral("zeta"));
    log->info(999, QStringLiteral("odd module"));
    ASSERT_TRUE(log->flush(5000));
    EXPECT_EQ(logFiles(dir.path()), QStringList{QStringLiteral("20240305060708009.log")});
    EXPECT_EQ(readFile(folder() + QStringLiteral("20240305060708009.log")),
              QStringLiteral("2024-03-05 06:07:08:009\t信息\t全局\t启动\t\n"
                             "2024-03-05 06:07:08:009\t警告\t全部\ttransfer\t\n"
                             "2024-03-05 06:07:08:009\t错误\tZeta协控\tzeta\t\n"
                             "2024-03-05 06:07:08:009\t信息\t全部\todd module\t\n"));
    EXPECT_EQ(log->currentFilePath(), folder() + QStringLiteral("20240305060708009.log"));
}

TEST(LogNames, LevelAndModuleTables)
{
    const QMap<int, QString> levels{{1, "信息"}, {2, "警告"}, {4, "错误"}, {3, "全部"}, {0, "全部"}};
    for (auto it = levels.cbegin(); it != levels.cend(); ++it)
        EXPECT_EQ(logLevelName(it.key()), it.value()) << it.key();
    const QStringList names{"全局", "工程", "媒体", "预案", "节目", "节目文件", "画布",
                            "屏幕管理", "主从", "主备", "全部", "内核", "Zeta协控"};
    const QStringList filters{"全局操作", "工程操作", "媒体资源操作", "预案操作", "节目操作", "节目文件操作", "画布操作",
                              "屏幕管理操作", "主从操作", "主备操作", "文件传输操作", "内核操作", "Zeta协控"};
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(logModuleName(1 << i), names.at(i)) << i;
        EXPECT_EQ(logModuleFilterName(1 << i), filters.at(i)) << i;
    }
    EXPECT_EQ(logModuleName(3), QStringLiteral("全部"));
    EXPECT_TRUE(logModuleFilterName(8192).isEmpty());
}

TEST_F(LogTest, EveryStartWritesANewFile)
{
    {
        auto first = makeLog(fixedTime());
        first->info(1, QStringLiteral("one"));
        ASSERT_TRUE(first->flush(5000));
    }
    {
        auto second = makeLog(fixedTime().addSecs(60));
        second->info(1, QStringLiteral("two"));
        ASSERT_TRUE(second->flush(5000));
    }
    const QStringList files = logFiles(dir.path());
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(readFile(folder() + files.at(0)).contains(QStringLiteral("\tone\t")));
    EXPECT_TRUE(readFile(folder() + files.at(1)).contains(QStringLiteral("\ttwo\t")));
}

TEST_F(LogTest, ALineThatReachesTheLimitMakesTheNextLineOpenANewFile)
{
    // Prefix "2024-03-05 06:07:08:009\t信息\t全局\t" and the ending "\t\n" take 32 characters
    struct Case
    {
        int firstTextLength;
        int files;
    };
    for (const Case &c : {Case{68, 2}, Case{67, 1}}) {
        QTemporaryDir own;
        auto log = std::make_unique<ZLogMsgManage>(own.path(), SteppingClock(fixedTime()).clock(), 100);
        log->info(1, QString(c.firstTextLength, QLatin1Char('x')));
        log->info(1, QStringLiteral("next"));
        ASSERT_TRUE(log->flush(5000));
        EXPECT_EQ(logFiles(own.path()).size(), c.files) << c.firstTextLength;
        const QString first = readFile(own.path() + QLatin1Char('/') + logFiles(own.path()).first());
        EXPECT_EQ(first.count(QLatin1Char('\n')), c.files == 2 ? 1 : 2);
    }
}

TEST_F(LogTest, TheDefaultLimitIsTenMebiCharacters)
{
    auto log = makeLog();
    const int prefix = ZLogMsgManage::formatLine(ZLogMsgInfo_Stru{1, 1, QString(), fixedTime(), 0}).size();
    log->info(1, QString(int(ZLogMsgManage::kFileLimit) - prefix, QLatin1Char('y')));
    log->info(1, QStringLiteral("after"));
    ASSERT_TRUE(log->flush(10000));
    const QStringList files = logFiles(dir.path());
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(readFile(folder() + files.at(0)).size(), ZLogMsgManage::kFileLimit);
    EXPECT_TRUE(readFile(folder() + files.at(1)).contains(QStringLiteral("\tafter\t")));
}

TEST_F(LogTest, FilesOlderThanSevenDaysArePurgedAtStart)
{
    for (const char *name : {"old.log", "keep.txt"}) {
        QFile file(folder() + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileInfo created(folder() + QStringLiteral("old.log"));
    const QDateTime birth = created.birthTime().isValid() ? created.birthTime() : created.lastModified();
    {
        ZLogMsgManage sevenDays(dir.path(), [birth]() { return birth.addDays(7); });
    }
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("old.log")));
    {
        ZLogMsgManage eightDays(dir.path(), [birth]() { return birth.addDays(8); });
    }
    EXPECT_FALSE(QFileInfo::exists(folder() + QStringLiteral("old.log")));
    EXPECT_TRUE(QFileInfo::exists(folder() + QStringLiteral("keep.txt")));
}

TEST_F(LogTest, TheEntryThatTriggersATrimStillReachesTheViewer)
{
    auto log = makeLog();
    Announcements announced(log.get());
    for (int i = 0; i < 1001; ++i)
        log->info(16, QStringLiteral("entry %1").arg(i));
    ASSERT_TRUE(log->flush(10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.added.size(), 1001);
    ASSERT_EQ(announced.removed.size(), 500);
    EXPECT_EQ(announced.removed.first()->text, QStringLiteral("entry 0"));
    EXPECT_EQ(announced.removed.last()->text, QStringLiteral("entry 499"));
    const QList<ZLogMsgInfoPtr> kept = log->entries();
    ASSERT_EQ(kept.size(), 501);
    EXPECT_EQ(kept.first()->text, QStringLiteral("entry 500"));
    EXPECT_EQ(kept.last()->text, QStringLiteral("entry 1000"));
    EXPECT_EQ(kept.last()->index, 500);
    EXPECT_EQ(announced.added.last(), kept.last());
    EXPECT_EQ(readFile(log->currentFilePath()).count(QLatin1Char('\n')), 1001);
}

TEST_F(LogTest, EngineLinesBecomeEntriesOfTheEngineModule)
{
    auto log = makeLog();
    // The lines as the engine hands them to its loader (here one without an engine library)
    ZVideoPlayerLoader loader(QStringLiteral("/nonexistent/libReelbox.so"));
    const std::pair<int, const char16_t *> lines[] = {{2, u"[10:11:12:013] TID = 00000042 decoder open"},
                                                      {3, u"level three"},
                                                      {4, u"first*####*dropped"},
                                                      {1, u""},
                                                      {1, nullptr}};
    for (const auto &[level, line] : lines)
        loader.OnLogMessage(level, line);
    QCoreApplication::processEvents();
    ASSERT_TRUE(log->flush(5000));
    QCoreApplication::processEvents();
    QStringList got;
    for (const ZLogMsgInfoPtr &entry : log->entries())
        got << QStringLiteral("%1/%2/%3").arg(entry->level).arg(entry->module).arg(entry->text);
    EXPECT_EQ(got, (QStringList{QStringLiteral("2/2048/[10:11:12:013] TID = 00000042 decoder open"),
                                QStringLiteral("4/2048/first"), QStringLiteral("1/2048/"),
                                QStringLiteral("1/2048/")}));
}

TEST_F(LogTest, EntriesCanBeFilteredRemovedAndCleared)
{
    auto log = makeLog();
    Announcements announced(log.get());
    log->info(1, QStringLiteral("a"));
    log->warning(2, QStringLiteral("b"));
    log->error(2, QStringLiteral("c"));
    ASSERT_TRUE(log->flush(5000));
    const ZLogMsgFilter project = [](const ZLogMsgInfoPtr &e) { return e->module == 2; };
    EXPECT_EQ(log->entries(project).size(), 2);
    log->removeEntries([](const ZLogMsgInfoPtr &e) { return e->level == ZLogWarning; });
    QCoreApplication::processEvents();
    ASSERT_EQ(announced.removed.size(), 1);
    EXPECT_EQ(announced.removed.first()->text, QStringLiteral("b"));
    log->clearEntries();
    QCoreApplication::processEvents();
    EXPECT_TRUE(log->entries().isEmpty());
    EXPECT_EQ(announced.removed.size(), 3);
}

TEST_F(LogTest, QuitWritesTheEndLineAndTakesNoMoreEntries)
{
    auto log = makeLog();
    log->info(1, QStringLiteral("before"));
    log->onAboutToQuit();
    EXPECT_TRUE(log->isStopping());
    EXPECT_TRUE(log->writerFinished());
    EXPECT_TRUE(log->entries().isEmpty());
    log->info(1, QStringLiteral("after quit"));
    EXPECT_TRUE(log->flush(100));
    const QString text = readFile(log->currentFilePath());
    EXPECT_TRUE(text.contains(QStringLiteral("\tbefore\t")));
    EXPECT_TRUE(text.contains(QStringLiteral("\t信息\t工程\tZLogMsgManage::onAboutToQuit######^_^ END ^_^#######\t\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("after quit")));
    // The watchdog's last words still reach the file
    log->writeFinal(ZLogError, 1, QStringLiteral("blocked"), 1000);
    EXPECT_TRUE(readFile(log->currentFilePath()).endsWith(QStringLiteral("\t错误\t全局\tblocked\t\n")));
}

TEST_F(LogTest, EntriesFromManyThreadsAreAllWritten)
{
    auto log = makeLog();
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([&log, t]() {
            for (int i = 0; i < 200; ++i)
                log->info(1, QStringLiteral("t%1-%2").arg(t).arg(i));
        });
    for (std::thread &writer : writers)
        writer.join();
    ASSERT_TRUE(log->flush(10000));
    const QString text = readFile(log->currentFilePath());
    EXPECT_EQ(text.count(QLatin1Char('\n')), 800);
    for (int t = 0; t < 4; ++t)
        EXPECT_TRUE(text.contains(QStringLiteral("\tt%1-199\t").arg(t)));
}

TEST_F(LogTest, AFullQueueDropsItsOldestEntriesAndSaysHowMany)
{
    // The writer is held inside its first line (it reads the clock to name the file) while
    // entries pile up behind it
    std::mutex lock;
    std::condition_variable changed;
    bool writerHeld = false;
    bool release = false;
    const std::thread::id test = std::this_thread::get_id();
    auto clock = [&, start = fixedTime()]() {
        if (std::this_thread::get_id() != test) {
            std::unique_lock<std::mutex> guard(lock);
            writerHeld = true;
            changed.notify_all();
            changed.wait(guard, [&] { return release; });
        }
        return start;
    };
    auto log = std::make_unique<ZLogMsgManage>(dir.path(), clock, 0, 0, 4);
    log->info(1, QStringLiteral("first"));
    {
        std::unique_lock<std::mutex> guard(lock);
        ASSERT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return writerHeld; }));
    }
    for (int i = 1; i <= 10; ++i)
        log->info(1, QStringLiteral("entry %1").arg(i));
    {
        std::lock_guard<std::mutex> guard(lock);
        release = true;
    }
    changed.notify_all();
    ASSERT_TRUE(log->flush(10000));
    const QString text = readFile(log->currentFilePath());
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << text.toStdString();
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral("\tfirst\t")));
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("丢弃了 6 条"))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).contains(logLevelName(ZLogWarning)));
    for (int i = 7; i <= 10; ++i)
        EXPECT_TRUE(lines.at(i - 5).contains(QStringLiteral("\tentry %1\t").arg(i))) << i;
}

TEST_F(LogTest, TheLogFilesStayUnderTheirTotalSizeOldestRemovedFirst)
{
    // Every line opens its own file (the file limit is 100 characters): 50 files of 102 bytes
    // in a folder allowed 1000 bytes
    auto log = std::make_unique<ZLogMsgManage>(dir.path(), SteppingClock(fixedTime()).clock(), 100, 1000);
    for (int i = 0; i < 50; ++i)
        log->info(1, QStringLiteral("line %1 ").arg(i, 2, 10, QLatin1Char('0')) + QString(62, QLatin1Char('x')));
    ASSERT_TRUE(log->flush(10000));
    const QStringList files = logFiles(dir.path());
    qint64 total = 0;
    QString all;
    for (const QString &name : files) {
        total += QFileInfo(folder() + name).size();
        all += readFile(folder() + name);
    }
    EXPECT_LE(total, 1000);
    EXPECT_GE(files.size(), 8);
    EXPECT_TRUE(all.contains(QStringLiteral("line 49 "))) << "the newest lines stay";
    EXPECT_FALSE(all.contains(QStringLiteral("line 00 "))) << "the oldest files went";
    EXPECT_EQ(ZLogMsgManage::kTotalLimit, qint64(200) * 1024 * 1024);
}

namespace logstest {

class LogViewerTest : public LogTest
{
protected:
    void SetUp() override
    {
        log = makeLog();
        log->info(1, QStringLiteral("Global START"));
        log->warning(2, QStringLiteral("Project DISK low"));
        log->warning(4, QStringLiteral("media ok"));
        log->error(2, QStringLiteral("project disk failed"));
        log->error(1024, QStringLiteral("transfer broken"));
        ASSERT_TRUE(log->flush(5000));
        QCoreApplication::processEvents();
        viewer = std::make_unique<ZLogMsgDisPlayDlg>(nullptr, log.get());
        table = viewer->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        level = viewer->findChild<QComboBox *>(QStringLiteral("cmb_level"));
        module = viewer->findChild<QComboBox *>(QStringLiteral("cmb_type"));
        search = viewer->findChild<QLineEdit *>(QStringLiteral("lineEdit_search"));
        clear = viewer->findChild<QPushButton *>(QStringLiteral("btn_del"));
        ASSERT_TRUE(table && level && module && search && clear);
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (!table->isRowHidden(row))
                texts << table->item(row, 1)->text();
        }
        return texts;
    }

    std::unique_ptr<ZLogMsgManage> log;
    std::unique_ptr<ZLogMsgDisPlayDlg> viewer;
    QTableWidget *table = nullptr;
    QComboBox *level = nullptr;
    QComboBox *module = nullptr;
    QLineEdit *search = nullptr;
    QPushButton *clear = nullptr;
};

} // namespace logstest

TEST_F(LogViewerTest, LayoutAndRows)
{
    EXPECT_EQ(viewer->size(), QSize(757, 409));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("ZLogMsgDisPlayDlg"));
    EXPECT_EQ(level->count(), 4);
    EXPECT_EQ(level->itemText(2), QStringLiteral("警告"));
    ASSERT_EQ(module->count(), 14);
    EXPECT_EQ(module->itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(module->itemText(13), QStringLiteral("Zeta协控"));
    EXPECT_EQ(clear->text(), QStringLiteral("清除"));
    ASSERT_EQ(table->columnCount(), 4);
    EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QStringLiteral("所属模块"));
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    EXPECT_EQ(table->horizontalHeader()->sectionResizeMode(3), QHeaderView::Stretch);
    ASSERT_EQ(table->rowCount(), 5);
    const ZLogMsgInfoPtr first = log->entries().first();
    EXPECT_EQ(table->item(0, 0)->text(), first->time.toString(QStringLiteral("yyyy-MM-dd hh::mm:ss:zzz")));
    EXPECT_EQ(table->item(0, 1)->toolTip(), QStringLiteral("Global START"));
    EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("信息"));
    EXPECT_EQ(table->item(0, 2)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_EQ(table->item(4, 3)->text(), QStringLiteral("全部"));
    EXPECT_EQ(viewer->entryOfRow(0), first);
    EXPECT_EQ(table->rowHeight(0), 30);
}

TEST_F(LogViewerTest, FiltersByLevelModuleAndSearchTextIgnoringCase)
{
    struct Case
    {
        int level;
        int module;
        QString search;
        QStringList shown;
    };
    const Case cases[] = {
        {0, 0, QString(), {"Global START", "Project DISK low", "media ok", "project disk failed", "transfer broken"}},
        {2, 0, QStringLiteral("disk"), {"Project DISK low"}},
        {2, 0, QStringLiteral("  DISK "), {"Project DISK low"}},
        {3, 2, QString(), {"project disk failed"}},
        {0, 11, QString(), {"transfer broken"}},
        {1, 11, QString(), {}},
    };
    for (const Case &c : cases) {
        level->setCurrentIndex(c.level);
        module->setCurrentIndex(c.module);
        search->setText(c.search);
        EXPECT_EQ(shownTexts(), c.shown) << c.level << " " << c.module << " " << qPrintable(c.search);
    }
    EXPECT_EQ(viewer->moduleMask(), 1024);
    EXPECT_EQ(viewer->levelMask(), 1);
}

TEST_F(LogViewerTest, NewEntriesArriveAndFollowTheFilter)
{
    level->setCurrentIndex(3);
    log->error(1, QStringLiteral("late error"));
    log->info(1, QStringLiteral("late info"));
    ASSERT_TRUE(log->flush(5000));
    QCoreApplication::processEvents();
    ASSERT_EQ(table->rowCount(), 7);
    EXPECT_EQ(shownTexts(), (QStringList{"project disk failed", "transfer broken", "late error"}));
}

TEST_F(LogViewerTest, ClearRemovesTheEntriesOfLevelAndModuleWhateverTheSearch)
{
    level->setCurrentIndex(3);
    search->setText(QStringLiteral("no such text"));
    clear->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(table->rowCount(), 3);
    for (const ZLogMsgInfoPtr &entry : log->entries())
        EXPECT_NE(entry->level, ZLogError);
    level->setCurrentIndex(2);
    module->setCurrentIndex(3); // media
    search->clear();
    clear->click();
    QCoreApplication::processEvents();
    level->setCurrentIndex(0);
    module->setCurrentIndex(0);
    EXPECT_EQ(shownTexts(), (QStringList{"Global START", "Project DISK low"}));
    // The files keep every line
    EXPECT_EQ(readFile(log->currentFilePath()).count(QLatin1Char('\n')), 5);
}

TEST_F(LogViewerTest, TrimmingTheLogRemovesTheOldestRows)
{
    for (int i = 0; i < 996; ++i)
        log->info(1, QStringLiteral("fill %1").arg(i));
    ASSERT_TRUE(log->flush(10000));
    QCoreApplication::processEvents();
    // 1001 entries: the 500 oldest went, the one that caused it stayed
    EXPECT_EQ(table->rowCount(), 501);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("fill 495"));
    EXPECT_EQ(table->item(500, 1)->text(), QStringLiteral("fill 995"));
}
