// The serial road in the real program: two pseudo-terminals named in "SerialPortPaths" stand for
// two serial ports. Both are greeted by the type probes each second; one answers as an Omni console
// and is probed no more, its Omni device is listed in "Omni配置" and switched on from there; the
// other, set to "显示面板" in "COM口", is greeted, switched on and gets status pages from its next
// answer on; the central-control configuration is edited,
// exported, imported, saved and opened again; quitting switches the panel off.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include "acceptanceroad.h"
#include "ptypair.h"
#include "roadwaits.h"

namespace acceptance {

namespace serialroad {

const QByteArray kGreeting = QByteArray::fromHex("aa00cc33c33c");
const QByteArray kSplicerQuery = QByteArray::fromHex("e901010000eb0d0a");
// Omni's identify: model byte A0
const QByteArray kPowerOn = QByteArray::fromHex("aa7001cc33c33c");
const QByteArray kPowerOff = QByteArray::fromHex("aa7000cc33c33c");
// The processor bar's background, drawn on the first page
const QByteArray kBarBackground = QByteArray::fromHex("aa710100c00043010c004d00c00043cc33c33c");
const QByteArray kOmniIdentify = QByteArray::fromHex("1400000a00a000be0d0a");
// An Omni status report: device 1, switched off, 3840 x 2160; and the switch-on command
const QByteArray kOmniReportOff = [] {
    QByteArray report = QByteArray::fromHex("14ff000f000100000f000870");
    quint8 sum = 0;
    for (char c : report)
        sum = quint8(sum + quint8(c));
    return report.append(char(sum)).append("\r\n", 2);
}();
const QByteArray kOmniSwitchOn = QByteArray::fromHex("14fff10a00aa00b80d0a");
// Rows of the "设置" menu, and places in the Omni dialog and the port list
const int kOmniRow = 7;
const int kComRow = 8;
const QPoint kOmniSwitch(432, 139);
const QPoint kOmniClose(293, 421);
// The second row's type box: the typed console comes first
const QPoint kPanelType(367, 129);
const QPoint kComClose(293, 391);

// Reads the master until it holds the pattern; what came stays in *seen.
bool heard(PtyPair &pty, QByteArray *seen, const QByteArray &pattern, int timeoutMs = 20000)
{
    return XSession::waitFor(timeoutMs, [&] {
        *seen += pty.readAvailable();
        return seen->contains(pattern);
    });
}

// Places in the central-control dialog, from its window's top-left corner
const int kCentralControlRow = 9;
const QPoint kAddModule(162, 122);
const QPoint kImport(1064, 69);
const QPoint kExport(1108, 69);
const QPoint kSaveAndClose(572, 649);
const QPoint kClose(676, 649);
// The name and the delete button of a module row
QPoint moduleRow(int row)
{
    return QPoint(80, 153 + 30 * row);
}
QPoint moduleDelete(int row)
{
    return QPoint(161, 153 + 30 * row);
}

// The modules of a "ModuleList" envelope without their GUIDs (a module made in the dialog gets
// one each time it is read).
QJsonArray withoutGuids(const QJsonObject &envelope)
{
    QJsonArray out;
    for (const QJsonValue &value : envelope.value(QStringLiteral("ModuleList")).toArray()) {
        QJsonObject module = value.toObject();
        module.remove(QStringLiteral("guid"));
        out.append(module);
    }
    return out;
}

QJsonObject readEnvelope(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

QStringList moduleNames(const QJsonObject &envelope)
{
    QStringList names;
    for (const QJsonValue &value : envelope.value(QStringLiteral("ModuleList")).toArray())
        names << value.toObject().value(QStringLiteral("moduleName")).toString();
    return names;
}

class SerialRoad : public AcceptanceRoad
{
protected:
    TopWindow openCentralControl(const QString &step)
    {
        const TopWindow dialog = openSettingsEntry(step, kCentralControlRow, QStringLiteral("中控配置"));
        if (dialog.id != 0)
            waitPainted(dialog, 10000);
        return dialog;
    }
    // A click that opens the file dialog of that title, the path typed into it and Enter; false
    // (with a failure) when no such dialog came or it stayed open.
    bool chooseFile(const QString &step, const TopWindow &owner, const QPoint &button, const QString &title,
                    const QString &path)
    {
        clickIn(owner, button);
        TopWindow chooser;
        XSession::waitFor(10000, [&] {
            chooser = m_x.findWindow(title);
            return chooser.id != 0 && chooser.geometry.width() > 300;
        });
        if (!check(step, chooser.id != 0, QStringLiteral("no file dialog \"%1\" opened").arg(title)))
            return false;
        return enterPath(step, chooser, path);
    }
    // The export through its file dialog; the file's envelope once it is there.
    QJsonObject exportTo(const QString &step, const TopWindow &owner, const QString &path)
    {
        if (!chooseFile(step, owner, kExport, QStringLiteral("导出配置"), path))
            return QJsonObject();
        XSession::waitFor(10000, [&] { return QFile::exists(path); });
        return readEnvelope(path);
    }
    bool settled(const TopWindow &window, const QImage &before) const { return settledSince(m_x, window, before); }
    QJsonObject storedModules() const
    {
        return QJsonDocument::fromJson(storedSetting(QStringLiteral("CentralCtrlData")).toByteArray()).object();
    }
};

} // namespace serialroad

using namespace serialroad;

TEST_F(SerialRoad, ProbedPortsBecomeAPanelAndAConsoleAndThePanelIsSwitchedOffAtQuit)
{
    NEEDS(prepare(QStringLiteral("serial"), {QStringLiteral("1920x1080x24")}));
    PtyPair panel, console;
    ASSERT_TRUE(panel.isValid() && console.isValid());
    {
        QDir().mkpath(m_home + QStringLiteral("/.config/Zorvane Vox"));
        QSettings store(m_home + QStringLiteral("/.config/Zorvane Vox/ZConfig.ini"), QSettings::IniFormat);
        store.setValue(QStringLiteral("SerialPortPaths"), panel.slavePath() + QLatin1Char(';') + console.slavePath());
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));

