// The system settings road in the real program: "设置" → "系统设置", a lock password typed on
// "程序设置" and stored only as a salted hash with the weather service's address beside it (kept
// when the page is opened again), a console address and a cloud token typed on
// "连接设置" (the token in no log), both kept over a restart; Ctrl+L locks the edit area (the
// lock cover's ring shows), Ctrl+L asks for the password: a wrong one shows the red
// "密码错误!" and the prompt stays, the right one with Return unlocks. A second run as the
// display-mode program: Ctrl+K opens its two-page settings.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>

#include "acceptanceroad.h"
#include "roadwaits.h"

namespace acceptance {

namespace settingsroad {

// The rows of the settings dialog's page list, from its top-left corner (rows 30 px high)
QPoint pageRow(int row)
{
    return QPoint(60, 64 + 30 * row);
}

const QString kPassword = QStringLiteral("door-7");
const QString kToken = QStringLiteral("road-token-4711");
const QString kWeather = QStringLiteral("https://weather.example:8443/service/");

// The error line's red (#ff4141), antialiased
bool isErrorRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 110 && qBlue(c) < 110;
}

int countOf(const QImage &image, const std::function<bool(QRgb)> &wanted)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += wanted(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The lock cover's ring (#1a7fd0 and its antialiased edge)
bool isCoverBlue(QRgb c)
{
    return qBlue(c) > 150 && qRed(c) < 90 && qGreen(c) > 70 && qGreen(c) < 180;
}

class SettingsRoad : public AcceptanceRoad
{
protected:
    // The files below the home folder (the settings file aside) that hold the text.
    QStringList filesHolding(const QString &text) const
    {
        QStringList found;
        const QString settings = QDir(m_home).filePath(QStringLiteral(".config/Zorvane Vox/ZConfig.ini"));
        QDirIterator it(m_home, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (path == settings || it.fileInfo().size() > 64 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
                continue;
            if (file.readAll().contains(text.toUtf8()))
                found << path;
        }
        QFile log(m_log);
        if (log.open(QIODevice::ReadOnly) && log.readAll().contains(text.toUtf8()))
            found << m_log;
        return found;
    }
    // Opens the system settings from the "设置" menu on the page list's row.
    TopWindow openSettingsPage(const QString &step, int row)
    {
        const TopWindow dialog = openSettingsEntry(step, 0, QStringLiteral("系统设置"));
        if (!dialog.id)
            return dialog;
        m_x.focus(dialog);
        const QImage before = lookAt(m_x, dialog);
        clickIn(dialog, pageRow(row));
        if (!check(step, settledSince(m_x, dialog, before), QStringLiteral("the settings' page row %1 turned no page").arg(row)))
            return TopWindow();
        return dialog;
    }
    // "退出" (Ctrl+W): true once the main window is gone and the program has written its last
    // words ("Delete Singleton : ZConfiger"); the sanitizer's leak check after that may take long
    // on a busy machine and is cut short.
    bool quitAndEnd(const QString &step)
    {
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Ctrl+W"));
        // The settings changed the project's state: "是否保存工程?" is answered with its default "是"
        const TopWindow asked = waitNewWindow(before, 5000);
        if (asked.id) {
            waitPainted(asked, 10000);
            m_x.focus(asked);
            m_x.key(QStringLiteral("Return"));
        }
        const bool closed = XSession::waitFor(60000, [this] {
            QFile log(m_log);
            return !mainWindow().id && log.open(QIODevice::ReadOnly)
                   && log.readAll().contains("Delete Singleton : ZConfiger");
        });
        if (!check(step, closed, QStringLiteral("the program did not close its window and settings after \"退出\"")))
            return false;
        if (!m_program->waitEnded(60000))
            m_program->stop();
        return true;
    }
    // Return ends the dialog with its default button.
    bool okAndClosed(const QString &step, const TopWindow &dialog)
    {
        m_x.key(QStringLiteral("Return"));
        return check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                     QStringLiteral("the settings dialog stayed open after Return"));
    }
};

// The display-mode program's own run (a suite of its own: a process and a server of its own)
class DisplaySettingsRoad : public SettingsRoad
{
};

} // namespace settingsroad

using namespace settingsroad;

TEST_F(SettingsRoad, PasswordAddressAndTokenAreKeptAndTheLockOpensOnlyWithThePassword)
{
    NEEDS(prepare(QStringLiteral("settings"), {QStringLiteral("1920x1080x24")}));
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(newProject(QStringLiteral("new-project"), QStringLiteral("settings-show"), false));

    {
        // "程序设置": the list, the device name, then the password; the hint, then the weather
        // service's address
        const QString step = QStringLiteral("password-typed");
        // A busy program may take the first keys before the page has them: typed again, as a
        // person who saw them go nowhere would
        for (int attempt = 0; attempt < 2; ++attempt) {
            const TopWindow dialog = openSettingsPage(step, 6);
            NEEDS(dialog.id != 0);
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Tab"));
            m_x.type(kPassword);
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Ctrl+A"));
            m_x.type(kWeather);
            stepDone(step);
            NEEDS(okAndClosed(step, dialog));
            if (XSession::waitFor(5000, [&] {
                    return storedSetting(QStringLiteral("ZorvanePassword")).toString().startsWith(QStringLiteral("pbkdf2-sha256$"))
                           && storedSetting(QStringLiteral("WeatherServiceAddress")).toString() == kWeather;
                }))
                break;
        }
        NEEDS(check(step, XSession::waitFor(10000, [&] {
                  return storedSetting(QStringLiteral("ZorvanePassword")).toString().startsWith(QStringLiteral("pbkdf2-sha256$"));
              }),
              QStringLiteral("the stored password is not a salted hash (%1 characters)")
                  .arg(storedSetting(QStringLiteral("ZorvanePassword")).toString().size())));
        check(step, !storedSetting(QStringLiteral("ZorvanePassword")).toString().contains(kPassword),
              QStringLiteral("the stored password holds the typed text"));
        check(step, storedSetting(QStringLiteral("WeatherServiceAddress")).toString() == kWeather,
              QStringLiteral("the stored weather service is \"%1\"").arg(storedSetting(QStringLiteral("WeatherServiceAddress")).toString()));
    }

    {
        // "连接设置": the Tiq box, the console address; then the text-command peers, the two
        // console rights and the cloud token
        const QString step = QStringLiteral("address-and-token");
        // A busy program may take the first keys before the page has them: typed again, as a
        // person who saw them go nowhere would
        for (int attempt = 0; attempt < 2; ++attempt) {
            const TopWindow dialog = openSettingsPage(step, 2);
            NEEDS(dialog.id != 0);
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Tab"));
            m_x.key(QStringLiteral("Ctrl+A"));
            m_x.type(QStringLiteral("127.0.0.2"));
            for (int i = 0; i < 4; ++i)
                m_x.key(QStringLiteral("Tab"));
            m_x.type(kToken);
            stepDone(step);
            NEEDS(okAndClosed(step, dialog));
            if (XSession::waitFor(5000, [&] { return storedSetting(QStringLiteral("CloudPlatformToken")).toString() == kToken; }))
                break;
        }
        check(step, XSession::waitFor(10000, [&] {
                  return storedSetting(QStringLiteral("ControlAddress")).toString() == QStringLiteral("127.0.0.2");
              }),
              QStringLiteral("the stored console address is \"%1\"").arg(storedSetting(QStringLiteral("ControlAddress")).toString()));
        check(step, storedSetting(QStringLiteral("CloudPlatformToken")).toString() == kToken,
              QStringLiteral("the cloud token was not stored (%1 characters stored)")
                  .arg(storedSetting(QStringLiteral("CloudPlatformToken")).toString().size()));
    }

    {
        const QString step = QStringLiteral("restart");
        NEEDS(quitAndEnd(step));
        NEEDS(startProgram(step, {}));
        check(step, storedSetting(QStringLiteral("ControlAddress")).toString() == QStringLiteral("127.0.0.2"),
              QStringLiteral("after the restart the console address is \"%1\"").arg(storedSetting(QStringLiteral("ControlAddress")).toString()));
        check(step, storedSetting(QStringLiteral("CloudPlatformToken")).toString() == kToken,
              QStringLiteral("after the restart the cloud token is gone"));
        check(step, storedSetting(QStringLiteral("WeatherServiceAddress")).toString() == kWeather,
              QStringLiteral("after the restart the weather service is \"%1\"").arg(storedSetting(QStringLiteral("WeatherServiceAddress")).toString()));
        const QStringList leaks = filesHolding(kToken) + filesHolding(kPassword);
        check(step, leaks.isEmpty(), QStringLiteral("the token or the password is written in %1").arg(leaks.join(QStringLiteral(", "))));
        stepDone(step);
    }

    {
        // "程序设置" opened again: only the hint is typed; the address shown is kept
        const QString step = QStringLiteral("weather-reopened");
        const TopWindow dialog = openSettingsPage(step, 6);
        NEEDS(dialog.id != 0);
        for (int i = 0; i < 3; ++i)
            m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("hint"));
        stepDone(step);
        NEEDS(okAndClosed(step, dialog));
        check(step, XSession::waitFor(10000, [&] { return storedSetting(QStringLiteral("ZorvanePasswordTip")).toString() == QStringLiteral("hint"); }),
              QStringLiteral("the hint typed was not stored (\"%1\")").arg(storedSetting(QStringLiteral("ZorvanePasswordTip")).toString()));
        check(step, storedSetting(QStringLiteral("WeatherServiceAddress")).toString() == kWeather,
              QStringLiteral("the page opened again stored the weather service \"%1\"").arg(storedSetting(QStringLiteral("WeatherServiceAddress")).toString()));
    }

