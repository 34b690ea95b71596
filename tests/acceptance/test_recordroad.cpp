// The recording and packing road in the real program, by real input: in a new project the blue clip
// is placed on the canvas; "窗口" > "合成" shows the make-video panel, whose form takes a name, a
// folder, a size, "所选对象" (the selected clip's part of the canvas) as the region and 2 s; its
// button runs the "合成" dialog until "打开存储路径" shows, and ffprobe reads a 2-s MP4 of that size
// whose middle frame is mostly blue (the region, not the whole output, is recorded).
// "设置" > "直播推流-rtmp" keeps a "file://" address out (the dialog stays open, nothing is
// written); "文件" > "工程打包" packs the project into its own folder, with the clip copied as
// media/{UUID}blue.mp4; the program started on the packed project shows the blue clip again from
// the copy.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPolygonF>
#include <QProcess>
#include <QRegularExpression>

#include "acceptanceroad.h"

namespace acceptance {

namespace recordroad {

// "窗口": the place of "合成" among its text rows
const int kMakeVideoRow = 12;
// "文件": 新建工程, 打开工程, 最近打开, 保存模板, 保存工程, 另存为, 工程打包
const int kPackRow = 6;
// "设置": 直播推流-rtmp
const int kPushRow = 11;

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return QByteArray();
    return process.readAllStandardOutput();
}

// ffprobe's "key=value" of the first video stream and the container
QString probeValue(const QString &file, const QString &key)
{
    const QString lines = QString::fromUtf8(
        run(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-select_streams"),
                                        QStringLiteral("v:0"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=codec_name,width,height:format=duration"),
                                        QStringLiteral("-of"), QStringLiteral("default=nw=1"), file}));
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        if (line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1).trimmed();
    }
    return QString();
}

// The frame at that second, as ffmpeg decodes it
QImage frameAt(const QString &file, double seconds, const QString &picture)
{
    run(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-ss"),
                                   QString::number(seconds), QStringLiteral("-i"), file, QStringLiteral("-frames:v"),
                                   QStringLiteral("1"), picture});
    return QImage(picture);
}

// Share of the picture's pixels that are the clip's blue, in per cent
int blueShare(const QImage &picture)
{
    if (picture.isNull())
        return 0;
    const ColourArea blue = findColour(picture, isBlue);
    return int(blue.count * 100 / (qint64(picture.width()) * picture.height()));
}

QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

class RecordRoad : public AcceptanceRoad
{
protected:
    // The make-video panel's content below its title bar: the play page's right quarter below the output
    QRect panelArea() const { return mainArea(0.753, 0.473, 0.997, 0.961); }

    // The title bar's "文件" menu and its entry at that text row; false (with a failure) when none opened
    bool chooseFileMenuEntry(const QString &step, int row)
    {
        const QRect bar = mainArea(0.2, 0.008, 0.47, 0.038);
        const QList<QPair<int, int>> titles = textPieces(m_x.grab(0, bar), 12);
        if (!check(step, titles.size() == 6, QStringLiteral("the menu bar shows %1 titles, not 6").arg(titles.size())))
            return false;
        const QPoint title(bar.left() + (titles.first().first + titles.first().second) / 2, bar.center().y());
        return chooseMenuEntry(step, title, QStringLiteral("文件"), row);
    }

    // Clicks a field, selects what it holds and types the text over it
    void typeInto(const QPoint &field, const QString &text)
    {
        m_x.click(0, field);
        XSession::pause(150);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(text);
    }
};

