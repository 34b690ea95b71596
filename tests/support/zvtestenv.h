#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace zvtest {
// Gives this test process its own XDG folders so no test touches the user's settings or another
// test's files, and picks the Qt platform: offscreen, or an Xvfb server of its own when
// ZV_OWN_DISPLAY is set (ZV_DISPLAY_FILE names a shared one instead).
void preparePrivateEnvironment();
// Starts an Xvfb server with one screen per entry ("1920x1080x24"), its output into the log file;
// returns its display (":N"), empty on failure, and its process in *pid. The server ends with this
// process at the latest.
QByteArray startXServer(const QStringList &screens, const QString &logPath, qint64 *pid);
// Ends a server that startXServer started, and waits for it.
void stopXServer(qint64 pid);
// Root of this process's private folders.
QString privateRoot();
// Path of a program in the build's binary folder.
QString binaryPath(const QString &name);
// "NAME=value" pairs for a child process that crashes on purpose: the sanitizers' own signal
// handling off (added to options already set), so that the program's crash handler runs.
QStringList sanitizerSignalsOff();
// Runs the event loop until the condition holds; false when it did not within the time.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs);
// Runs the ffmpeg program ("-y", quiet, no input from the terminal) with the arguments, whose last is
// the file to make; true when it was made. A file made from ffmpeg's own sources alone (no argument
// names an existing file) is made once in a test run (ZV_TEST_TMP, as the test command sets it)
// and copied after: a start of the ffmpeg program costs a fifth of a second of CPU in loading its
// libraries. What ffmpeg printed goes to *output when given.
bool runFfmpeg(const QStringList &arguments, QString *output = nullptr, int timeoutMs = 120000);
// A 320 x 180 clip of one colour (an ffmpeg colour name) and the seconds' length, made by the
// ffmpeg program in the folder; its path, empty when it could not be made.
QString makeColourClip(const QString &folder, const QString &name, const QString &colour, int seconds);
// A sine tone of the frequency and length (the container and codec follow the name's suffix: mp3,
// wav, mp4 ...), made by the ffmpeg program in the folder; its path, empty when it failed.
QString makeToneClip(const QString &folder, const QString &name, double seconds, int frequency = 440);
// Sets the first track header's matrix of the MP4 at the path to a quarter turn clockwise (0 1 /
// -1 0 in 16.16), as phones write it; empty when done, else what failed.
QString turnMp4QuarterClockwise(const QString &path);
// Raw 16-bit sound samples written to a file (SDL's disk driver, a recorder of the sound server):
// those from the byte offset on, the largest magnitude among them, and the file's size in bytes.
QVector<qint16> samplesFrom(const QString &file, qint64 offset);
int peak(const QVector<qint16> &samples);
qint64 fileSize(const QString &file);

// True when this process runs the current test and no other (CTest runs the suites named in
// EACH so). Tests that release the process's singletons skip otherwise: the tests after them in
// a run of the whole program would find every singleton gone.
bool runsAloneInProcess();

// A second role of a test program: started with ZV_TEST_CHILD=<name> in its environment, the
// program runs `run` instead of its tests and exits with its result. Declare one at file scope.
struct ChildRole
{
    ChildRole(const char *name, int (*run)());
};
// Runs the role named by ZV_TEST_CHILD; false when none is asked for (the tests then run).
bool runAskedChildRole(int *status);
} // namespace zvtest
