#include "acceptanceroad.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRectF>
#include <QSettings>
#include <QVector>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdio>

#include "zvtestenv.h"
#include "zvworkbooks.h"
#include "zvoperationlog.h"

namespace acceptance {

namespace {

// The sanitized program's start to its painted window: 2-6 s alone, 27 s seen on two cores beside
// two self-test soaks
const int kStartMs = 60000;

// A step goes on only when what it needs held (the check has reported its failure)
#define REQUIRE_STEP(ok)                                                                                               \
    do {                                                                                                               \
        if (!(ok))                                                                                                     \
            return false;                                                                                              \
    } while (false)

// The folder that keeps the screenshots of failed steps after the test's private folder is gone.
QString failureFolder(const QString &road)
{
    const QByteArray base = qgetenv("ZV_TEST_TMP");
    const QString folder = (base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base))
        + QStringLiteral("/acceptance-") + road;
    QDir().mkpath(folder);
    return folder;
}

// The ffmpeg source of a road's clip in the colour: a white square crossing it (overlay places it
// anew each picture; drawbox would evaluate its position once, leaving every picture alike)
QString clipSource(const QString &colour)
{
    return QStringLiteral("color=c=%1:s=320x180:r=25:d=10[back];color=c=white:s=40x40:r=25[box];"
                          "[back][box]overlay=x='mod(t*60\\,280)':y=70:shortest=1")
        .arg(colour);
}

// The road's clip: made once in a test run and copied after (zvtest::runFfmpeg)
bool makeClip(const QString &path, const QString &colour)
{
    return zvtest::runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), clipSource(colour),
                              QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-f"),
                              QStringLiteral("mp4"), path},
                             nullptr, 60000);
}

// A template's thumbnail on the start page: the top-most, left-most black area of 100 px or more
// across (the thumbnail of "空白工程" is black; it is the first template)
QRect firstBlackTile(const QImage &shot)
{
    for (int y = shot.height() / 6; y < shot.height() * 2 / 3; ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = isNearBlack(shot.pixel(x, y)) ? run + 1 : 0;
            if (run < 100)
                continue;
            const int left = x - run + 1;
            int right = x;
            while (right + 1 < shot.width() && isNearBlack(shot.pixel(right + 1, y)))
                ++right;
            int bottom = y;
            while (bottom + 1 < shot.height() && isNearBlack(shot.pixel(left + 3, bottom + 1)))
                ++bottom;
            if (bottom - y >= 40)
                return QRect(QPoint(left, y), QPoint(right, bottom));
            break;
        }
    }
    return QRect();
}

} // namespace

// The text fields of a dialog: boxes whose edges are lines of one colour other than the dialog's
// own, 100 px or more across but narrower than the dialog, 12 to 40 px high; top first
QList<QRect> textFields(const QImage &shot, int maxPercent)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); y += 3)
        for (int x = 0; x < shot.width(); x += 3)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    QList<QRect> runs;
    for (int y = 0; y < shot.height(); ++y) {
        int x = 0;
        while (x < shot.width()) {
            const QRgb c = shot.pixel(x, y);
            int end = x;
            while (end + 1 < shot.width() && shot.pixel(end + 1, y) == c)
                ++end;
            const int length = end - x + 1;
            if (c != background && length >= 100 && length < shot.width() * maxPercent / 100)
                runs << QRect(x, y, length, 1);
            x = end + 1;
        }
    }
    // A field's top and bottom edges: runs of the same span 12 to 40 px apart
    QList<QRect> fields;
    for (const QRect &top : qAsConst(runs)) {
        for (const QRect &bottom : qAsConst(runs)) {
            const int height = bottom.top() - top.top();
            if (height < 12 || height > 40 || qAbs(top.left() - bottom.left()) > 3 || qAbs(top.width() - bottom.width()) > 3)
                continue;
            const QRect field(top.left(), top.top(), top.width(), height);
            // A field is filled; the gap between two fields is the dialog's own colour
            if (shot.pixel(field.left() + 4, field.center().y()) == background)
                continue;
            bool known = false;
            for (const QRect &other : qAsConst(fields))
                known = known || other.intersects(field);
            if (!known)
                fields << field;
        }
    }
    return fields;
}

namespace {

// The frame of a library tile
bool isTileFrame(QRgb c)
{
    return qAbs(qRed(c) - 56) <= 6 && qAbs(qGreen(c) - 74) <= 6 && qAbs(qBlue(c) - 90) <= 6;
}

} // namespace

QList<QRect> framedTiles(const QImage &tiles)
{
    QList<QRect> found;
    const ColourArea frames = findColour(tiles, isTileFrame);
    if (frames.count < 16)
        return found;
    const int x = frames.bounds.center().x();
    // A first tile whose top frame line lies above the grab still counts, from the grab's top
    int lastFrame = -1;
    for (int y = 0; y < tiles.height(); ++y) {
        if (!isTileFrame(tiles.pixel(x, y)))
            continue;
        if (y - lastFrame > 30)
            found << QRect(frames.bounds.left(), lastFrame + 1, frames.bounds.width(), y - lastFrame - 1);
        lastFrame = y;
    }
    return found;
}

QMap<QString, QXmlStreamAttributes> savedLibraryFiles(const QString &path)
{
    QMap<QString, QXmlStreamAttributes> files;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return files;
    QXmlStreamReader xml(&file);
    QStringList elements;
    QString group;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            elements.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString parent = elements.join(QLatin1Char('/'));
        elements << xml.name().toString();
        if (xml.name() == QLatin1String("MediaGroup") && parent == QLatin1String("Project/Medialibs"))
            group = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("file") && parent == QLatin1String("Project/Medialibs/MediaGroup")
                 && group == QStringLiteral("素材"))
            files.insert(xml.attributes().value(QLatin1String("name")).toString(), xml.attributes());
    }
    return files;
}

