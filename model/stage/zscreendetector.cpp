#include "model/stage/zscreendetector.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>

namespace zscreendetector {

ZScreenDetector::ProgramRunner &runner()
{
    static ZScreenDetector::ProgramRunner run;
    return run;
}

int &settleMs()
{
    static int ms = 3000;
    return ms;
}

bool startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace zscreendetector

ZScreenDetector::ZScreenDetector()
{
    autoRelease = true;
    m_screens = QGuiApplication::screens();
    for (QScreen *screen : m_screens)
        connectScreenSignal(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        m_screens = QGuiApplication::screens();
        connectScreenSignal(screen);
        emit screenCountChanged(m_screens.size());
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen *) {
        m_screens = QGuiApplication::screens();
        emit screenCountChanged(m_screens.size());
    });
}

ZScreenDetector::~ZScreenDetector() = default;

void ZScreenDetector::connectScreenSignal(QScreen *screen)
{
    // A screen announced again keeps its one pair of connections
    if (!screen || m_connected.contains(screen))
        return;
    m_connected.insert(screen);
    connect(screen, &QObject::destroyed, this, [this, screen] { m_connected.remove(screen); });
    connect(screen, &QScreen::geometryChanged, this,
            [this, screen](const QRect &rect) { emit screenSizeChanged(screen, rect.width(), rect.height()); });
    connect(screen, &QScreen::availableGeometryChanged, this,
            [this, screen](const QRect &rect) { emit screenWorkSizeChanged(screen, rect.width(), rect.height()); });
}

QRect ZScreenDetector::getPrimaryScreenRect() const
{
    QScreen *primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect(0, 0, 0, 0);
}

void ZScreenDetector::getPrimaryScreenSize(int &width, int &height) const
{
    if (QScreen *primary = QGuiApplication::primaryScreen()) {
        width = primary->geometry().width();
        height = primary->geometry().height();
    }
}

int ZScreenDetector::displayConfigTypeOf(const QVector<QRect> &crtcs)
{
    if (crtcs.size() < 2)
        return 4;
    for (const QRect &crtc : crtcs) {
        if (crtc != crtcs.first())
            return 4;
    }
    return 2;
}

int ZScreenDetector::getDisplayConfigType()
{
    QVector<QRect> crtcs;
    if (!activeCrtcs(&crtcs))
        return 0;
    return displayConfigTypeOf(crtcs);
}

QStringList ZScreenDetector::displayModeArguments(const QString &argument, const QStringList &outputs)
{
    const bool clone = argument == QLatin1String("/clone");
    if ((!clone && argument != QLatin1String("/extend")) || outputs.isEmpty())
        return {};
    QStringList arguments{QStringLiteral("--output"), outputs.first(), QStringLiteral("--auto")};
    for (int i = 1; i < outputs.size(); ++i) {
        arguments << QStringLiteral("--output") << outputs[i] << QStringLiteral("--auto");
        if (clone)
            arguments << QStringLiteral("--same-as") << outputs.first();
        else
            arguments << QStringLiteral("--right-of") << outputs[i - 1];
    }
    return arguments;
}

bool ZScreenDetector::switchDisplayMode(const QString &argument)
{
    const QStringList arguments = displayModeArguments(argument, connectedOutputs());
    if (arguments.isEmpty())
        return false;
    const ProgramRunner &run = zscreendetector::runner();
    const QString program = QStringLiteral("/usr/bin/xrandr");
    if (!(run ? run(program, arguments) : zscreendetector::startDetached(program, arguments)))
        return false;
    // The server finishes the switch while events (screen signals too) are handled
    QEventLoop loop;
    QTimer::singleShot(zscreendetector::settleMs(), &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

void ZScreenDetector::setProgramRunner(const ProgramRunner &runner)
{
    zscreendetector::runner() = runner;
}

void ZScreenDetector::setSwitchSettleTime(int ms)
{
    zscreendetector::settleMs() = ms;
}