    // The lock cover's blue ring round its lock, in the middle of the window
    const TopWindow main = mainWindow();
    const QRect middle = QRect(0, 0, 320, 320).translated(main.geometry.center() - QPoint(160, 160));
    const auto ringPixels = [&] { return countOf(m_x.grab(0, middle), isCoverBlue); };
    const int open = ringPixels();
    {
        const QString step = QStringLiteral("locked");
        focusMain();
        m_x.key(QStringLiteral("Ctrl+L"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return ringPixels() > open + 400; }),
                    QStringLiteral("Ctrl+L did not cover the window (%1 ring pixels, %2 before)").arg(ringPixels()).arg(open)));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("wrong-password");
        focusMain();
        const QList<TopWindow> before = m_x.topWindows();
        m_x.key(QStringLiteral("Ctrl+L"));
        const TopWindow prompt = waitNewWindow(before, 10000);
        NEEDS(check(step, prompt.id != 0, QStringLiteral("Ctrl+L on the locked window opened no password prompt")));
        waitPainted(prompt, 10000);
        m_x.focus(prompt);
        m_x.type(QStringLiteral("guess"));
        m_x.key(QStringLiteral("Return"));
        const bool red = XSession::waitFor(10000, [&] { return countOf(m_x.grab(0, prompt.geometry), isErrorRed) > 20; });
        check(step, red, QStringLiteral("a wrong password showed no red error line"));
        NEEDS(check(step, isShown(prompt), QStringLiteral("the prompt closed on a wrong password")));
        stepDone(step);

        const QString right = QStringLiteral("right-password");
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(kPassword);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(right, XSession::waitFor(10000, [&] { return !isShown(prompt); }),
                    QStringLiteral("the prompt stayed open with the right password")));
        check(right, XSession::waitFor(10000, [&] { return ringPixels() < open + 100; }),
              QStringLiteral("after the right password the window is still covered (%1 ring pixels)").arg(ringPixels()));
        stepDone(right);
    }
}

TEST_F(DisplaySettingsRoad, TheDisplayProgramOpensItsOwnSettings)
{
    NEEDS(prepare(QStringLiteral("settings-display"), {QStringLiteral("1920x1080x24")}));
    {
        QDir().mkpath(m_home + QStringLiteral("/.config/Zorvane Vox"));
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    const QString step = QStringLiteral("display-settings");
    focusMain();
    const QList<TopWindow> before = m_x.topWindows();
    m_x.key(QStringLiteral("Ctrl+K"));
    const TopWindow dialog = waitNewWindow(before, 10000);
    NEEDS(check(step, dialog.id != 0, QStringLiteral("Ctrl+K opened no settings dialog")));
    waitPainted(dialog, 10000);
    // The frame holds the 851 x 511 body inside its margins and title bar
    check(step, dialog.geometry.width() >= 851 && dialog.geometry.width() < 851 + 80 && dialog.geometry.height() >= 511
                    && dialog.geometry.height() < 511 + 160,
          QStringLiteral("the display settings are %1").arg(describe(dialog.geometry)));
    stepDone(step);
    m_x.key(QStringLiteral("Escape"));
    check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }), QStringLiteral("Escape left the settings open"));
}

} // namespace acceptance