SavedProject readProject(const QString &path)
{
    SavedProject project;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        project.error = QStringLiteral("no project file at ") + path;
        return project;
    }
    QXmlStreamReader xml(&file);
    QStringList elements;
    QString group, prePlan, prePlanGroup, libraryPrePlan;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            elements.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const QXmlStreamAttributes attributes = xml.attributes();
        elements << name;
        const QString parentPath = elements.mid(0, elements.size() - 1).join(QLatin1Char('/'));
        if (name == QLatin1String("MediaGroup") && parentPath == QLatin1String("Project/Medialibs"))
            group = attributes.value(QLatin1String("name")).toString();
        else if (name == QLatin1String("file") && parentPath == QLatin1String("Project/Medialibs/MediaGroup")
                 && group == QStringLiteral("素材"))
            project.libraryFiles.insert(attributes.value(QLatin1String("name")).toString(),
                                        attributes.value(QLatin1String("resourceid")).toString());
        else if (name == QLatin1String("PrePlan") && parentPath == QLatin1String("Project/TmpLib"))
            prePlan = attributes.value(QLatin1String("guid")).toString();
        else if (parentPath.startsWith(QLatin1String("Project/TmpLib/PrePlan/Program"))
                 && prePlan == QLatin1String("Default_Preplan_Real") && attributes.hasAttribute(QLatin1String("resourceid")))
        {
            project.liveFiles << attributes.value(QLatin1String("resourceid")).toString();
            project.liveKeepAspect << attributes.value(QLatin1String("keepAspect")).toString();
            project.livePositions << attributes.value(QLatin1String("position")).toString();
        }
        else if (name == QLatin1String("prePlanGroup") && parentPath == QLatin1String("Project/PrePlanLib"))
            prePlanGroup = attributes.value(QLatin1String("name")).toString();
        else if (name == QLatin1String("PrePlan") && parentPath == QLatin1String("Project/PrePlanLib/prePlanGroup")) {
            libraryPrePlan = attributes.value(QLatin1String("guid")).toString();
            project.prePlanFiles.insert(libraryPrePlan, QStringList());
            if (prePlanGroup == QStringLiteral("主ZV") && attributes.value(QLatin1String("kvshortcut")) != QLatin1String("-1"))
                project.mainKvPrePlans << attributes.value(QLatin1String("name")).toString();
        } else if (parentPath.startsWith(QLatin1String("Project/PrePlanLib/prePlanGroup/PrePlan/Program"))
                   && attributes.hasAttribute(QLatin1String("resourceid")))
            project.prePlanFiles[libraryPrePlan] << attributes.value(QLatin1String("resourceid")).toString();
    }
    if (xml.hasError()) {
        project.error = QStringLiteral("the project file is no XML: ") + xml.errorString();
        return project;
    }
    project.read = true;
    return project;
}

bool isMenuText(QRgb c)
{
    return qMax(qRed(c), qMax(qGreen(c), qBlue(c))) >= 90;
}

// The rows of a menu that hold text, as (top, bottom) pairs; a row of the entries' text column
// counts when a few pixels of it are text
QList<QPair<int, int>> menuTextRows(const QImage &menu)
{
    const int left = menu.width() / 10;
    const int right = menu.width() * 8 / 10;
    QList<QPair<int, int>> rows;
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < menu.height(); ++y) {
        int count = 0;
        for (int x = left; x < right; ++x)
            count += isMenuText(menu.pixel(x, y)) ? 1 : 0;
        if (count < 2)
            continue;
        if (top < 0 || y - bottom > 3) {
            if (top >= 0)
                rows << qMakePair(top, bottom);
            top = y;
        }
        bottom = y;
    }
    if (top >= 0)
        rows << qMakePair(top, bottom);
    // Lines of one pixel or two are no text (a separator drawn light)
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const QPair<int, int> &r) { return r.second - r.first < 4; }),
               rows.end());
    return rows;
}

QList<QPair<int, int>> textPieces(const QImage &band, int gap)
{
    QList<QPair<int, int>> pieces;
    int start = -1;
    int last = -1;
    for (int x = 0; x < band.width(); ++x) {
        bool text = false;
        for (int y = 0; y < band.height() && !text; ++y)
            text = isMenuText(band.pixel(x, y));
        if (!text)
            continue;
        if (start < 0 || x - last > gap) {
            if (start >= 0)
                pieces << qMakePair(start, last);
            start = x;
        }
        last = x;
    }
    if (start >= 0)
        pieces << qMakePair(start, last);
    return pieces;
}

void AcceptanceRoad::TearDown()
{
    if (m_program) {
        const bool running = m_program->running();
        m_program->stop();
        m_program.reset();
        if (running)
            timeMark(QStringLiteral("program stopped"));
    }
    // The program's output goes with the private folder; a failed road keeps it beside its screenshots
    if (HasFailure() && QFileInfo::exists(m_log)) {
        const QString kept = QDir(m_failures).filePath(QFileInfo(m_log).fileName());
        QFile::remove(kept);
        if (QFile::copy(m_log, kept))
            std::printf("program output of the road: %s\n", qPrintable(kept));
        // Its last lines before the close, where the kept file may not outlive the run
        QFile log(m_log);
        if (log.open(QIODevice::ReadOnly)) {
            QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                if (lines.at(i).startsWith(QLatin1String("Delete Singleton")) || lines.at(i).contains(QLatin1String("SIGTERM"))) {
                    lines = lines.mid(0, i);
                    break;
                }
            }
            std::printf("its last lines:\n%s\n", qPrintable(lines.mid(qMax(0, lines.size() - 30)).join(QLatin1Char('\n'))));
        }
    }
}

bool AcceptanceRoad::prepare(const QString &road, const QStringList &screens)
{
    m_clock.start();
    m_road = road;
    m_home = zvtest::privateRoot() + QStringLiteral("/home-") + road;
    m_log = zvtest::privateRoot() + QStringLiteral("/zorvane-") + road + QStringLiteral(".log");
    m_failures = failureFolder(road);
    QDir().mkpath(m_home + QStringLiteral("/Documents"));
    QString error;
    if (!m_x.start(screens, zvtest::privateRoot() + QStringLiteral("/xvfb-") + road + QStringLiteral(".log"), &error)) {
        ADD_FAILURE() << qPrintable(error);
        return false;
    }
    if (m_x.screenCount() != screens.size()) {
        ADD_FAILURE() << "the X server has " << m_x.screenCount() << " screens, " << screens.size() << " asked for";
        return false;
    }
    for (const char *colour : {"blue", "red"}) {
        if (!makeClip(clipPath(QLatin1String(colour)), QLatin1String(colour))) {
            ADD_FAILURE() << "ffmpeg made no " << colour << " clip";
            return false;
        }
    }
    // The operator has added media from Documents before: the library's file dialog opens there
    {
        QSettings settings(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(QStringLiteral("LastOpenDir"), m_home + QStringLiteral("/Documents"));
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            ADD_FAILURE() << "the settings file of " << qPrintable(m_home) << " was not written";
            return false;
        }
    }
    m_program = std::make_unique<ProgramRun>(m_home, m_x.displayName());
    timeMark(QStringLiteral("X server and clips"));
    return true;
}

