// Damaged and hostile project files given to the real program at its start, as a person opens a
// file from the desktop: `zorvane <file>` on an X server of the test's own. Each file is refused
// with a message naming it, or opened with what is sound; the program never crashes, its main
// thread is never held (SIGTERM still ends it cleanly), and the file on disk stays as it was.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <ostream>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "programrun.h"
#include "xsession.h"
#include "zvhostilestate.h"
#include "zvtestenv.h"
#include "zvoperationlog.h"

namespace acceptance {

namespace {

const char kGuid[] = "{5C2E0000-0000-4000-8000-0000000000AB}";

// A current-format project whose media library holds the given file items (XML element text).
QByteArray hostileProject(const QByteArray &files, const QByteArray &rootAttributes = QByteArray(),
                          const QByteArray &serialization = "AAAAAA==")
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project product=\"Zorvane Vox\" project_version=\"3.9\" guid=\"";
    xml += kGuid;
    xml += "\" project_type=\"0\" " + rootAttributes + ">\n";
    xml += "    <MonitorLayout/>\n    <Programs/>\n    <Medialibs>\n        <group name=\"素材\">\n";
    xml += files;
    xml += "        </group>\n    </Medialibs>\n";
    for (const char *name : {"TmpLib", "PrePlanLib", "ProgramLib", "SubProgramLib", "ScheduledTasks", "VideoRecord", "TimeCode", "AudioPlay"})
        xml += QByteArray("    <") + name + "/>\n";
    xml += "    <Serialization data=\"" + serialization + "\"/>\n</Project>\n";
    return xml;
}

QByteArray fileItem(const QByteArray &id, const QByteArray &path, const QByteArray &numbers = "width=\"1920\" height=\"1080\" duration=\"60000\"")
{
    return "            <file resourceid=\"" + id + "\" type=\"1\" path=\"" + path + "\" " + numbers + "/>\n";
}

QByteArray pictureItem(const QByteArray &id, const QByteArray &path)
{
    return "            <file resourceid=\"" + id + "\" type=\"4\" path=\"" + path + "\"/>\n";
}

// What the program is to do with the file.
enum class Outcome { Refused, Opened };

struct HostileCase
{
    const char *name;
    Outcome outcome;
    // Writes the file at path (in folder, beside which it may make what it names)
    std::function<void(const QString &path, const QString &folder)> make;
    // A text the refusal's log line holds besides the path (empty: any refusal); of an opened
    // file, a text the log holds about what was not sound (a message then shows too)
    const char *reason = "";
    // Of an opened file: a text the log holds about what was left out (no message needed)
    const char *logged = "";
    // Of an opened file: what its automatic backup (what the program made of the file) must hold
    std::function<void(const QByteArray &backup)> kept = nullptr;
};

void PrintTo(const HostileCase &c, std::ostream *out)
{
    *out << c.name;
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// A nested chain of elements as deep as given, inside the media library.
QByteArray nested(int depth)
{
    QByteArray open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<g>";
        close += "</g>";
    }
    return open + close;
}

// The decoded "data" of the backup's "Serialization" element.
QByteArray savedState(const QByteArray &backup)
{
    const int at = backup.indexOf("<Serialization data=\"");
    if (at < 0)
        return QByteArray("no Serialization element");
    const int start = at + int(qstrlen("<Serialization data=\""));
    return QByteArray::fromBase64(backup.mid(start, backup.indexOf('"', start) - start));
}

const QByteArray kClipId = "{A0000000-0000-4000-8000-000000000001}";
const QByteArray kWordsId = "{A0000000-0000-4000-8000-0000000000A7}";
const QString kWordsText = QStringLiteral("炸弹之后的字幕");

// A project whose saved state is hostile beside a clip (and an art text), which must stay.
void writeStateProject(const QString &path, const QByteArray &state, bool withWords = false)
{
    QByteArray files = fileItem(kClipId, "/media/a.mp4");
    if (withWords)
        files += "            <file resourceid=\"" + kWordsId + "\" type=\"134217728\" name=\"words\"/>\n";
    writeBytes(path, hostileProject(files, QByteArray(), state.toBase64()));
}

void keepsTheClip(const QByteArray &backup)
{
    EXPECT_TRUE(backup.contains(kClipId)) << "the clip is gone from the project";
}

// 16000 x 16000 pixels: about 6 MB as a file, 1 GB decoded
QByteArray pictureBomb()
{
    return zvtest::zeroPng(16000, 16000);
}

const char kStateLeftOut[] = "工程中素材的保存状态无法读取";

const HostileCase kCases[] = {
    {"Truncated", Outcome::Refused,
     [](const QString &path, const QString &) {
         const QByteArray whole = hostileProject(fileItem("{A0000000-0000-4000-8000-000000000001}", "/media/a.mp4"));
         writeBytes(path, whole.left(whole.size() / 2));
     }},
    {"Binary", Outcome::Refused,
     [](const QString &path, const QString &) {
         QByteArray bytes(8192, '\0');
         QRandomGenerator random(58);
         for (char &byte : bytes)
             byte = char(random.bounded(256));
         writeBytes(path, bytes);
     }},
    {"Empty", Outcome::Refused, [](const QString &path, const QString &) { writeBytes(path, QByteArray()); }},
    // Larger than a project may be: refused before it is read (the rest of it is a hole)
    {"Huge", Outcome::Refused,
     [](const QString &path, const QString &) {
         writeBytes(path, hostileProject(QByteArray()));
         ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), 200ll * 1024 * 1024), 0);
     },
     "more than the 64 MB"},
    {"DeeplyNested", Outcome::Refused,
     [](const QString &path, const QString &) { writeBytes(path, hostileProject(nested(100000))); }},
    {"WrongRoot", Outcome::Refused,
     [](const QString &path, const QString &) {
         QByteArray xml = hostileProject(QByteArray());
         xml.replace("<Project ", "<Template ").replace("</Project>", "</Template>");
         writeBytes(path, xml);
     },
     "工程文件数据异常"},
    {"FutureVersion", Outcome::Refused,
     [](const QString &path, const QString &) {
         writeBytes(path, hostileProject(QByteArray()).replace("project_version=\"3.9\"", "project_version=\"9.1\""));
     },
     "工程文件版本过新"},
    {"BadUtf8", Outcome::Refused,
     [](const QString &path, const QString &) {
         writeBytes(path, hostileProject(fileItem("{A0000000-0000-4000-8000-000000000001}", "/media/\xC3\x28\xFF.mp4")));
     }},
    // A billion laughs: ten entities of ten of the one before
    {"EntityExpansion", Outcome::Refused,
     [](const QString &path, const QString &) {
         QByteArray doctype = "<!DOCTYPE Project [\n<!ENTITY e0 \"laugh\">\n";
         for (int i = 1; i < 10; ++i) {
             doctype += "<!ENTITY e" + QByteArray::number(i) + " \"";
             for (int j = 0; j < 10; ++j)
                 doctype += "&e" + QByteArray::number(i - 1) + ';';
             doctype += "\">\n";
         }
         doctype += "]>\n";
         QByteArray xml = hostileProject(fileItem("{A0000000-0000-4000-8000-000000000001}", "&e9;"));
         xml.insert(xml.indexOf("<Project"), doctype);
         writeBytes(path, xml);
     }},
    {"ExternalEntity", Outcome::Refused,
     [](const QString &path, const QString &) {
         QByteArray xml = hostileProject(fileItem("{A0000000-0000-4000-8000-000000000001}", "&secret;"));
         xml.insert(xml.indexOf("<Project"), "<!DOCTYPE Project [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n");
         writeBytes(path, xml);
     }},
    // Opening a FIFO waits for a writer: it must not be opened at all
    {"Fifo", Outcome::Refused,
     [](const QString &path, const QString &) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
     "no regular file"},
    {"Device", Outcome::Refused, [](const QString &path, const QString &) { ASSERT_TRUE(QFile::link("/dev/zero", path)); },
     "no regular file"},
    {"AbsurdNumbers", Outcome::Opened,
     [](const QString &path, const QString &) {
         writeBytes(path, hostileProject(fileItem("{A0000000-0000-4000-8000-000000000001}", "/media/a.mp4",
                                                  "width=\"-2147483648\" height=\"99999999999999999999\" duration=\"1e309\" "
                                                  "inPoint=\"-1\" outPoint=\"9223372036854775807\" volume=\"-5\""),
                                         "volume=\"99999999999\" mute=\"maybe\" black=\"2\""));
     }},
    // An output and a screen with damaged warp, blend and shape streams, turns and places that are
    // no numbers, bindings out of range (their sizes stay sane: see docs/project-files.md)
    {"DamagedScreens", Outcome::Opened,
     [](const QString &path, const QString &) {
         const QByteArray layout =
             "<MonitorLayout><Zorvane><Monitors>"
             "<monitor guid=\"{B0000000-0000-4000-8000-000000000001}\" name=\"out\" width=\"1920\" height=\"1080\" "
             "angle=\"nan\" transform=\"2147483647\" iBindPort=\"-2147483648\" omni=\"99\" darkCompensate=\"-9\" "
             "position=\"x,y;1e309\" originalrect=\"a,b,c\" deformation=\"@@\" merge=\"%%\"/>"
             "</Monitors><Screens>"
             "<screen guid=\"{B0000000-0000-4000-8000-000000000002}\" name=\"led\" width=\"640\" height=\"360\" "
             "splicing=\"0x0\" spcialShaped=\"////\" position=\"1,2,3\" deformation=\"AAAA\" merge=\"=\"/>"
             "</Screens></Zorvane><PushStreams/></MonitorLayout>";
         writeBytes(path, hostileProject(QByteArray()).replace("<MonitorLayout/>", layout));
     }},
    // Outputs and a screen of absurd size (the window and picture of one such output once asked
    // the X server for 17 GB); a sound output beside them stays as it is
    {"AbsurdOutputSizes", Outcome::Opened,
     [](const QString &path, const QString &) {
         const QByteArray layout =
             "<MonitorLayout><Zorvane><Monitors>"
             "<monitor guid=\"{B0000000-0000-4000-8000-000000000011}\" name=\"huge\" width=\"1e30\" height=\"1e30\" "
             "position=\"0,0,2147483647,0,0,2147483647,2147483647,2147483647\" originalrect=\"0,0,2147483647,2147483647\"/>"
             "<monitor guid=\"{B0000000-0000-4000-8000-000000000012}\" name=\"wide\" width=\"2147483647\" height=\"-1080\" "
             "position=\"-1e38,0,1e38,0,-1e38,1080,1e38,1080\"/>"
             "<monitor guid=\"{B0000000-0000-4000-8000-000000000013}\" name=\"nan\" width=\"nan\" height=\"inf\" "
             "position=\"nan,0,inf,0,0,-inf,1920,1080\"/>"
             "<monitor guid=\"{B0000000-0000-4000-8000-000000000014}\" name=\"sound\" width=\"1920\" height=\"1080\" "
             "position=\"0,0,1920,0,0,1080,1920,1080\"/>"
             "</Monitors><Screens>"
             "<screen guid=\"{B0000000-0000-4000-8000-000000000015}\" name=\"led\" width=\"2147483647\" height=\"2147483647\" "
             "position=\"0,0,4294967296,0,0,4294967296,4294967296,4294967296\"/>"
             "</Screens></Zorvane><PushStreams/></MonitorLayout>";
         writeBytes(path, hostileProject(QByteArray()).replace("<MonitorLayout/>", layout));
     },
     "超出范围"},
    {"DuplicateGuids", Outcome::Opened,
     [](const QString &path, const QString &) {
         const QByteArray id = "{A0000000-0000-4000-8000-000000000001}";
         writeBytes(path, hostileProject(fileItem(id, "/media/a.mp4") + fileItem(id, "/media/b.mp4") + fileItem(id, "/media/a.mp4")));
     }},
    {"BadBase64", Outcome::Opened,
     [](const QString &path, const QString &) {
         writeBytes(path, hostileProject(fileItem("{A0000000-0000-4000-8000-000000000001}", "/media/a.mp4"), QByteArray(),
                                         "@@not base64 at all!!"));
     }},
    // Saved item state claiming two thousand million entries, in a list, in a map and at the top
    {"StateListBomb", Outcome::Opened,
     [](const QString &path, const QString &) { writeStateProject(path, zvtest::containerBomb(QStringLiteral("a"), 9)); },
     "", kStateLeftOut, keepsTheClip},
    {"StateMapBomb", Outcome::Opened,
     [](const QString &path, const QString &) { writeStateProject(path, zvtest::containerBomb(QStringLiteral("a"), 8)); },
     "", kStateLeftOut, keepsTheClip},
    {"StateTopMapBomb", Outcome::Opened,
     [](const QString &path, const QString &) {
         writeStateProject(path, QByteArray::fromHex("7fffffff") + zvtest::streamText(QStringLiteral("a")));
     },
     "", kStateLeftOut, keepsTheClip},
    // A picture value of 1 GB in the saved state
    {"StatePictureBomb", Outcome::Opened,
     [](const QString &path, const QString &) {
         writeStateProject(path, zvtest::pictureValue(QStringLiteral("a"), pictureBomb()));
     },
     "", kStateLeftOut, keepsTheClip},
    // An art text whose saved look holds a texture of 1 GB: the look is kept without it
    {"ArtTextTextureBomb", Outcome::Opened,
     [](const QString &path, const QString &) {
         writeStateProject(path,
                           zvtest::bytesValue(QString::fromLatin1(kWordsId), zvtest::artTextLook(kWordsText, pictureBomb())),
                           true);
     },
     "", "纹理图片过大",
     [](const QByteArray &backup) {
         keepsTheClip(backup);
         const QByteArray state = savedState(backup);
         EXPECT_TRUE(state.contains(zvtest::streamText(QString::fromLatin1(kWordsId)))) << "the art text's state is gone";
         EXPECT_TRUE(state.contains(zvtest::streamText(kWordsText))) << "the art text's words are gone";
         EXPECT_FALSE(state.contains("IHDR")) << "the texture beyond the limit was kept";
     }},
    // Media paths that name a FIFO, a device and files outside the project's folder
    {"MediaPathsToPipesDevicesAndOutside", Outcome::Opened,
     [](const QString &path, const QString &folder) {
         const QByteArray fifo = QFile::encodeName(folder + QStringLiteral("/pipe.mp4"));
         ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
         writeBytes(path, hostileProject(fileItem("{A0000000-0000-4000-8000-000000000001}", fifo)
                                             + fileItem("{A0000000-0000-4000-8000-000000000002}", "/dev/zero")
                                             + fileItem("{A0000000-0000-4000-8000-000000000003}", "/dev/urandom")
                                             + fileItem("{A0000000-0000-4000-8000-000000000004}", "../../../../../etc/passwd")
                                             + pictureItem("{A0000000-0000-4000-8000-000000000005}", fifo)
                                             + pictureItem("{A0000000-0000-4000-8000-000000000006}", "/dev/zero"),
                                         QByteArray()).replace("project_type=\"0\"", "project_type=\"1\""));
     }},
};

