// The transcoding assistant's road in the real program: with a project open, 帮助 → "Zorvane助手"
// starts Sidekick beside zorvane and its 910 × 560 window opens; the library's assistant button
// brings the same window, no second one. A 3-s clip made by ffmpeg, its path typed into
// "选择视频文件", gives a queued row; "开始" runs it through its progress to "转换成功", and
// Documents/Assistant_output holds an MP4 that ffprobe reads as h264 1920 × 1080. Closing the
// window ends the program.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "acceptanceroad.h"

namespace acceptance {

namespace {

const char *const kSidekickTitle = "Sidekicker";

// The 1920 × 1080 clip of the road, 3 s of moving test pictures with a tone
bool makeFullHdClip(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                  QStringLiteral("-nostdin"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("testsrc2=s=1920x1080:r=30:d=3"), QStringLiteral("-f"),
                  QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=3"),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-pix_fmt"),
                  QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-shortest"),
                  path});
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// "codec,width,height" of the first video stream as ffprobe reads it
QString probeVideo(const QString &path)
{
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"), QStringLiteral("v:0"),
                   QStringLiteral("-show_entries"), QStringLiteral("stream=codec_name,width,height"),
                   QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    if (!ffprobe.waitForFinished(60000) || ffprobe.exitCode() != 0)
        return QStringLiteral("(ffprobe failed: %1)").arg(QString::fromUtf8(ffprobe.readAllStandardError()).trimmed());
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

// A colour within a few steps of another
bool near(QRgb c, int r, int g, int b, int tolerance = 3)
{
    return qAbs(qRed(c) - r) <= tolerance && qAbs(qGreen(c) - g) <= tolerance && qAbs(qBlue(c) - b) <= tolerance;
}

// The row's state texts: a label's full-coverage pixels are its style's colour exactly
bool isQueuedText(QRgb c) { return near(c, 0xc1, 0xd1, 0xf2, 1); }
bool isSuccessText(QRgb c) { return near(c, 0xb9, 0xc9, 0xe9, 1); }
bool isFailureText(QRgb c) { return near(c, 0xaf, 0x50, 0x83, 1); }
// The progress bar's frame and chunk
bool isProgressTeal(QRgb c) { return near(c, 0x32, 0xb6, 0xc0, 4); }

} // namespace

class SidekickRoad : public AcceptanceRoad
{
protected:
    void SetUp() override
    {
        AcceptanceRoad::SetUp();
        // Sidekick runs detached from zorvane: the road takes the programs it starts as its own
        // children once their starter has gone, so it sees each one end, however short it runs
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    void TearDown() override
    {
        // Whatever the road left running goes with it
        for (qint64 pid : sidekickProcesses())
            ::kill(pid_t(pid), SIGKILL);
        AcceptanceRoad::TearDown();
        endedSidekicks();
        ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    }

    // The Sidekick processes of this road: bin/Sidekick running with the road's home
    QList<qint64> sidekickProcesses() const
    {
        QList<qint64> pids;
        const QByteArray home = "HOME=" + m_home.toLocal8Bit();
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            if (QFileInfo(exe).fileName() != QLatin1String("Sidekick"))
                continue;
            QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
            if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(home))
                pids << pid;
        }
        return pids;
    }