QString AcceptanceRoad::clipPath(const QString &colour) const
{
    return m_home + QStringLiteral("/Documents/") + colour + QStringLiteral(".mp4");
}

bool AcceptanceRoad::startProgram(const QString &step, const QStringList &arguments)
{
    if (!check(step, m_program->start(arguments, m_log), QStringLiteral("bin/zorvane did not start")))
        return false;
    // The main window is up when it is mapped and painted (more than one colour in it)
    const bool shown = XSession::waitFor(kStartMs, [this] {
        const TopWindow main = mainWindow();
        if (!main.id)
            return false;
        const QImage shot = m_x.grab(0, main.geometry);
        if (shot.isNull())
            return false;
        // Counted until there are enough: the look at a painted window costs little of the core the
        // starting program needs
        const QRgb first = shot.pixel(shot.width() / 2, shot.height() / 2);
        const int enough = shot.width() * 20;
        int other = 0;
        for (int y = 0; y < shot.height() && other <= enough; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x)
                other += line[x] != first ? 1 : 0;
        }
        return other > enough;
    });
    if (shown)
        timeMark(QStringLiteral("main window (%1)").arg(step));
    return check(step, shown,
                 QStringLiteral("no painted main window \"Zorvane Vox\" within %1 s (program %2, log %3)")
                     .arg(roadMs(kStartMs) / 1000)
                     .arg(m_program->running() ? QStringLiteral("running") : QStringLiteral("ended"), m_log));
}

void AcceptanceRoad::stepDone(const QString &step)
{
    const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
    if (!target.isEmpty()) {
        QDir().mkpath(target);
        const QString name = QStringLiteral("acceptance-%1-%2-%3.png").arg(m_road).arg(m_step).arg(step);
        EXPECT_TRUE(m_x.grabAll().save(QDir(target).filePath(name))) << qPrintable(name);
    }
    timeMark(QStringLiteral("step %1 (%2)").arg(m_step).arg(step));
    ++m_step;
}

void AcceptanceRoad::timeMark(const QString &what) const
{
    if (m_clock.isValid())
        std::printf("road %s: %s at %.1f s\n", qPrintable(m_road), qPrintable(what), m_clock.elapsed() / 1000.0);
}

