// The self-test's random run with every box ticked at 1 ms on a real open project, for a fixed
// number of ticks from a fixed seed (or, with ZV_SOAK_MINUTES set, for that many minutes): no
// sanitizer report, no box that waits for an answer, the log bounded, the project saved whole and
// the operator's older project still on disk. Each run prints its ticks, the operations it ran by
// kind, the boxes it met and its memory.
#include <QDialog>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <malloc.h>

#include "engine/core/ireelboxtesthooks.h"
#include "selftestfixture.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator figures (its header is not shipped with every compiler)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" void __sanitizer_print_memory_profile(size_t top_percent, size_t max_contexts);
extern "C" void __sanitizer_purge_allocator();
extern "C" void __asan_print_accumulated_stats();
#endif

namespace {

using namespace zvselftest;

// A field of /proc/self/status: in KiB ("VmRSS", "VmHWM") or a count ("Threads").
qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The program's own live heap in KiB: what the allocator (the sanitizer's, or the C library's)
// hands out and is not freed, its quarantine, caches and free lists left out.
qint64 liveHeapKb()
{
#if defined(__SANITIZE_ADDRESS__)
    return qint64(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 info = mallinfo2();
    return qint64((info.uordblks + info.hblkhd) / 1024);
#endif
}

// The resident memory by where it lies, in KiB, from /proc/self/smaps: the sanitizer's shadow (its
// x86-64 ranges, one byte for each eight of memory ever touched, kept after the memory goes), the
// sanitizer allocator's own space (the heap's pages, used or kept free), code made at run time
// (anonymous executable pages: the software rasteriser's compiled shaders), and the rest of the
// anonymous memory (thread stacks, other mappings).
struct Resident {
    qint64 shadow = 0, allocator = 0, code = 0, otherAnon = 0;
};

Resident residentParts()
{
    Resident parts;
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return parts;
    qint64 *into = nullptr;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const int space = line.indexOf(' ');
        const int dash = line.indexOf('-');
        if (dash > 0 && space > dash && line.indexOf(':') > space) {
            bool ok = false;
            const quint64 start = line.left(dash).toULongLong(&ok, 16);
            const QList<QByteArray> fields = line.simplified().split(' ');
            const bool anonymous = fields.value(4) == "0" && (fields.size() < 6 || fields.value(5).startsWith('['));
            into = nullptr;
            if (!ok)
                continue;
#if defined(__SANITIZE_ADDRESS__) && defined(__x86_64__)
            if (start >= 0x7fff8000ull && start < 0x10007fff8000ull)
                into = &parts.shadow;
            else if (start >= 0x600000000000ull && start < 0x640000000000ull)
                into = &parts.allocator;
            else
#endif
            if (anonymous)
                into = fields.value(1).contains('x') ? &parts.code : &parts.otherAnon;
        } else if (into && line.startsWith("Rss:")) {
            *into += line.mid(4).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return parts;
}

// The allocator lets go of its quarantine of freed memory (the sanitizer's) and gives its free
// pages back: the resident size then is what the program holds, not the high marks it kept.
void purgeAllocator()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

// With ZV_SOAK_HEAP_PROFILE set, the live heap by allocation stack (the largest 90 %, 30 stacks)
// on standard error: two of them taken minutes apart show what grows.
void printHeapProfile(const char *when)
{
    if (!qEnvironmentVariableIsSet("ZV_SOAK_HEAP_PROFILE"))
        return;
    std::fprintf(stderr, "soak heap profile %s\n", when);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_print_memory_profile(90, 30);
#endif
    std::fflush(stderr);
}

// The engine's test hooks, null when the engine is not loaded.
IReelboxTestHooks *engineHooks()
{
    static IReelboxTestHooks *hooks = [] {
        void *library = dlopen("libReelbox.so", RTLD_NOW | RTLD_NOLOAD);
        auto get = library ? reinterpret_cast<IReelboxTestHooks *(*)()>(dlsym(library, "ReelboxTestHooks")) : nullptr;
        return get ? get() : nullptr;
    }();
    return hooks;
}

// The engine's live objects and the sizes of its render thread's lists, as of its last frame.
QString engineFigures()
{
    IReelboxTestHooks *hooks = engineHooks();
    if (!hooks)
        return QStringLiteral("engine not loaded");
    QString text = QStringLiteral("engine objects %1").arg(hooks->LiveObjectCount());
    for (const char *list : {"media", "programs", "targets", "outputs", "effects", "directItems", "windowBackups",
                             "renderTextures", "renderChains"}) {
        int64_t size = -1;
        if (hooks->EngineValue(list, &size))
            text += QStringLiteral(", %1 %2").arg(QLatin1String(list)).arg(size);
    }
    return text;
}

// Every QObject alive: the application's tree and each top-level widget's.
int liveObjects()
{
    int count = 1 + qApp->findChildren<QObject *>().size();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (!top->parent())
            count += 1 + top->findChildren<QObject *>().size();
    return count;
}

class SelfTestSoak : public SelfTestOperations
{
protected:
    // The run: every box, 1 ms, the seed's draws; ends after the ticks (or the minutes asked for).
    void soak(uint32_t seed, qint64 ticks)
    {
        makeFiles(2, 2);
        makeFiles(1, 0, QStringLiteral("sub"));
        ZFileIniManager::setValue(QStringLiteral("ProjectPath"), folder.filePath(QStringLiteral("made")));
        QDir().mkpath(folder.filePath(QStringLiteral("made")));
        ASSERT_NE(placeClip(), nullptr);
        // The operator's project, saved before the run and in the recent list
        const QString older = ZProjectManager::instance()->projectPath();
        ASSERT_TRUE(ZProjectManager::instance()->saveProject());
        ASSERT_TRUE(QFileInfo::exists(older)) << older.toStdString();
        QVector<st_RecentProjectStru> recent;
        ZProjectRecorder::instance()->projects(recent);
        ASSERT_TRUE(std::any_of(recent.cbegin(), recent.cend(), [&](const st_RecentProjectStru &entry) {
            return QDir::cleanPath(entry.path) == QDir::cleanPath(older);
        }));

        // Every box that comes up during the run is listed and closed: none may come
        QStringList boxes;
        QSet<QWidget *> shownBefore;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible())
                shownBefore.insert(top);
        auto *watch = new QTimer(dialog);
        QObject::connect(watch, &QTimer::timeout, [&] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                // Boxes wait for an answer: modal ones (output windows are dialogs too, not modal)
                auto *box = qobject_cast<QDialog *>(top);
                if (!box || !box->isVisible() || shownBefore.contains(top) || top == dialog->window()
                    || (!box->isModal() && box->windowModality() == Qt::NonModal))
                    continue;
                QString text = box->metaObject()->className() + QStringLiteral(" \"") + box->windowTitle() + QLatin1Char('"');
                if (auto *message = qobject_cast<QMessageBox *>(box))
                    text += QStringLiteral(": ") + message->text();
                boxes << text;
                box->reject();
            }
        });
        watch->start(20);

        const int minutes = qEnvironmentVariableIntValue("ZV_SOAK_MINUTES");
        // Ticks of the run so far: the dialog counts from 0 at each start
        qint64 ticksBefore = 0;
        const auto ticks_ = [&] { return ticksBefore + dialog->ticks(); };
        // A long run measures like for like, every five minutes and at the end: the run paused,
        // the project closed, all it held let go and the sanitizer's quarantine and free pages
        // given back, so what stays is what the program keeps. The first sample is at one
        // minute, once the one-time loads (libraries, fonts, shaders, caches) are done.
        struct IdleSample { int minute; qint64 rss, shadow, heap; };
        QVector<IdleSample> idle;
        const auto pausedSample = [&](int minute, bool resume) {
            dialog->findChild<QPushButton *>(QStringLiteral("btnStop"))->click();
            EXPECT_TRUE(zvtest::runQueuedCommands(30000)) << "commands left at the pause of minute " << minute;
            ZProjectManager::instance()->closeWithoutAsking();
            EXPECT_TRUE(zvtest::runQueuedCommands(30000));
            // The engine lets go of a closed project's objects on its render thread
            IReelboxTestHooks *hooks = engineHooks();
            zvtest::waitUntil(
                [&] {
                    int64_t targets = 0, chains = 0;
                    return !hooks
                           || (hooks->LiveObjectCount() <= 2 && hooks->EngineValue("targets", &targets) && targets == 0
                               && hooks->EngineValue("renderChains", &chains) && chains == 0);
                },
                20000);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            purgeAllocator();
            const Resident parts = residentParts();
            idle << IdleSample{minute, statusKb("VmRSS"), parts.shadow, liveHeapKb()};
            QVector<st_RecentProjectStru> recentNow;
            ZProjectRecorder::instance()->projects(recentNow);
            std::printf("soak idle at %d min: %lld KiB (shadow %lld; anonymous %lld: allocator %lld, run-time code %lld, "
                        "other %lld; files %lld, shared %lld), heap %lld KiB, "
                        "%lld threads, %d objects, %d top-levels, %d GUIDs, %d recent projects; %s\n",
                        minute, idle.last().rss, parts.shadow, statusKb("RssAnon"), parts.allocator, parts.code, parts.otherAnon, statusKb("RssFile"),
                        statusKb("RssShmem"), idle.last().heap, statusKb("Threads"), liveObjects(), int(QApplication::topLevelWidgets().size()),
                        ZSafeObjectRegistry::instance()->count(), int(recentNow.size()), qPrintable(engineFigures()));
            std::fflush(stdout);
            printHeapProfile(qPrintable(QStringLiteral("idle at %1 min").arg(minute)));
#if defined(__SANITIZE_ADDRESS__)
            // The sanitizer's own bookkeeping (its stack depot, internal allocator) on standard error
            std::fprintf(stderr, "soak sanitizer stats idle at %d min\n", minute);
            __asan_print_accumulated_stats();
            std::fflush(stderr);
#endif
            if (resume) {
                ticksBefore += dialog->ticks();
                dialog->findChild<QPushButton *>(QStringLiteral("btnStart"))->click();
            }
        };
        ZSelfTestRandom::setSeed(seed);
        ZSelfTestRandom::setTickSource([t = seed]() mutable { return t += 13u; });
        dialog->findChild<QToolButton *>(QStringLiteral("btnSelectAlll"))->setChecked(true);
        dialog->findChild<QSpinBox *>(QStringLiteral("timeSet"))->setValue(1);
        const qint64 rssBefore = statusKb("VmRSS");
        std::printf("soak before the run: %lld KiB, heap %lld KiB, %d objects, %d GUIDs; %s\n", rssBefore, liveHeapKb(),
                    liveObjects(), ZSafeObjectRegistry::instance()->count(), qPrintable(engineFigures()));
        QElapsedTimer clock;
        clock.start();
        QVector<qint64> rssByMinute, heapByMinute;
        dialog->findChild<QPushButton *>(QStringLiteral("btnStart"))->click();
        ASSERT_TRUE(dialog->isRunning());
        // A failed open during the run asks nothing
        EXPECT_FALSE(ZProjectManager::instance()->openProject(folder.filePath(QStringLiteral("gone.Vox"))));
        // The run goes on: each wait sees more ticks, or the run stalled. Ticks are dropped while
        // the program works in a wait or a command of its own, which on a busy machine can take a
        // while: only the time the loop here turns freely without a tick counts as a stall
        bool ran = true;
        for (qint64 seen = 0;;) {
            if (minutes > 0 ? clock.elapsed() >= qint64(minutes) * 60000 : ticks_() >= ticks)
                break;
            const int minute = int(clock.elapsed() / 60000);
            if (minutes > 1 && minute < minutes && (idle.isEmpty() ? minute >= 1 : minute >= idle.last().minute + 5)) {
                pausedSample(minute, true);
                seen = ticks_();
            }
            qint64 freeMs = 0;
            QElapsedTimer turn;
            turn.start();
            const bool ticked = zvtest::waitUntil(
                [&] {
                    if (ticks_() > seen)
                        return true;
                    const qint64 since = turn.restart();
                    if (since < 1000)
                        freeMs += since;
                    return freeMs >= 30000;
                },
                270000);
            if (!ticked || ticks_() <= seen) {
                ran = false;
                break;
            }
            seen = ticks_();
            if (clock.elapsed() >= (rssByMinute.size() + 1) * qint64(15000)) {
                rssByMinute << statusKb("VmRSS");
                heapByMinute << liveHeapKb();
                ZMonitorManager *monitors = MonitorManagerGetter();
                std::printf("soak at %d s: %lld ticks, %lld KiB, heap %lld KiB, %d objects, %d top-levels, %d GUIDs, %d outputs, %d screens, %d items, %d pre-plans, %d programs, %d program files; %s\n",
                            int(rssByMinute.size()) * 15, ticks_(), rssByMinute.last(), heapByMinute.last(), liveObjects(),
                            int(QApplication::topLevelWidgets().size()), ZSafeObjectRegistry::instance()->count(), monitors->monitorCount(),
                            monitors->screenCount(), int(ZMediaManager::instance()->itemsOfTypes(-1).size()),
                            int(ZMediaManager::instance()->itemsOfTypes(0x20000).size()),
                            int(ZProgramManager::instance()->programs().size()), ZProgramManager::instance()->totalFileCount(),
                            qPrintable(engineFigures()));
                std::fflush(stdout);
                if (qEnvironmentVariableIsSet("ZV_SOAK_HEAP_PROFILE")) {
                    QMap<QString, int> kinds;
                    for (QWidget *top : QApplication::topLevelWidgets())
                        ++kinds[QString::fromLatin1(top->metaObject()->className()) + (top->isVisible() ? QString() : QStringLiteral("(hidden)"))
                                + (top->parent() ? QStringLiteral("<") + QLatin1String(top->parent()->metaObject()->className()) : QString())];
                    QStringList each;
                    for (auto k = kinds.cbegin(); k != kinds.cend(); ++k)
                        each << k.key() + QLatin1Char('=') + QString::number(k.value());
                    std::fprintf(stderr, "soak top-levels: %s\n", qPrintable(each.join(QLatin1Char(' '))));
                }
                if (rssByMinute.size() % 8 == 0)
                    printHeapProfile(qPrintable(QStringLiteral("at %1 s").arg(rssByMinute.size() * 15)));
            }
        }
        printHeapProfile("at the end");
        const qint64 seconds = clock.elapsed() / 1000;
        dialog->findChild<QPushButton *>(QStringLiteral("btnStop"))->click();
        watch->stop();
        EXPECT_TRUE(ran) << "stalled after " << ticks_() << " ticks";
        EXPECT_TRUE(zvtest::runQueuedCommands(30000));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(config->getConfigBool(QStringLiteral("RT_AutoTesting")));
        const int lines = dialog->findChild<QTextBrowser *>(QStringLiteral("outText"))->document()->blockCount();
        EXPECT_LE(lines, 501);

        // The figures
        QStringList runs;
        for (int i = 0; i < dialog->operationCount(); ++i)
            runs << dialog->operationBox(i)->objectName().mid(8) + QLatin1Char('=') + QString::number(dialog->operationRuns(i));
        std::printf("soak seed %u: %lld ticks in %lld s\noperations: %s\nboxes met: %d\n"
                    "memory (KiB): before %lld, every 15 s %s, end %lld, peak %lld\n",
                    seed, ticks_(), seconds, qPrintable(runs.join(QLatin1Char(' '))), int(boxes.size()), rssBefore,
                    qPrintable([&] {
                        QStringList each;
                        for (qint64 kb : rssByMinute)
                            each << QString::number(kb);
                        return each.join(QLatin1Char(','));
                    }()),
                    statusKb("VmRSS"), statusKb("VmHWM"));
        // The samples swing with the outputs and screens the run holds: medians of a window each.
        // The start window begins after the first minute, once the sanitizer's quarantine of freed
        // memory (256 MB) has filled; the end window is the last two minutes.
        if (rssByMinute.size() >= 20) {
            auto median = [](const QVector<qint64> &samples, int from, int count) {
                QVector<qint64> window = samples.mid(from, count);
                std::sort(window.begin(), window.end());
                return window.value(window.size() / 2);
            };
            const int last = int(rssByMinute.size()) - 8;
            std::printf("memory medians (KiB): minutes 2-3 %lld (heap %lld), last two minutes %lld (heap %lld)\n",
                        median(rssByMinute, 4, 8), median(heapByMinute, 4, 8), median(rssByMinute, last, 8),
                        median(heapByMinute, last, 8));
        }
        std::fflush(stdout);

        // The project the run ended on saves and opens again (or, closed, a new one opens)
        ZProjectManager *projects = ZProjectManager::instance();
        if (!projects->isProjectOpen())
            projects->newProject(folder.filePath(QStringLiteral("after.Vox")), QStringLiteral("空白工程"));
        ASSERT_TRUE(zvtest::waitUntil([&] { return projects->isProjectOpen(); }, 10000));
        // An unchanged project is not written again; one never written is written as it stands
        const bool saved = projects->saveProject();
        const QString path = projects->projectPath();
        EXPECT_TRUE(saved || !projects->hasUnsavedChanges());
        if (!QFileInfo::exists(path)) {
            ASSERT_TRUE(projects->saveProjectAs(path)) << path.toStdString();
        }
        // A long run's last memory sample closes the project, like for like with its first
        if (!idle.isEmpty())
            pausedSample(int(seconds / 60), false);
        else
            projects->closeWithoutAsking();
        EXPECT_TRUE(projects->openProject(path)) << path.toStdString();
        EXPECT_TRUE(projects->isProjectOpen());
        EXPECT_TRUE(QFileInfo::exists(older)) << "the operator's project survives";

        // The long run's memory, from its first sample to its last
        if (idle.isEmpty())
            return;
        const IdleSample &first = idle.first(), &end = idle.last();
        const auto growth = [](qint64 from, qint64 to) { return from > 0 ? 100.0 * double(to - from) / double(from) : 0.0; };
        QStringList each;
        for (const IdleSample &sample : idle)
            each << QStringLiteral("%1 min %2 (shadow %3, heap %4)").arg(sample.minute).arg(sample.rss).arg(sample.shadow).arg(sample.heap);
        std::printf("memory idle (KiB): %s; growth from minute %d to the end: resident %+.1f %%, resident outside "
                    "the shadow %+.1f %%, heap %+.1f %%\n",
                    qPrintable(each.join(QStringLiteral(", "))), first.minute, growth(first.rss, end.rss),
                    growth(first.rss - first.shadow, end.rss - end.shadow), growth(first.heap, end.heap));
        std::fflush(stdout);
    }
};

// Each seed its own run: about two minutes each on two busy cores under the sanitizers
constexpr qint64 kSoakTicks = 600;

TEST_F(SelfTestSoak, EveryBoxAtOneMillisecondFromSeed1)
{
    soak(1u, kSoakTicks);
}

TEST_F(SelfTestSoak, EveryBoxAtOneMillisecondFromSeed2)
{
    soak(20261229u, kSoakTicks);
}

TEST_F(SelfTestSoak, EveryBoxAtOneMillisecondFromSeed3)
{
    soak(0xC0FFEEu, kSoakTicks);
}

} // namespace