QByteArray fileChecksum(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QByteArray("not a file");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

using zvtest::operationLogText;

// The most the program may hold resident: a sanitized build on an X server of its own held 720 to
// 840 MB with these files; one decoded picture bomb adds 1 GB on top
constexpr qint64 kPeakLimitKb = 1300 * 1024;

QString fileText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class HostileProject : public ::testing::TestWithParam<HostileCase>
{
};

TEST_P(HostileProject, IsRefusedOrOpenedSoundlyAndStaysUnchanged)
{
    const HostileCase &c = GetParam();
    const QString root = zvtest::privateRoot();
    XSession x;
    QString error;
    ASSERT_TRUE(x.start({QStringLiteral("1920x1080x24")}, root + QStringLiteral("/xvfb.log"), &error)) << qPrintable(error);
    const QString home = root + QStringLiteral("/home");
    const QString work = home + QStringLiteral("/Documents/show");
    ASSERT_TRUE(QDir().mkpath(work));
    {
        QDir().mkpath(home + QStringLiteral("/.config/Zorvane Vox"));
        QFile ini(home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[General]\nAutoLoadProject=false\n");
    }
    const QString path = work + QStringLiteral("/hostile.Vox");
    c.make(path, work);
    if (::testing::Test::HasFatalFailure())
        return;
    const QByteArray before = fileChecksum(path);
    const QString output = root + QStringLiteral("/zorvane.out");

    // A message: a window of its own above the main window
    const auto message = [&] {
        const unsigned long main = x.findWindow(QStringLiteral("Zorvane Vox")).id;
        for (const TopWindow &window : x.topWindows()) {
            if (main != 0 && window.id != main && window.geometry.width() < 1000 && window.geometry.height() < 600)
                return true;
        }
        return false;
    };

    // The cases share the home: only what this run logged counts (the last case's "工程已打开"
    // once let a case go on before its own file was open)
    const int logStart = operationLogText(home).size();
    const auto runLog = [&] { return operationLogText(home).mid(logStart); };
    ProgramRun program(home, x.displayName());
    ASSERT_TRUE(program.start({path}, output)) << "bin/zorvane did not start";
    // The main window comes up whatever the file holds
    EXPECT_TRUE(XSession::waitFor(120000, [&] { return x.findWindow(QStringLiteral("Zorvane Vox")).id != 0 || !program.running(); }));
    if (c.outcome == Outcome::Refused) {
        // The operation log names the file and why; the operator sees the refusal
        const auto refusal = [&] {
            for (const QString &line : runLog().split(QLatin1Char('\n'))) {
                if (line.contains(path) && (line.contains(QStringLiteral("无法读取")) || line.contains(QStringLiteral("无法加载")))
                    && line.contains(QString::fromUtf8(c.reason)))
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(XSession::waitFor(120000, [&] { return refusal() || !program.running(); }))
            << "no refusal naming the file in the log\n" << qPrintable(runLog());
        EXPECT_TRUE(XSession::waitFor(30000, [&] { return message() || !program.running(); })) << "no message shown";
        EXPECT_FALSE(runLog().contains(QStringLiteral("工程已打开")));
    } else {
        EXPECT_TRUE(XSession::waitFor(120000, [&] {
            return runLog().contains(QStringLiteral("工程已打开：") + path) || !program.running();
        })) << "not opened\n" << qPrintable(runLog());
        // What was not sound is named in the log and told to the operator
        if (*c.reason) {
            EXPECT_TRUE(XSession::waitFor(30000, [&] {
                return runLog().contains(QString::fromUtf8(c.reason)) || !program.running();
            })) << qPrintable(runLog());
            EXPECT_TRUE(XSession::waitFor(30000, [&] { return message() || !program.running(); })) << "no message shown";
        }
        if (*c.logged) {
            EXPECT_TRUE(XSession::waitFor(30000, [&] {
                return runLog().contains(QString::fromUtf8(c.logged)) || !program.running();
            })) << qPrintable(runLog());
        }
        // The library's probes of what it names have ended or are waiting on nothing
        XSession::pause(2000);
    }
    // Whatever the file claims, the program stays well below the memory a decoded bomb takes
    const qint64 peak = program.peakResidentKb();
    RecordProperty("peak_resident_kb", std::to_string(peak));
    EXPECT_LT(peak, kPeakLimitKb) << "the program held " << peak << " kB at most";
    ASSERT_TRUE(program.running()) << "the program ended by itself (exit " << program.exitCode() << ")\n"
                                   << qPrintable(fileText(output));
    EXPECT_NE(x.findWindow(QStringLiteral("Zorvane Vox")).id, 0u) << "no main window";

    // SIGTERM ends it through the normal close, with no question left to answer
    program.stop();
    // The main thread took the signal and was never held: no exit watchdog
    EXPECT_TRUE(runLog().contains(QStringLiteral("收到结束信号"))) << qPrintable(runLog());
    EXPECT_NE(program.exitCode(), 124) << "the exit watchdog ended the program\n" << qPrintable(fileText(output));
    EXPECT_FALSE(runLog().contains(QStringLiteral("Process blocked"))) << qPrintable(runLog());
    // The release steps ran to their end (a shown output window once refused its close, the main
    // window then stayed shown and crashed when it was deleted after the application object)
    EXPECT_EQ(program.exitCode(), 0) << qPrintable(fileText(output));
    EXPECT_TRUE(runLog().contains(QStringLiteral("END ^_^"))) << qPrintable(runLog());
    EXPECT_FALSE(fileText(output).contains(QStringLiteral("ERROR: AddressSanitizer"))) << qPrintable(fileText(output));
    EXPECT_EQ(fileChecksum(path), before) << "the file on disk changed";
    if (c.outcome == Outcome::Opened) {
        // What the program made of the file differs from it: kept by the automatic backup
        // (in the data folder of its GUID, or beside the file of an exported project)
        const QString name = QStringLiteral("/backup/D62BB40E-5887-444D-82BE-87D3CD4381A4.Vox");
        const QString kept = home + QStringLiteral("/.local/share/Zorvane Vox/Project/") + QLatin1String(kGuid) + name;
        EXPECT_TRUE(QFileInfo(kept).isFile() || QFileInfo(work + name).isFile())
            << qPrintable(kept) << "\n" << qPrintable(runLog());
        if (c.kept) {
            QFile backup(QFileInfo(kept).isFile() ? kept : work + name);
            ASSERT_TRUE(backup.open(QIODevice::ReadOnly)) << qPrintable(backup.fileName());
            c.kept(backup.readAll());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileProject, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase> &info) { return std::string(info.param.name); });

} // namespace acceptance