QString AcceptanceRoad::describe(const QRect &r)
{
    return r.isNull() ? QStringLiteral("nothing")
                      : QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

bool AcceptanceRoad::check(const QString &step, bool ok, const QString &seen)
{
    if (ok)
        return true;
    const QImage shot = m_x.grabAll();
    const QString name = QStringLiteral("acceptance-%1-%2-%3-failed.png").arg(m_road).arg(m_step).arg(step);
    QStringList kept;
    for (const QString &folder : {m_failures, qEnvironmentVariable("ZV_SCREENSHOT_DIR")}) {
        if (folder.isEmpty())
            continue;
        QDir().mkpath(folder);
        if (shot.save(QDir(folder).filePath(name)))
            kept << QDir(folder).filePath(name);
        // The program's log so far beside it: the private folder holding it goes at the end
        const QString log = QDir(folder).filePath(QStringLiteral("acceptance-%1-%2-%3-failed.log").arg(m_road).arg(m_step).arg(step));
        QFile::remove(log);
        if (!m_log.isEmpty() && QFile::copy(m_log, log))
            kept << log;
    }
    // What was on the screens, for a failure whose screenshot is gone
    QStringList shown;
    for (const TopWindow &window : m_x.topWindows())
        shown << QStringLiteral("\"%1\" %2 on screen %3").arg(window.name, describe(window.geometry)).arg(window.screen);
    ADD_FAILURE() << "step " << m_step << " (" << qPrintable(step) << ") on " << qPrintable(m_road) << ": "
                  << qPrintable(seen) << "\n  windows: " << qPrintable(shown.join(QStringLiteral("; ")))
                  << "\n  kept: " << qPrintable(kept.join(QStringLiteral(", ")));
    return false;
}

TopWindow AcceptanceRoad::mainWindow() const
{
    return m_x.findWindow(QStringLiteral("Zorvane Vox"), 0);
}

QRect AcceptanceRoad::mainArea(double left, double top, double right, double bottom) const
{
    const QRect main = mainWindow().geometry;
    return QRect(QPoint(main.x() + int(main.width() * left), main.y() + int(main.height() * top)),
                 QPoint(main.x() + int(main.width() * right), main.y() + int(main.height() * bottom)));
}

// The play page lays its panels out by fractions of the window: the library at the left quarter,
// the canvas in the middle half, the output over the pre-plans at the right quarter
QRect AcceptanceRoad::libraryTiles() const
{
    return mainArea(0.01, 0.16, 0.25, 0.93);
}

QPoint AcceptanceRoad::libraryGroup(int row) const
{
    // The list stands left of the tiles, its rows 30 px apart from the top one at a fifth down
    const QRect main = mainWindow().geometry;
    return QPoint(main.x() + int(main.width() * 0.025), main.y() + int(main.height() * (0.2046 + row * 0.0347)));
}

int AcceptanceRoad::countOnCanvas(const std::function<bool(QRgb)> &colour) const
{
    return findColour(m_x.grab(0, canvasView()), colour).count;
}

TopWindow AcceptanceRoad::now(const TopWindow &window) const
{
    for (const TopWindow &shown : m_x.topWindows()) {
        if (shown.id == window.id)
            return shown;
    }
    return window;
}

QRect AcceptanceRoad::canvasView() const
{
    return mainArea(0.27, 0.19, 0.73, 0.89);
}

QRect AcceptanceRoad::outputPanel() const
{
    return mainArea(0.76, 0.14, 0.99, 0.42);
}

int OutputLook::count(const std::function<bool(QRgb)> &colour) const
{
    return picture.isNull() ? 0 : findColour(picture, colour).count;
}

int OutputLook::share(const std::function<bool(QRgb)> &colour) const
{
    return picture.isNull() ? 0 : count(colour) * 100 / qMax(1, picture.width() * picture.height());
}

QString OutputLook::told(const std::function<bool(QRgb)> &colour, const QString &what) const
{
    return grabbed() ? QStringLiteral("%1 %2").arg(count(colour)).arg(what) : missing;
}

OutputLook AcceptanceRoad::lookAtOutput(int screen, const QRectF &part) const
{
    OutputLook look;
    XSession::waitFor(3000, [&] {
        const TopWindow window = m_x.findWindow(QStringLiteral("输出窗口"), screen);
        if (!window.id) {
            look.missing = QStringLiteral("no output window to grab on screen %1").arg(screen);
            return false;
        }
        const QRect g = window.geometry;
        const QRect area(QPoint(g.x() + int(g.width() * part.left()), g.y() + int(g.height() * part.top())),
                         QPoint(g.x() + int(g.width() * part.right()) - 1, g.y() + int(g.height() * part.bottom()) - 1));
        look.picture = m_x.grab(screen, area);
        look.missing = look.picture.isNull()
            ? QStringLiteral("the grab of the output window's %1 on screen %2 failed").arg(describe(area)).arg(screen)
            : QString();
        return look.grabbed();
    });
    return look;
}

QRect AcceptanceRoad::prePlanPanel() const
{
    return mainArea(0.75, 0.45, 0.995, 0.96);
}

QByteArray oneClearTabletUser()
{
    QByteArray users;
    QDataStream stream(&users, QIODevice::WriteOnly);
    stream << quint32(1) << QStringLiteral("pad") << QStringLiteral("secret") << qint32(2);
    return users;
}

TopWindow AcceptanceRoad::openDeveloperDock(const QString &step)
{
    const TopWindow main = mainWindow();
    focusMain();
    const QList<TopWindow> before = m_x.topWindows();
    m_x.moveTo(0, QPoint(main.geometry.x() + 40, main.geometry.bottom() - 8));
    XSession::pause(100);
    m_x.key(QStringLiteral("Ctrl+Shift+Alt+T"));
    const TopWindow tool = waitNewWindow(before, 10000);
    if (!check(step, tool.id != 0, QStringLiteral("Ctrl+Shift+Alt+T in the lower-left corner opened no window"))
        || !check(step, waitPainted(tool, 10000), QStringLiteral("the developer dock never held still")))
        return TopWindow();
    stepDone(step);
    return tool;
}

bool AcceptanceRoad::writeTabletSettings(quint16 port, const QVariantMap &extra)
{
    QVariantMap values = extra;
    values.insert(QStringLiteral("CouldControlEnable"), true);
    values.insert(QStringLiteral("ZorvaneDeviceRole"), 2);
    values.insert(QStringLiteral("CloudControlUserData"), oneClearTabletUser());
    values.insert(QStringLiteral("RemoteControlPort"), int(port));
    // The extra values as given win
    for (auto it = extra.cbegin(); it != extra.cend(); ++it)
        values.insert(it.key(), it.value());
    return writeSettings(values);
}

bool AcceptanceRoad::writeSettings(const QVariantMap &values)
{
    const QString folder = m_home + QStringLiteral("/.config/Zorvane Vox");
    QDir().mkpath(folder);
    QSettings settings(folder + QStringLiteral("/ZConfig.ini"), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

TopWindow AcceptanceRoad::openSettingsEntry(const QString &step, int row, const QString &name)
{
    // The "设置" title and the menu's twelve rows (the dialogs have no shadow band: no compositor)
    const QPoint settingsMenu(669, 20);
    const int settingsRows = 12;
    const TopWindow main = mainWindow();
    TopWindow menu;
    QList<TopWindow> before;
    // A click the busy program missed is given again, as a person would
    for (int attempt = 0; attempt < 2 && !menu.id; ++attempt) {
        focusMain();
        before = m_x.topWindows();
        m_x.click(0, main.geometry.topLeft() + settingsMenu);
        menu = waitNewWindow(before, 5000);
    }
    // (a window above the main one says why: a dialog that came back over it, say)
    if (!check(step, menu.id != 0,
               QStringLiteral("a click on \"设置\" opened no menu%1").arg(coveredBy(main.geometry))))
        return TopWindow();
    // The row is clicked on the menu as painted: a busy program's menu not yet painted may not
    // take it
    waitPainted(menu, 5000);
    XSession::pause(300);
    before = m_x.topWindows();
    const QImage beneath = m_x.grab(0);
    const QRect rows = menu.geometry;
    const QPoint rowPoint(rows.center().x(), rows.top() + int(rows.height() * (row + 0.5) / settingsRows));
    m_x.click(0, rowPoint);
    // A row taken closes the menu at once; a menu still up long after did not take the click, which
    // is given again, as a person would. (A sanitized program on two busy cores builds the system
    // settings in 10 s and more.)
    TopWindow opened = waitNewWindow(before, 8000);
    if (!opened.id && isShown(menu)) {
        m_x.click(0, rowPoint);
        opened = waitNewWindow(before, 30000);
    } else if (!opened.id) {
        opened = waitNewWindow(before, 22000);
    }
    check(step, opened.id != 0, QStringLiteral("\"%1\" opened no window").arg(name));
    if (opened.id && opened.screen == 0)
        waitPaintedOver(opened, beneath, 15000);
    else if (opened.id)
        waitPainted(opened, 10000);
    return opened;
}

TopWindow AcceptanceRoad::openTileMenuEntry(const QString &step, const QRect &tile, int row, int minWidth)
{
    TopWindow dialog, menu;
    QList<QPair<int, int>> rows;
    for (int attempt = 0; attempt < 3 && rows.size() <= row; ++attempt) {
        if (attempt > 0)
            m_x.key(QStringLiteral("Escape"));
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, tile.center(), 3);
        menu = waitNewWindow(before, 5000);
        rows = menu.id != 0 ? steadyMenuRows(menu, row + 1) : QList<QPair<int, int>>();
    }
    if (!check(step, rows.size() > row, QStringLiteral("the tile's menu shows %1 rows").arg(rows.size())))
        return TopWindow();
    QList<TopWindow> known = m_x.topWindows();
    const QImage beneath = m_x.grab(0);
    const QPoint rowPoint(menu.geometry.width() / 3, (rows.at(row).first + rows.at(row).second) / 2);
    clickIn(menu, rowPoint);
    // A sanitized program on two busy cores can take well over ten seconds to build a dialog; a
    // click the busy menu did not take (the menu still up and nothing opened) is given again
    QElapsedTimer sinceClick;
    sinceClick.start();
    int clicks = 1;
    XSession::waitFor(30000, [&] {
        dialog = waitNewWindow(known, 100);
        // An output window made late under load is no dialog of the tile
        if (dialog.id != 0 && (dialog.screen != 0 || dialog.name == QStringLiteral("输出窗口"))) {
            known.append(dialog);
            dialog = TopWindow();
        }
        if (dialog.id == 0 && clicks < 3 && sinceClick.elapsed() > roadMs(3000) && isShown(menu)) {
            clickIn(menu, rowPoint);
            sinceClick.restart();
            ++clicks;
        }
        return dialog.id != 0 && dialog.geometry.width() > minWidth;
    });
    if (!check(step, dialog.id != 0,
               QStringLiteral("row %1 of the tile's menu at %2 opened no dialog").arg(row).arg(describe(tile))))
        return TopWindow();
    check(step, waitPaintedOver(dialog, beneath, 15000), QStringLiteral("the dialog did not settle"));
    // Where it settled
    for (const TopWindow &shown : m_x.topWindows()) {
        if (shown.id == dialog.id)
            return shown;
    }
    return dialog;
}

QList<QPair<int, int>> AcceptanceRoad::steadyMenuRows(const TopWindow &menu, int needed) const
{
    // A busy program paints a menu in pieces, and may stand still between them for longer than
    // two looks: three alike looks, and a wait that goes on while fewer rows than needed show
    QList<QPair<int, int>> rows;
    QImage last;
    int alike = 0;
    XSession::waitFor(10000, [&] {
        const QImage shown = m_x.grab(0, menu.geometry);
        alike = !last.isNull() && shown == last ? alike + 1 : 0;
        last = shown;
        rows = menuTextRows(shown);
        return alike >= 2 && rows.size() >= std::max(needed, 1);
    });
    return rows;
}

bool AcceptanceRoad::chooseWindowMenuEntry(const QString &step, int row)
{
    // The title bar's "窗口", from the main window's top-left corner
    return chooseMenuEntry(step, mainWindow().geometry.topLeft() + QPoint(607, 21), QStringLiteral("窗口"), row);
}

bool AcceptanceRoad::chooseMenuEntry(const QString &step, const QPoint &title, const QString &name, int row)
{
    int shown = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, title);
        const TopWindow menu = waitNewWindow(before, 5000);
        if (!menu.id)
            continue;
        const QList<QPair<int, int>> rows = steadyMenuRows(menu, row + 1);
        shown = rows.size();
        if (rows.size() <= row) {
            m_x.key(QStringLiteral("Escape"));
            XSession::waitFor(5000, [&] { return !isShown(menu); });
            continue;
        }
        clickIn(menu, QPoint(menu.geometry.width() / 3, (rows.at(row).first + rows.at(row).second) / 2));
        XSession::waitFor(5000, [&] { return !isShown(menu); });
        return true;
    }
    return check(step, false,
                 QStringLiteral("the title bar's \"%1\" opened no menu with entry %2 (%3 entries shown)").arg(name).arg(row + 1).arg(shown));
}