    // The exit codes of the Sidekick processes of this road that have ended since the last
    // call: each is taken from the process table as it ends (its parent gone, it is the road's)
    QList<int> endedSidekicks() const
    {
        QList<int> codes;
        const QByteArray self = QByteArray::number(qint64(::getpid()));
        for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile status(QStringLiteral("/proc/%1/status").arg(pid));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            QByteArray name;
            QByteArray state;
            QByteArray parent;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("Name:"))
                    name = line.mid(5).trimmed();
                else if (line.startsWith("State:"))
                    state = line.mid(6).trimmed().left(1);
                else if (line.startsWith("PPid:"))
                    parent = line.mid(5).trimmed();
            }
            if (name != "Sidekick" || state != "Z" || parent != self)
                continue;
            int code = 0;
            if (::waitpid(pid_t(pid), &code, WNOHANG) == pid_t(pid))
                codes << (WIFEXITED(code) ? WEXITSTATUS(code) : -1);
        }
        return codes;
    }

    TopWindow sidekickWindow() const { return m_x.findWindow(QLatin1String(kSidekickTitle), 0); }

    // The help button of the title bar: the fourth from the right (help, minimise, maximise,
    // close, 40 px each, 6 px apart)
    QPoint helpButton() const
    {
        const QRect main = mainWindow().geometry;
        return main.topLeft() + QPoint(main.width() - 3 * 46 - 20, 22);
    }

    // Opens "Zorvane助手" from 帮助; the assistant's window once it shows (id 0 when none did)
    TopWindow openAssistantFromHelp(const QString &step)
    {
        int shown = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            focusMain();
            const QList<TopWindow> before = m_x.topWindows();
            m_x.click(0, helpButton());
            const TopWindow menu = waitNewWindow(before, 5000);
            if (!menu.id)
                continue;
            const QList<QPair<int, int>> rows = steadyMenuRows(menu);
            shown = rows.size();
            if (rows.isEmpty()) {
                m_x.key(QStringLiteral("Escape"));
                XSession::waitFor(5000, [&] { return !isShown(menu); });
                continue;
            }
            // "Zorvane助手" is the menu's first entry
            clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.first().first + rows.first().second) / 2));
            XSession::waitFor(5000, [&] { return !isShown(menu); });
            TopWindow window;
            XSession::waitFor(60000, [&] { return (window = sidekickWindow()).id != 0; });
            if (window.id && waitPainted(window, 30000))
                return window;
            check(step, false, QStringLiteral("no painted \"%1\" window within 60 s of \"Zorvane助手\"").arg(kSidekickTitle));
            return TopWindow();
        }
        check(step, false, QStringLiteral("帮助 opened no menu with entries (%1 shown)").arg(shown));
        return TopWindow();
    }

    // The library panel's assistant button, at the right end of the panel's bottom row
    QPoint libraryAssistantButton() const
    {
        const QRect main = mainWindow().geometry;
        return main.topLeft() + QPoint(int(main.width() * m_assistantX), int(main.height() * m_assistantY));
    }

    // The task area of the window: the first row below the column header (window coordinates)
    QRect firstRowState(const TopWindow &window) const
    {
        // Border 3, title 40, tool bar about 60, column header 30: the first 62-px row below,
        // the state column right of the source's 440 px and left of the row's buttons
        return QRect(window.geometry.x() + 3 + 440, window.geometry.y() + 120, window.geometry.width() - 3 - 440 - 120, 80);
    }

    double m_assistantX = 0.243;
    double m_assistantY = 0.955;
};

