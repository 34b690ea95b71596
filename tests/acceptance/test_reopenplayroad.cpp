// The operator's reopen road for a file's play settings: a clip red for its first 20 seconds and
// blue after them is on the project's screen; the project saved with a cut of the clip's blue part
// and a count of three, as an earlier save stored them, and opened again at the program's start.
// The output plays the cut: blue from the first picture it shows, never the red of the clip's start.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>

#include "acceptanceroad.h"

namespace acceptance {

namespace reopenplayroad {

// The clip's start and its cut, in ms
constexpr int kRedMs = 20000;
constexpr int kCutEndMs = 29000;

// A clip of 30 s, red for kRedMs and blue after it, a key picture each second
bool makeCutClip(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-nostdin"),
                  QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                  QStringLiteral("color=c=red:s=320x180:r=25:d=%1[a];color=c=blue:s=320x180:r=25:d=10[b];"
                                 "[a][b]concat=n=2:v=1:a=0")
                      .arg(kRedMs / 1000),
                  QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("ultrafast"),
                  QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                  QStringLiteral("-f"), QStringLiteral("mp4"), path});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

// The saved project with the play settings set on every program file of the resource, as the
// program writes them: an empty text, or what went wrong. Written to a temporary name and renamed.
QString setPlaySettings(const QString &path, const QString &resourceId, const QMap<QString, QString> &settings)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("no project file at ") + path;
    QString text = QString::fromUtf8(in.readAll());
    in.close();
    const QRegularExpression element(QStringLiteral("<[A-Za-z_]+\\s[^>]*resourceid=\"%1\"[^>]*>")
                                         .arg(QRegularExpression::escape(resourceId)));
    int changed = 0;
    int from = 0;
    for (QRegularExpressionMatch m = element.match(text, from); m.hasMatch(); m = element.match(text, from)) {
        QString tag = m.captured(0);
        from = m.capturedEnd(0);
        // Library entries hold no play settings
        if (!tag.contains(QLatin1String(" starttime=\"")))
            continue;
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it) {
            const QRegularExpression attribute(QStringLiteral("(\\s%1=\")[^\"]*(\")").arg(it.key()));
            if (!attribute.match(tag).hasMatch())
                return QStringLiteral("the saved file item has no %1: %2").arg(it.key(), tag);
            tag.replace(attribute, QStringLiteral("\\1%1\\2").arg(it.value()));
        }
        text.replace(m.capturedStart(0), m.capturedLength(0), tag);
        from = m.capturedStart(0) + tag.size();
        ++changed;
    }
    if (changed == 0)
        return QStringLiteral("the saved project holds no program file of %1").arg(resourceId);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        return QStringLiteral("the project file could not be written anew");
    return QString();
}

class ReopenPlayRoad : public AcceptanceRoad
{
protected:
    QString outputSays() const
    {
        const OutputLook look = lookAtOutput(1, QRectF(0.1, 0.1, 0.8, 0.8));
        return look.grabbed() ? QStringLiteral("%1% red, %2% blue").arg(look.share(isRed)).arg(look.share(isBlue)) : look.missing;
    }
    // The colour the output's middle shows most of, once one covers most of it: "red", "blue", or
    // empty when neither did in time
    QString firstOutputColour(int timeoutMs) const
    {
        QString colour;
        XSession::waitFor(timeoutMs, [&] {
            const OutputLook look = lookAtOutput(1, QRectF(0.1, 0.1, 0.8, 0.8));
            if (!look.grabbed())
                return false;
            if (look.share(isRed) > 70)
                colour = QStringLiteral("red");
            else if (look.share(isBlue) > 70)
                colour = QStringLiteral("blue");
            return !colour.isEmpty();
        });
        return colour;
    }
};

TEST_F(ReopenPlayRoad, AReopenedClipPlaysItsSavedCutRange)
{
    NEEDS(prepare(QStringLiteral("reopen-play"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    const QString clip = m_home + QStringLiteral("/Documents/cut.mp4");
    NEEDS(check(QStringLiteral("clip"), makeCutClip(clip), QStringLiteral("ffmpeg made no red-then-blue clip")));
    const QString projectPath = m_home + QStringLiteral("/Documents/cut-show.Vox");
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("cut-show"), true));

    // The clip on the project's screen: the output plays it from its start, red
    {
        const QString step = QStringLiteral("clip-on-output");
        NEEDS(addClipThroughLibrary(step, clip));
        QRect tile;
        XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isRed)).isNull(); });
        NEEDS(check(step, !tile.isNull(), QStringLiteral("the library shows no tile of cut.mp4")));
        const QRect screen = settledCanvasScreen();
        NEEDS(check(step, !screen.isNull(), QStringLiteral("the canvas shows no screen to drop the clip on")));
        m_x.drag(0, tile.center(), screen.center());
        NEEDS(check(step, firstOutputColour(30000) == QLatin1String("red"),
                    QStringLiteral("the output window shows %1").arg(outputSays())));
        stepDone(step);
    }

    // Saved, quit, and the saved file given the cut and count an earlier save stored
    {
        const QString step = QStringLiteral("saved-with-cut");
        QString id;
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("cut.mp4"), &id));
        NEEDS(!id.isEmpty());
        NEEDS(quitProgram(step));
        const QString error = setPlaySettings(projectPath, id,
                                              {{QStringLiteral("enableTimeCut"), QStringLiteral("true")},
                                               {QStringLiteral("starttime"), QString::number(kRedMs)},
                                               {QStringLiteral("endtime"), QString::number(kCutEndMs)},
                                               {QStringLiteral("playMode"), QStringLiteral("2")},
                                               {QStringLiteral("playCount"), QStringLiteral("3")}});
        NEEDS(check(step, error.isEmpty(), error));
        stepDone(step);
    }

    // Opened again at the start: the output's first picture is the cut's blue
    {
        const QString step = QStringLiteral("reopened");
        NEEDS(startProgram(step, {projectPath}));
        const QString first = firstOutputColour(60000);
        NEEDS(check(step, first == QLatin1String("blue"),
                    QStringLiteral("the reopened output showed %1 first (now %2)")
                        .arg(first.isEmpty() ? QStringLiteral("neither red nor blue") : first, outputSays())));
        stepDone(step);
    }
}

} // namespace reopenplayroad

} // namespace acceptance