bool AcceptanceRoad::waitPainted(const TopWindow &window, int timeoutMs) const
{
    QImage last;
    return XSession::waitFor(timeoutMs, [&] {
        const QImage now = m_x.grab(window.screen, window.geometry);
        const bool still = !now.isNull() && now == last;
        last = now;
        if (!still) {
            XSession::pause(150);
            return false;
        }
        // A window not yet painted is one colour
        const QRgb first = now.pixel(0, 0);
        for (int y = 0; y < now.height(); y += 4)
            for (int x = 0; x < now.width(); x += 4)
                if (now.pixel(x, y) != first)
                    return true;
        return false;
    });
}

bool AcceptanceRoad::waitPaintedOver(const TopWindow &window, const QImage &beneath, int timeoutMs) const
{
    int same = 100;
    return XSession::waitFor(timeoutMs, [&] {
        const TopWindow shown = now(window);
        same = unchangedShare(m_x.grab(shown.screen, shown.geometry), beneath.copy(shown.geometry));
        return same < 90;
    }) && waitPainted(now(window), timeoutMs);
}

bool AcceptanceRoad::waitTurned(const QRect &area, const QImage &before, int timeoutMs) const
{
    QImage last;
    return XSession::waitFor(timeoutMs, [&] {
        const QImage now = m_x.grab(0, area);
        const bool steady = !now.isNull() && now == last && now != before;
        last = now;
        return steady;
    });
}

void AcceptanceRoad::clickIn(const TopWindow &window, const QPoint &at)
{
    m_x.click(0, window.geometry.topLeft() + at);
    XSession::pause(300);
}

bool AcceptanceRoad::quitProgram(const QString &step)
{
    focusMain();
    m_x.key(QStringLiteral("Ctrl+W"));
    if (!m_program->waitEnded(30000)) {
        m_program->stop();
        return check(step, false, QStringLiteral("the program still runs %1 s after \"退出\"").arg(roadMs(30000) / 1000));
    }
    timeMark(QStringLiteral("program ended (%1)").arg(step));
    return true;
}

QString AcceptanceRoad::clipboardText() const
{
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_x.displayName()));
    xclip.setProcessEnvironment(environment);
    xclip.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    if (!xclip.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(xclip.readAllStandardOutput());
}

QVariant AcceptanceRoad::storedSetting(const QString &key) const
{
    const QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
    return store.value(key);
}

void AcceptanceRoad::focusMain()
{
    m_x.focus(mainWindow());
    XSession::pause(100);
}

QString AcceptanceRoad::coveredBy(const QRect &area) const
{
    const QList<TopWindow> windows = m_x.topWindows();
    const TopWindow main = mainWindow();
    QStringList over;
    bool above = false;
    for (const TopWindow &window : windows) {
        if (window.id == main.id)
            above = true;
        else if (above && window.screen == 0 && window.geometry.intersects(area) && window.geometry.width() > 20)
            over << QStringLiteral("\"%1\" %2x%3 at (%4,%5)")
                        .arg(window.name)
                        .arg(window.geometry.width())
                        .arg(window.geometry.height())
                        .arg(window.geometry.x())
                        .arg(window.geometry.y());
    }
    return over.isEmpty() ? QString() : QStringLiteral(", covered by ") + over.join(QStringLiteral(", "));
}

bool AcceptanceRoad::isShown(const TopWindow &window) const
{
    for (const TopWindow &shown : m_x.topWindows()) {
        if (shown.id == window.id)
            return true;
    }
    return false;
}

TopWindow AcceptanceRoad::waitNewWindow(const QList<TopWindow> &before, int timeoutMs) const
{
    return m_x.waitNewWindow(before, timeoutMs);
}