TEST_F(RecordRoad, ThePlacedClipRecordedToMp4PackedAndReopened)
{
    NEEDS(prepare(QStringLiteral("record"), {QStringLiteral("1920x1080x24")}));
    const QString documents = m_home + QStringLiteral("/Documents");
    const QString projectPath = documents + QStringLiteral("/record-show.Vox");
    const QString recordings = documents + QStringLiteral("/recordings");
    const QString packs = documents + QStringLiteral("/packs");
    QDir().mkpath(recordings);
    QDir().mkpath(packs);
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("record-show"), false));

    // The clip's part of the output, in the canvas's own pixels, as the saved project places it
    // (what a failure names)
    QString region;
    QString clipId;
    {
        const QString step = QStringLiteral("clip-placed");
        QRect picture;
        NEEDS(placeBlueClip(step, &picture));
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("blue.mp4"), &clipId));
        const SavedProject saved = readProject(projectPath);
        const int index = saved.liveFiles.indexOf(clipId);
        NEEDS(check(step, index >= 0, QStringLiteral("the saved real-stage program does not hold the clip")));
        const QStringList corners = saved.livePositions.value(index).split(QLatin1Char(','));
        NEEDS(check(step, corners.size() == 8, QStringLiteral("the clip's saved position is \"%1\"").arg(saved.livePositions.value(index))));
        QPolygonF outline;
        for (int i = 0; i < 4; ++i)
            outline << QPointF(corners.at(2 * i).toDouble(), corners.at(2 * i + 1).toDouble());
        const QRect placed = outline.boundingRect().toRect();
        NEEDS(check(step, placed.width() > 40 && placed.height() > 20, QStringLiteral("the clip is placed as %1").arg(describe(placed))));
        region = QStringLiteral("%1,%2,%3,%4").arg(placed.x()).arg(placed.y()).arg(placed.width()).arg(placed.height());
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("panel-shown");
        const QImage before = m_x.grab(0, panelArea());
        NEEDS(chooseWindowMenuEntry(step, kMakeVideoRow));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return m_x.grab(0, panelArea()) != before; }),
                    QStringLiteral("\"窗口\" > \"合成\" changed nothing where the panel opens")));
        // The panel holds still (the canvas beside it plays the clip)
        QImage last;
        NEEDS(check(step, XSession::waitFor(10000, [&] {
                        const QImage now = m_x.grab(0, panelArea());
                        const bool still = now == last;
                        last = now;
                        XSession::pause(150);
                        return still;
                    }),
                    QStringLiteral("the make-video panel never held still")));
        stepDone(step);
    }

    const QString video = recordings + QStringLiteral("/blueclip.mp4");
    {
        const QString step = QStringLiteral("recorded");
        // The form, field by field from the name: name, folder, size, region choice, length
        const QRect panel = panelArea();
        typeInto(QPoint(panel.x() + panel.width() * 2 / 3, panel.y() + 22), QStringLiteral("blueclip"));
        m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(recordings);
        m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("320*180"));
        // "所选对象": the clip selected on the canvas gives the region (the field of a typed
        // region is left out)
        m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("2"));
        stepDone(QStringLiteral("form-filled"));
        const QList<TopWindow> before = m_x.topWindows();
        // The button "合成" is the form's last row: from the panel's bottom up, the first place
        // that is not the panel's ground is its lower edge (Space is the canvas's play key)
        const QImage form = m_x.grab(0, panel);
        const int column = form.width() * 2 / 3;
        const QRgb ground = form.pixel(column, form.height() - 2);
        int edge = form.height() - 2;
        while (edge > 0 && form.pixel(column, edge) == ground)
            --edge;
        NEEDS(check(step, edge > 40, QStringLiteral("the panel shows no button below its form")));
        m_x.click(0, QPoint(panel.x() + column, panel.y() + edge - 10));
        const TopWindow dialog = waitNewWindow(before, 10000);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("the panel's \"合成\" opened no dialog")));
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the \"合成\" dialog never held still")));
        // Done: the file is complete, and the dialog shows its tick and "打开存储路径" left of
        // Cancel (the blue button)
        QString seconds;
        const bool done = XSession::waitFor(60000, [&] {
            seconds = probeValue(video, QStringLiteral("duration"));
            XSession::pause(200);
            return seconds.toDouble() > 1.5;
        });
        NEEDS(check(step, done, QStringLiteral("no complete recording at %1 (ffprobe: \"%2\")").arg(video, seconds)));
        int tick = 0;
        int okButton = 0;
        const bool changed = XSession::waitFor(10000, [&] {
            const QImage shown = m_x.grab(0, dialog.geometry);
            tick = findColour(shown, [](QRgb c) { return qGreen(c) > 150 && qRed(c) < 100 && qBlue(c) < 150; }).count;
            const QImage buttons = shown.copy(0, shown.height() * 2 / 3, shown.width(), shown.height() / 3);
            const ColourArea cancel = findColour(buttons, [](QRgb c) { return qBlue(c) > 200 && qRed(c) < 100; });
            okButton = cancel.count > 100
                ? findColour(buttons.copy(0, 0, cancel.bounds.left(), buttons.height()), [](QRgb c) {
                      return qAbs(qRed(c) - qBlue(c)) < 8 && qGray(c) > 60 && qGray(c) < 110;
                  }).count
                : 0;
            return tick > 200 && okButton > 400;
        });
        check(step, changed, QStringLiteral("the finished dialog shows %1 pixels of its tick and %2 of a button left of Cancel")
                                 .arg(tick)
                                 .arg(okButton));
        stepDone(step);
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Escape"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the \"合成\" dialog stayed open after Escape")));
        NEEDS(check(step, QFileInfo::exists(video), QStringLiteral("closing the finished dialog removed the recording")));
    }

    {
        const QString step = QStringLiteral("recording-probed");
        check(step, probeValue(video, QStringLiteral("codec_name")) == QLatin1String("h264"),
              QStringLiteral("the recording's codec is \"%1\"").arg(probeValue(video, QStringLiteral("codec_name"))));
        const QString size = probeValue(video, QStringLiteral("width")) + QLatin1Char('x') + probeValue(video, QStringLiteral("height"));
        check(step, size == QLatin1String("320x180"), QStringLiteral("the recording is %1, not 320x180").arg(size));
        const double seconds = probeValue(video, QStringLiteral("duration")).toDouble();
        check(step, seconds > 1.5 && seconds < 2.6, QStringLiteral("the recording lasts %1 s, not 2").arg(seconds));
        const QImage middle = frameAt(video, 1.0, m_home + QStringLiteral("/middle.png"));
        const int share = blueShare(middle);
        NEEDS(check(step, share > 60,
                    QStringLiteral("the middle frame (%1x%2) is %3% blue: not the clip's region of %4")
                        .arg(middle.width())
                        .arg(middle.height())
                        .arg(share)
                        .arg(region)));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("push-refused");
        const TopWindow dialog = openSettingsEntry(step, kPushRow, QStringLiteral("直播推流-rtmp"));
        NEEDS(dialog.id != 0);
        QList<QRect> fields;
        XSession::waitFor(10000, [&] { return !(fields = textFields(m_x.grab(0, dialog.geometry), 80)).isEmpty(); });
        NEEDS(check(step, !fields.isEmpty(), QStringLiteral("the push dialog shows no address field")));
        typeInto(fields.first().center() + dialog.geometry.topLeft(), QStringLiteral("file:///tmp/x"));
        QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Return"));
        const TopWindow warning = waitNewWindow(before, 10000);
        NEEDS(check(step, warning.id != 0, QStringLiteral("Ok with \"file:///tmp/x\" showed no warning")));
        waitPainted(warning, 10000);
        stepDone(QStringLiteral("push-warning"));
        m_x.focus(warning);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(warning); }),
                    QStringLiteral("the warning stayed open after Enter")));
        NEEDS(check(step, isShown(dialog), QStringLiteral("the push dialog closed on a refused address")));
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Escape"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the push dialog stayed open after Escape")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("saved");
        NEEDS(saveWithItem(step, projectPath, QStringLiteral("blue.mp4"), &clipId));
        const QString saved = textOf(projectPath);
        check(step, !saved.contains(QLatin1String("/tmp/x")), QStringLiteral("the refused push address was saved"));
        check(step, !textOf(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini")).contains(QLatin1String("/tmp/x")),
              QStringLiteral("the refused push address was stored in the settings"));
        stepDone(step);
    }

    const QString packed = packs + QStringLiteral("/packed");
    QString packedProject;
    {
        const QString step = QStringLiteral("packed");
        const QList<TopWindow> before = m_x.topWindows();
        NEEDS(chooseFileMenuEntry(step, kPackRow));
        const TopWindow dialog = waitNewWindow(before, 10000);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("\"文件\" > \"工程打包\" opened no dialog")));
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the pack dialog never held still")));
        QList<QRect> fields;
        XSession::waitFor(10000, [&] { return (fields = textFields(m_x.grab(0, dialog.geometry), 85)).size() >= 2; });
        NEEDS(check(step, fields.size() >= 2, QStringLiteral("the pack dialog shows %1 text fields, 2 expected").arg(fields.size())));
        typeInto(fields.at(0).center() + dialog.geometry.topLeft(), QStringLiteral("packed"));
        typeInto(fields.at(1).center() + dialog.geometry.topLeft(), packs);
        stepDone(QStringLiteral("pack-form"));
        m_x.key(QStringLiteral("Return"));
        // "打包完成!": the copy is whole, the dialog waits for its last Ok
        QStringList media;
        const bool copied = XSession::waitFor(30000, [&] {
            media = QDir(packed + QStringLiteral("/media")).entryList(QDir::Files);
            return media.size() == 1 && QFileInfo(packed + QStringLiteral("/media/") + media.first()).size()
                == QFileInfo(clipPath(QStringLiteral("blue"))).size();
        });
        NEEDS(check(step, copied, QStringLiteral("the pack's media folder holds %1").arg(media.join(QStringLiteral(", ")))));
        static const QRegularExpression copyName(
            QStringLiteral("^\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}blue\\.mp4$"));
        check(step, copyName.match(media.first()).hasMatch(), QStringLiteral("the copy is named %1").arg(media.first()));
        // "打包完成!" under the full progress bar, the bar's blue across the dialog
        int bar = 0;
        const bool full = XSession::waitFor(10000, [&] {
            const QImage shown = m_x.grab(0, dialog.geometry);
            const ColourArea blue = findColour(shown.copy(0, 0, shown.width(), shown.height() / 2), [](QRgb c) {
                return qBlue(c) > 180 && qRed(c) < 110;
            });
            bar = blue.bounds.width();
            return bar > shown.width() * 8 / 10;
        });
        check(step, full, QStringLiteral("the finished pack's progress bar is %1 px of %2").arg(bar).arg(dialog.geometry.width()));
        NEEDS(check(step, waitPainted(dialog, 10000), QStringLiteral("the finished pack dialog never held still")));
        stepDone(QStringLiteral("pack-done"));
        m_x.focus(dialog);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the pack dialog stayed open after its last Ok")));
        XSession::waitFor(10000, [&] {
            const QStringList projects = QDir(packed).entryList({QStringLiteral("*.Vox")}, QDir::Files);
            packedProject = projects.isEmpty() ? QString() : packed + QLatin1Char('/') + projects.first();
            return !packedProject.isEmpty() && readProject(packedProject).read;
        });
        NEEDS(check(step, !packedProject.isEmpty(), QStringLiteral("the pack holds no project file")));
        // The packed project is the same show, its clip taken from the copy
        const SavedProject original = readProject(projectPath);
        const SavedProject copy = readProject(packedProject);
        NEEDS(check(step, copy.read, copy.error));
        check(step, copy.libraryFiles == original.libraryFiles,
              QStringLiteral("the packed library differs: %1 files, %2 saved").arg(copy.libraryFiles.size()).arg(original.libraryFiles.size()));
        check(step, copy.liveFiles == original.liveFiles, QStringLiteral("the packed real-stage program differs"));
        check(step, textOf(packedProject).contains(QStringLiteral("media/") + media.first()),
              QStringLiteral("the packed project does not point at media/%1").arg(media.first()));
        stepDone(step);
        NEEDS(quitProgram(step));
    }

    {
        const QString step = QStringLiteral("packed-reopened");
        // The original clip goes: what shows comes from the pack
        QFile::remove(clipPath(QStringLiteral("blue")));
        NEEDS(startProgram(step, {packedProject}));
        // The clip plays: the window never holds still
        QRect picture;
        const bool shown = XSession::waitFor(20000, [&] { return (picture = pictureOf(isBlue)).width() > 40; });
        NEEDS(check(step, shown, QStringLiteral("the packed project's canvas shows the clip as %1").arg(describe(picture))));
        stepDone(step);
    }
}

} // namespace recordroad

} // namespace acceptance