TEST_F(SidekickRoad, TheAssistantFromTheMainWindowTranscodesAQueuedClipToAnMp4)
{
    NEEDS(prepare(QStringLiteral("sidekick"), {QStringLiteral("1920x1080x24")}));
    const QString clip = m_home + QStringLiteral("/Documents/fullhd.mp4");
    NEEDS(check(QStringLiteral("clip"), makeFullHdClip(clip), QStringLiteral("ffmpeg made no 1920 × 1080 clip")));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("assistant"), false));

    TopWindow window;
    {
        const QString step = QStringLiteral("help-assistant");
        window = openAssistantFromHelp(step);
        NEEDS(window.id != 0);
        NEEDS(check(step, window.geometry.size() == QSize(910, 560),
                    QStringLiteral("the assistant's window is %1, not 910 × 560").arg(describe(window.geometry))));
        NEEDS(check(step, sidekickProcesses().size() == 1,
                    QStringLiteral("%1 Sidekick processes run, not one").arg(sidekickProcesses().size())));
        stepDone(step);
    }
    {
        // The library's button starts a second Sidekick, which hands over to the first and ends
        const QString step = QStringLiteral("library-assistant");
        // The assistant's window may stand over the library's button (no window manager places
        // it): the person brings the main window forward first, as a click on it would
        const QRect button(libraryAssistantButton(), QSize(1, 1));
        if (!coveredBy(button).isEmpty())
            m_x.raise(mainWindow());
        focusMain();
        NEEDS(check(step, coveredBy(button).isEmpty(),
                    QStringLiteral("the library's assistant button at %1 cannot be seen%2")
                        .arg(describe(button), coveredBy(button))));
        const QList<TopWindow> before = m_x.topWindows();
        endedSidekicks();
        m_x.click(0, libraryAssistantButton());
        // The second process asks the first to show its window and ends at once (code 1): on an
        // optimised build before any look at the running processes could see it
        QList<int> ended;
        XSession::waitFor(30000, [&] { return !(ended += endedSidekicks()).isEmpty(); });
        QStringList codes;
        for (int code : ended)
            codes << QString::number(code);
        check(step, ended == QList<int>{1},
              ended.isEmpty() ? QStringLiteral("the library's assistant button started no second Sidekick")
                              : QStringLiteral("the second Sidekick ended with [%1], not 1 (handed over)")
                                    .arg(codes.join(QStringLiteral(", "))));
        const bool oneLeft = XSession::waitFor(30000, [&] { return sidekickProcesses().size() == 1; });
        const TopWindow opened = waitNewWindow(before, 1000);
        check(step, oneLeft,
              QStringLiteral("after the library's assistant button %1 Sidekick processes run, not one").arg(sidekickProcesses().size()));
        check(step, opened.id == 0 || opened.name != QLatin1String(kSidekickTitle),
              QStringLiteral("the library's assistant button opened a second window \"%1\"").arg(opened.name));
        window = sidekickWindow();
        NEEDS(check(step, window.id != 0 && isShown(window), QStringLiteral("the assistant's window is gone")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("add-file");
        m_x.raise(window);
        m_x.focus(window);
        waitPainted(window, 10000);
        // "添加文件", the tool bar's first button
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(window, QPoint(3 + 35 + 37, 3 + 40 + 24));
        TopWindow dialog;
        XSession::waitFor(20000, [&] {
            dialog = waitNewWindow(before, 100);
            return dialog.id != 0 && dialog.geometry.width() > 300;
        });
        NEEDS(check(step, dialog.id != 0, QStringLiteral("\"添加文件\" opened no file dialog")));
        NEEDS(enterPath(step, dialog, clip));
        const bool queued = XSession::waitFor(30000, [&] {
            return findColour(m_x.grab(0, firstRowState(window)), isQueuedText).count > 10;
        });
        NEEDS(check(step, queued, QStringLiteral("no row shows \"排队中\" after the clip's path")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("transcode");
        // "开始", at the tool bar's right end
        clickIn(window, QPoint(window.geometry.width() - 3 - 30 - 21, 3 + 40 + 24));
        bool progress = false;
        bool ended = false;
        XSession::waitFor(240000, [&] {
            const QImage state = m_x.grab(0, firstRowState(window));
            progress = progress || findColour(state, isProgressTeal).count > 20;
            ended = findColour(state, isSuccessText).count > 10 || findColour(state, isFailureText).count > 10;
            return ended;
        });
        const QImage state = m_x.grab(0, firstRowState(window));
        NEEDS(check(step, ended, QStringLiteral("the row shows no result 240 s after \"开始\"")));
        check(step, progress, QStringLiteral("the row never showed its progress bar"));
        NEEDS(check(step, findColour(state, isSuccessText).count > 10, QStringLiteral("the row shows \"转换失败\"")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("output");
        const QDir output(m_home + QStringLiteral("/Documents/Assistant_output"));
        const QStringList files = output.entryList({QStringLiteral("*.mp4")}, QDir::Files);
        NEEDS(check(step, files == QStringList{QStringLiteral("fullhd.mp4")},
                    QStringLiteral("Documents/Assistant_output holds [%1]").arg(files.join(QStringLiteral(", ")))));
        const QString probed = probeVideo(output.filePath(files.first()));
        check(step, probed == QStringLiteral("h264,1920,1080"),
              QStringLiteral("ffprobe reads the output as \"%1\"").arg(probed));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("close");
        // The title bar's close button, at its right end; nothing is left to ask about
        clickIn(window, QPoint(window.geometry.width() - 3 - 9 - 12, 3 + 20));
        check(step, XSession::waitFor(30000, [&] { return !isShown(window) && sidekickProcesses().isEmpty(); }),
              QStringLiteral("Sidekick still runs (%1 processes) 30 s after its close button").arg(sidekickProcesses().size()));
        check(step, mainWindow().id != 0, QStringLiteral("zorvane's window went with the assistant"));
        stepDone(step);
    }
}

} // namespace acceptance