QRect AcceptanceRoad::settledCanvasScreen() const
{
    const QRect view = canvasView();
    const auto screenColour = [](QRgb c) {
        return qAbs(qRed(c) - 0x13) <= 3 && qAbs(qGreen(c) - 0x13) <= 3 && qAbs(qBlue(c) - 0x13) <= 3;
    };
    // The same place in two looks, and one filled frame: pixels of the colour elsewhere in the
    // view (a window closing above the canvas, a repaint on its way) are not the screen
    const auto filled = [](const ColourArea &area) {
        return area.count > 2000 && area.count >= qint64(area.bounds.width()) * area.bounds.height() * 85 / 100;
    };
    ColourArea screen = findColourFrame(m_x.grab(0, view), screenColour);
    XSession::waitFor(5000, [&] {
        XSession::pause(300);
        const ColourArea again = findColourFrame(m_x.grab(0, view), screenColour);
        const bool same = again.bounds == screen.bounds && filled(again);
        screen = again;
        return same;
    });
    return filled(screen) ? screen.bounds.translated(view.topLeft()) : QRect();
}

bool AcceptanceRoad::newProject(const QString &step, const QString &name, bool twoScreens)
{
    const TopWindow main = mainWindow();
    // A busy program paints the start page's templates after its window
    QRect tile;
    XSession::waitFor(30000, [&] {
        tile = firstBlackTile(m_x.grab(0, main.geometry)).translated(main.geometry.topLeft());
        return !tile.isNull();
    });
    REQUIRE_STEP(check(step, !tile.isNull(), QStringLiteral("no template thumbnail on the start page")));
    const QList<TopWindow> before = m_x.topWindows();
    const QImage startPage = m_x.grab(0);
    m_x.click(0, tile.center());
    const TopWindow dialog = waitNewWindow(before, 10000);
    REQUIRE_STEP(check(step, dialog.id != 0, QStringLiteral("a click on \"空白工程\" opened no dialog")));
    QList<QRect> fields;
    XSession::waitFor(10000, [&] { return (fields = textFields(m_x.grab(0, dialog.geometry))).size() >= 2; });
    REQUIRE_STEP(check(step, fields.size() >= 2,
                      QStringLiteral("the new-project dialog shows %1 text fields, 2 expected").arg(fields.size())));
    m_x.click(0, fields.at(0).center() + dialog.geometry.topLeft());
    m_x.key(QStringLiteral("Ctrl+A"));
    m_x.typeIntoPlainField(name);
    m_x.click(0, fields.at(1).center() + dialog.geometry.topLeft());
    m_x.key(QStringLiteral("Ctrl+A"));
    m_x.typeIntoPlainField(m_home + QStringLiteral("/Documents"));
    m_x.key(QStringLiteral("Return"));
    REQUIRE_STEP(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                      QStringLiteral("the new-project dialog stayed open after Enter")));
    // The play page: the canvas takes the middle of the window, dark where the start page is grey
    const bool playPage = XSession::waitFor(15000, [&] {
        const QImage view = m_x.grab(0, canvasView());
        return findColour(view, isDark).count > view.width() * view.height() * 3 / 4;
    });
    REQUIRE_STEP(check(step, playPage,
                QStringLiteral("no play page with its canvas after the new project%1").arg(coveredBy(canvasView()))));
    // The pre-plan panel draws itself, not what the start page left there
    int left = 100;
    const bool prePlansDrawn = XSession::waitFor(10000, [&] {
        const QRect area = prePlanPanel();
        left = unchangedShare(m_x.grab(0, area), startPage.copy(area));
        return left < 30;
    });
    check(step, prePlansDrawn, QStringLiteral("the pre-plan panel shows the start page beneath it (%1% unchanged)").arg(left));
    if (twoScreens) {
        // The project made a monitor and its screen for the second display: the canvas shows it
        const bool screenShown = XSession::waitFor(10000, [&] {
            return findColour(m_x.grab(0, canvasView()), [](QRgb c) {
                       return qAbs(qRed(c) - 0x13) <= 3 && qAbs(qGreen(c) - 0x13) <= 3 && qAbs(qBlue(c) - 0x13) <= 3;
                   }).count > 2000;
        });
        check(step, screenShown, QStringLiteral("the first project's canvas shows no screen (all black)"));
    }
    stepDone(step);
    return true;
}

bool AcceptanceRoad::addClipThroughLibrary(const QString &step, const QString &path)
{
    return addThroughLibrary(step, path, 1);
}

bool AcceptanceRoad::placeBlueClip(const QString &step, QRect *picture)
{
    if (!addClipThroughLibrary(step, clipPath(QStringLiteral("blue"))))
        return false;
    QRect tile;
    XSession::waitFor(kTilePictureMs, [&] { return !(tile = tileOf(isBlue)).isNull(); });
    if (!check(step, !tile.isNull(), QStringLiteral("the library shows no tile of blue.mp4")))
        return false;
    // One jump from the tile to the canvas: the first move the program sees is already past
    // the tile's edge, as when a busy program gets a fast hand's moves compressed
    m_x.drag(0, tile.center(), canvasView().center(), 1);
    // Where the picture settles: the same place in two looks
    XSession::waitFor(15000, [&] {
        const QRect seen = pictureOf(isBlue);
        XSession::pause(300);
        return (*picture = pictureOf(isBlue)) == seen && picture->width() > 40;
    });
    return check(step, picture->width() > 40, QStringLiteral("the canvas shows the clip as %1").arg(describe(*picture)));
}

bool AcceptanceRoad::effectEntries(const QString &step, QList<QRect> *entries)
{
    for (int attempt = 0; attempt < 3 && entries->size() < 5; ++attempt) {
        m_x.click(0, libraryGroup(4));
        XSession::waitFor(5000, [&] {
            *entries = framedTiles(m_x.grab(0, libraryTiles()));
            return entries->size() >= 5;
        });
    }
    return check(step, entries->size() >= 5,
                 QStringLiteral("the \"特效\" group shows %1 effect tiles%2").arg(entries->size()).arg(coveredBy(libraryTiles())));
}

bool AcceptanceRoad::saveWithItem(const QString &step, const QString &projectPath, const QString &name, QString *id)
{
    focusMain();
    m_x.key(QStringLiteral("Ctrl+S"));
    SavedProject saved;
    XSession::waitFor(10000, [&] {
        saved = readProject(projectPath);
        return saved.read && saved.libraryFiles.contains(name);
    });
    if (!check(step, saved.read, saved.error))
        return false;
    *id = saved.libraryFiles.value(name);
    check(step, !id->isEmpty(), QStringLiteral("the saved library has no %1").arg(name));
    check(step, !id->isEmpty() && saved.liveFiles.contains(*id),
          QStringLiteral("the saved \"实时节目\" holds %1 files, none of %2").arg(saved.liveFiles.size()).arg(name));
    return true;
}