    {
        const QString step = QStringLiteral("probed");
        QByteArray panelSeen, consoleSeen;
        NEEDS(check(step, heard(panel, &panelSeen, kGreeting) && heard(panel, &panelSeen, kSplicerQuery),
                    QStringLiteral("the first port heard %1").arg(QString::fromLatin1(panelSeen.toHex()))));
        NEEDS(check(step, heard(console, &consoleSeen, kGreeting) && heard(console, &consoleSeen, kSplicerQuery),
                    QStringLiteral("the second port heard %1").arg(QString::fromLatin1(consoleSeen.toHex()))));
        stepDone(step);
    }

    {
        // Once typed, the console gets no more probes: after two further probe periods none came
        const QString step = QStringLiteral("console-typed");
        ASSERT_TRUE(console.write(kOmniIdentify));
        QByteArray seen;
        XSession::waitFor(2500, [&] {
            seen += console.readAvailable();
            return false;
        });
        seen.clear();
        XSession::waitFor(2500, [&] {
            seen += console.readAvailable();
            return false;
        });
        NEEDS(check(step, !seen.contains(kSplicerQuery),
                    QStringLiteral("the console was still probed: %1").arg(QString::fromLatin1(seen.toHex()))));
        stepDone(step);
    }

    {
        // The console reports an Omni device, switched off; "Omni配置" lists it and its switch
        // goes to the console's line
        const QString step = QStringLiteral("omni");
        ASSERT_TRUE(console.write(kOmniReportOff));
        const TopWindow dialog = openSettingsEntry(step, kOmniRow, QStringLiteral("Omni配置"));
        NEEDS(dialog.id != 0);
        waitPainted(dialog, 10000);
        console.readAvailable();
        clickIn(dialog, kOmniSwitch);
        QByteArray seen;
        NEEDS(check(step, heard(console, &seen, kOmniSwitchOn),
                    QStringLiteral("the console line heard %1").arg(QString::fromLatin1(seen.toHex()))));
        stepDone(step);
        clickIn(dialog, kOmniClose);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the Omni dialog stayed open after \"关闭\"")));
    }

    {
        // "COM口": the other port chosen as "显示面板" is greeted and switched on, and gets status
        // pages from its next answer on
        const QString step = QStringLiteral("panel-pages");
        const TopWindow dialog = openSettingsEntry(step, kComRow, QStringLiteral("COM口"));
        NEEDS(dialog.id != 0);
        waitPainted(dialog, 10000);
        // The type list opens as a window of its own; the keys go to it only once it shows (on
        // the closed box each key would choose a type)
        const QList<TopWindow> before = m_x.topWindows();
        clickIn(dialog, kPanelType);
        const TopWindow list = waitNewWindow(before, 10000);
        NEEDS(check(step, list.id != 0, QStringLiteral("the type list did not open")));
        NEEDS(check(step, waitPainted(list, 10000), QStringLiteral("the type list did not settle")));
        for (int i = 0; i < 7; ++i)
            m_x.key(QStringLiteral("Down"));
        m_x.key(QStringLiteral("Return"));
        QByteArray seen;
        NEEDS(check(step, heard(panel, &seen, kPowerOn),
                    QStringLiteral("the panel heard %1").arg(QString::fromLatin1(seen.right(120).toHex()))));
        stepDone(step);
        clickIn(dialog, kComClose);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the port list stayed open after \"关闭\"")));
        ASSERT_TRUE(panel.write(QByteArray::fromHex("aa01cc33c33c")));
        NEEDS(check(step, heard(panel, &seen, kBarBackground),
                    QStringLiteral("the panel got no page: %1").arg(QString::fromLatin1(seen.right(120).toHex()))));
    }

    {
        // "中控配置": a module added and renamed, the list exported to a typed path, the module
        // deleted (a second export shows it gone), the first file imported, saved and closed
        const QString step = QStringLiteral("central-control");
        const TopWindow dialog = openCentralControl(step);
        NEEDS(dialog.id != 0);
        QImage before = lookAt(m_x, dialog);
        clickIn(dialog, kAddModule);
        NEEDS(check(step, settled(dialog, before), QStringLiteral("the list showed no new module after the add button")));
        before = lookAt(m_x, dialog);
        m_x.doubleClick(dialog.screen, dialog.geometry.topLeft() + moduleRow(2));
        NEEDS(check(step, settled(dialog, before), QStringLiteral("the new module's name opened no editor")));
        before = lookAt(m_x, dialog);
        m_x.key(QStringLiteral("Ctrl+A"));
        m_x.type(QStringLiteral("Lights1"));
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, settled(dialog, before), QStringLiteral("the module's row showed nothing of the typed name")));
        const QString exported = m_home + QStringLiteral("/modules.ini");
        const QString afterDelete = m_home + QStringLiteral("/after-delete.ini");
        const QJsonObject first = exportTo(step, dialog, exported);
        NEEDS(check(step, moduleNames(first) == QStringList({QStringLiteral("模块1"), QStringLiteral("拼接器"), QStringLiteral("Lights")}),
                    QStringLiteral("the export holds %1").arg(moduleNames(first).join(QLatin1Char(',')))));
        // "确认删除所选模块?" asks; Enter gives its "Ok", and the row leaves the list
        before = lookAt(m_x, dialog);
        const QList<TopWindow> shown = m_x.topWindows();
        clickIn(dialog, moduleDelete(2));
        const TopWindow question = waitNewWindow(shown, 15000);
        NEEDS(check(step, question.id != 0, QStringLiteral("the delete button asked nothing")));
        NEEDS(check(step, waitPainted(question, 10000), QStringLiteral("the delete's question did not settle")));
        m_x.focus(question);
        m_x.key(QStringLiteral("Return"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(question); }),
                    QStringLiteral("the delete's question stayed after Enter")));
        NEEDS(check(step, settled(dialog, before), QStringLiteral("the list did not change after the delete")));
        const QJsonObject second = exportTo(step, dialog, afterDelete);
        NEEDS(check(step, moduleNames(second) == QStringList({QStringLiteral("模块1"), QStringLiteral("拼接器")}),
                    QStringLiteral("after the delete the export holds %1").arg(moduleNames(second).join(QLatin1Char(',')))));
        NEEDS(chooseFile(step, dialog, kImport, QStringLiteral("导入配置"), exported));
        clickIn(dialog, kSaveAndClose);
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !isShown(dialog); }),
                    QStringLiteral("the dialog stayed open after \"保存并关闭\"")));
        const QJsonObject stored = storedModules();
        NEEDS(check(step, withoutGuids(stored) == withoutGuids(first),
                    QStringLiteral("ZConfig.ini holds %1").arg(moduleNames(stored).join(QLatin1Char(',')))));
        stepDone(step);

        // Opened again: what it shows exports as what was saved
        const QString again = QStringLiteral("central-control-again");
        const TopWindow reopened = openCentralControl(again);
        NEEDS(reopened.id != 0);
        const QString reexported = m_home + QStringLiteral("/reopened.ini");
        const QJsonObject third = exportTo(again, reopened, reexported);
        check(again, withoutGuids(third) == withoutGuids(first),
              QStringLiteral("the reopened dialog exports %1").arg(moduleNames(third).join(QLatin1Char(','))));
        clickIn(reopened, kClose);
        NEEDS(check(again, XSession::waitFor(10000, [&] { return !isShown(reopened); }),
                    QStringLiteral("the dialog stayed open after \"关闭\"")));
        stepDone(again);
    }

    {
        const QString step = QStringLiteral("quit");
        panel.readAvailable();
        NEEDS(quitProgram(step));
        QByteArray seen;
        NEEDS(check(step, heard(panel, &seen, kPowerOff, 5000),
                    QStringLiteral("the panel heard at quit %1").arg(QString::fromLatin1(seen.right(60).toHex()))));
        const QString comList = storedSetting(QStringLiteral("ComList")).toString();
        check(step, comList.contains(QStringLiteral(",7")),
              QStringLiteral("ComList after quitting is \"%1\"").arg(comList));
        stepDone(step);
    }
}

} // namespace acceptance