QRect AcceptanceRoad::tileOf(const std::function<bool(QRgb)> &colour) const
{
    const QRect tiles = libraryTiles();
    const ColourArea found = findColour(m_x.grab(0, tiles), colour);
    return found.count >= 16 ? found.bounds.translated(tiles.topLeft()) : QRect();
}

QRect AcceptanceRoad::newTileSince(const QImage &before, const QRect &tiles, int timeoutMs) const
{
    QRect tile;
    // Read once the tiles have settled: a list still being laid out shows part of a tile, and a
    // press beside its middle lands on one of its page buttons
    QImage last;
    XSession::waitFor(timeoutMs, [&] {
        const QImage now = m_x.grab(0, tiles);
        const bool steady = now == last;
        last = now;
        if (now.size() != before.size())
            return false;
        // The tile's columns: the leftmost run of columns where a changed pixel is not the list's
        // empty background (below the tiles), not what changes beside them (the list's
        // background painted anew, its scroll bar)
        const QRgb empty = now.pixel(now.width() * 3 / 5, now.height() * 17 / 20);
        QVector<bool> column(now.width(), false);
        for (int y = 0; y < now.height(); ++y)
            for (int x = 0; x < now.width(); ++x)
                if (now.pixel(x, y) != before.pixel(x, y) && now.pixel(x, y) != empty)
                    column[x] = true;
        int left = -1;
        int right = -1;
        for (int x = 0; x < now.width(); ++x) {
            if (!column.at(x))
                continue;
            if (left >= 0 && x - right > 4) {
                if (right - left > 40)
                    break;
                left = -1;
            }
            if (left < 0)
                left = x;
            right = x;
        }
        QRect changed;
        for (int y = 0; left >= 0 && y < now.height(); ++y)
            for (int x = left; x <= right; ++x)
                if (now.pixel(x, y) != before.pixel(x, y) && now.pixel(x, y) != empty)
                    changed |= QRect(x, y, 1, 1);
        tile = changed.width() > 40 && changed.height() > 40 ? changed.translated(tiles.topLeft()) : QRect();
        if (!steady)
            XSession::pause(250);
        return !tile.isNull() && steady;
    });
    // The new tile comes first and the tiles after it move down
    tile.setHeight(tile.width() / 2);
    return tile;
}

QRect AcceptanceRoad::pictureOf(const std::function<bool(QRgb)> &colour) const
{
    const QRect view = canvasView();
    const ColourArea found = findColour(m_x.grab(0, view), colour);
    return found.count >= 200 ? found.bounds.translated(view.topLeft()) : QRect();
}

bool AcceptanceRoad::saveStageAsPrePlan(const QString &step)
{
    focusMain();
    const QList<TopWindow> before = m_x.topWindows();
    timeMark(QStringLiteral("Ctrl+D (%1)").arg(step));
    m_x.key(QStringLiteral("Ctrl+D"));
    const TopWindow asked = waitNewWindow(before, 10000);
    if (!check(step, asked.id != 0, QStringLiteral("Ctrl+D opened no \"另存为播放预案\"")))
        return false;
    timeMark(QStringLiteral("its dialog (%1)").arg(step));
    m_x.focus(asked);
    m_x.key(QStringLiteral("Return"));
    return check(step, XSession::waitFor(10000, [&] { return !isShown(asked); }), QStringLiteral("the pre-plan's dialog stays open"));
}

TopWindow AcceptanceRoad::openSubtitleDialog(const QString &step, int minWidth)
{
    QList<TopWindow> withMenu;
    if (!chooseLibraryMenuEntry(step, 2, &withMenu))
        return TopWindow();
    TopWindow dialog;
    XSession::waitFor(10000, [&] {
        dialog = waitNewWindow(withMenu, 100);
        return dialog.id != 0 && dialog.geometry.width() > minWidth;
    });
    check(step, dialog.id != 0, QStringLiteral("\"添加字幕\" opened no dialog"));
    return dialog;
}

bool AcceptanceRoad::chooseLibraryMenuEntry(const QString &step, int entry, QList<TopWindow> *withMenu)
{
    // The right-click menu of the library's tile area, below any tile
    const QRect tiles = libraryTiles();
    const QImage beneath = m_x.grab(0);
    TopWindow menu;
    // A menu that is gone before its keys (a later right click of the busy program closed it) or
    // that is still up after them (keys that came before it held the keyboard) is opened again,
    // as a person would
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (menu.id != 0 && isShown(menu)) {
            m_x.key(QStringLiteral("Escape"));
            XSession::waitFor(5000, [&] { return !isShown(menu); });
        }
        // (clicked again while the page is still filling in; a menu that an earlier click
        // brought late is taken, not clicked away)
        const QList<TopWindow> before = m_x.topWindows();
        menu = TopWindow();
        XSession::waitFor(15000, [&] {
            menu = waitNewWindow(before, 100);
            if (menu.id != 0)
                return true;
            m_x.click(0, QPoint(tiles.right() - 20, tiles.bottom() - 30), 3);
            menu = waitNewWindow(before, 2500);
            return menu.id != 0;
        });
        if (!check(step, menu.id != 0, QStringLiteral("a right click on the library's tile area opened no menu")))
            return false;
        // Its entries from the top: "添加本地媒体", "添加字幕", "添加Office", ...; keys go to the
        // menu once it is painted
        waitPaintedOver(menu, beneath, 10000);
        if (!isShown(menu))
            continue;
        if (withMenu)
            *withMenu = m_x.topWindows();
        for (int down = 0; down < entry; ++down)
            m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        // The chosen entry closes the menu
        if (XSession::waitFor(5000, [&] { return !isShown(menu); }))
            return true;
    }
    return check(step, false, QStringLiteral("the library's menu took no entry %1 in three tries").arg(entry));
}

QString AcceptanceRoad::fileDialogFolder() const
{
    // As the program picks it: the folder of the last add, else of the last file dialog, else the
    // home's Videos, else the home
    for (const char *key : {"LastOpenDir", "LastDialogDir"}) {
        const QString folder = storedSetting(QLatin1String(key)).toString();
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && QFileInfo(folder).isDir())
            return QFileInfo(folder).canonicalFilePath();
    }
    const QFileInfo videos(m_home + QStringLiteral("/Videos"));
    return videos.isDir() ? videos.canonicalFilePath() : QFileInfo(m_home).canonicalFilePath();
}

bool AcceptanceRoad::dismissBoxesOf(const TopWindow &dialog)
{
    // A file dialog's warning carries the dialog's title (its completion list has none of it)
    TopWindow box;
    const auto boxShown = [&] {
        box = TopWindow();
        for (const TopWindow &shown : m_x.topWindows()) {
            if (shown.id != dialog.id && shown.screen == dialog.screen && shown.name == dialog.name)
                box = shown;
        }
        return box.id != 0;
    };
    for (int count = 0; count < 3 && boxShown(); ++count) {
        // (a box not painted yet takes no key)
        waitPainted(box, 5000);
        m_x.focus(box);
        m_x.key(QStringLiteral("Return"));
        const TopWindow shown = box;
        if (!XSession::waitFor(5000, [&] { return !isShown(shown); }))
            return false;
    }
    return !boxShown();
}

bool AcceptanceRoad::addThroughLibrary(const QString &step, const QString &given, int entry)
{
    // A relative path names a file of the home
    const QString path = QDir::isAbsolutePath(given) ? given : QDir(m_home).filePath(given);
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // The dialog's folder before the menu and once it shows: the same, unless an add that was
    // still on its way changed it meanwhile
    const QString folderBefore = fileDialogFolder();
    QList<TopWindow> withMenu;
    if (!chooseLibraryMenuEntry(step, entry, &withMenu))
        return false;
    TopWindow dialog;
    QList<TopWindow> known = withMenu;
    // (over 10 s seen on two cores beside the self-test soaks)
    XSession::waitFor(30000, [&] {
        dialog = waitNewWindow(known, 100);
        // An output window made late under load is no file dialog
        if (dialog.id != 0 && (dialog.screen != 0 || dialog.name == QStringLiteral("输出窗口"))) {
            known.append(dialog);
            dialog = TopWindow();
        }
        return dialog.id != 0 && dialog.geometry.width() > 300;
    });
    if (!check(step, dialog.id != 0, QStringLiteral("entry %1 of the library's menu opened no file dialog").arg(entry)))
        return false;
    // The file name field has the keys: the path typed, then Enter
    m_x.focus(dialog);
    waitPainted(dialog, 10000);
    // The dialog as the operator sees it, in the step's screenshots
    const QString target = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
    if (!target.isEmpty()) {
        QDir().mkpath(target);
        const QString name = QStringLiteral("acceptance-%1-%2-%3-file-dialog.png").arg(m_road).arg(m_step).arg(step);
        EXPECT_TRUE(m_x.grabAll().save(QDir(target).filePath(name))) << qPrintable(name);
    }
    // In the file's folder the name alone does, as a person types it there
    const bool inFolder = !folder.isEmpty() && folderBefore == folder && fileDialogFolder() == folder;
    return enterPath(step, dialog, path, inFolder ? QFileInfo(path).fileName() : QString());
}

bool AcceptanceRoad::enterPath(const QString &step, const TopWindow &dialog, const QString &path, const QString &first)
{
    // A busy program may lose typed keys behind the path's completion list, or give the first
    // Enter to that list: the whole path typed anew and Enter again, as a person would (after
    // the box that a name the dialog did not find brings up)
    m_x.focus(dialog);
    waitPainted(dialog, 10000);
    bool closed = false;
    for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
        if (attempt > 0) {
            if (!check(step, dismissBoxesOf(dialog),
                       QStringLiteral("a box over the file dialog \"%1\" stayed open after Enter").arg(dialog.name)))
                return false;
            m_x.focus(dialog);
            m_x.key(QStringLiteral("Ctrl+A"));
        }
        m_x.type(attempt == 0 && !first.isEmpty() ? first : path);
        // Enter once the dialog shows the typed path (and the completion list it brought up)
        waitPainted(dialog, 5000);
        m_x.key(QStringLiteral("Return"));
        closed = XSession::waitFor(attempt < 2 ? 5000 : 20000, [&] { return !isShown(dialog); });
    }
    return check(step, closed, QStringLiteral("the file dialog \"%1\" stayed open after the path and Enter").arg(dialog.name));
}

QRect AcceptanceRoad::addDocumentTile(const QString &step, const QString &path)
{
    // The tiles right of the group list; the new tile comes first and the folder tile moves down
    const QRect tiles = mainArea(0.125, 0.16, 0.25, 0.93);
    const QImage before = m_x.grab(0, tiles);
    if (!addThroughLibrary(step, path, 3))
        return QRect();
    return newTileSince(before, tiles, kTilePictureMs);
}

QString AcceptanceRoad::officePlayerLog() const
{
    return zvtest::logText(m_home, QStringLiteral("Office"), QStringLiteral("log_*.txt"));
}

QString AcceptanceRoad::makeRedWorkbook(const QString &name) const
{
    zvtest::Workbook book;
    book.widths = {96, 96, 96};
    book.heights = QVector<double>(20, 15.0).toList();
    book.rowColours = QStringList{QStringLiteral("#ff0000")};
    return zvtest::makeWorkbook(m_home + QStringLiteral("/Documents"), name, book);
}

QRect AcceptanceRoad::dragRedSheetOntoCanvas(const QString &step, const QRect &tile)
{
    QString log;
    XSession::waitFor(90000, [&] { return (log = officePlayerLog()).contains(QStringLiteral("DocHost Exit.")); });
    if (!check(step, log.contains(QStringLiteral("转换完毕")) && log.contains(QStringLiteral("转换成功!")),
               QStringLiteral("the document player did not convert the workbook: %1").arg(log)))
        return QRect();
    QRect sheet;
    // A tile that is still loading does not drag: a person tries again
    // The tile's picture is the red sheet too: what the drag leaves behind until the canvas paints
    // again is no sheet, so the canvas is judged once two looks agree
    for (int attempt = 0; attempt < 3 && sheet.width() <= 40; ++attempt) {
        m_x.drag(0, tile.center(), canvasView().center());
        XSession::waitFor(10000, [&] {
            const QRect seen = redIn(canvasView());
            XSession::pause(300);
            return (sheet = redIn(canvasView())) == seen && sheet.width() > 40;
        });
    }
    if (!check(step, sheet.width() > 40,
               QStringLiteral("the canvas shows no red sheet after drags from the tile %1; DocHost's log: %2")
                   .arg(describe(tile), log)))
        return QRect();
    return sheet;
}

QRect AcceptanceRoad::redIn(const QRect &area) const
{
    const ColourArea found = findColour(m_x.grab(0, area), isRed);
    return found.count >= 200 ? found.bounds.translated(area.topLeft()) : QRect();
}

} // namespace acceptance
