// The kiosk road in the display variant: a double click on the output window shows the kiosk grid
// with both covers; a tap on the blue cover plays its clip to its end and "返回" brings the grid
// back; the manage button (no password set) opens the settings dialog, whose export writes the
// desktop's file; the column count lowered to one with its "−" button, saved and left, a double
// click shows the page with the red cover alone over the whole band.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

#include "acceptanceroad.h"
#include "zvtestenv.h"

namespace acceptance {

namespace {
bool isKioskCoverRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 50 && qBlue(c) < 50;
}
bool isKioskCoverBlue(QRgb c)
{
    return qBlue(c) > 200 && qRed(c) < 50 && qGreen(c) < 50;
}
// The prompt's error line
bool isPromptErrorRed(QRgb c)
{
    return qRed(c) > 180 && qGreen(c) < 80 && qBlue(c) < 80;
}
// The player's end page offers "重播" on this colour
bool isKioskReplayTeal(QRgb c)
{
    return qAbs(qRed(c) - 0x86) < 12 && qAbs(qGreen(c) - 0xac) < 12 && qAbs(qBlue(c) - 0xa6) < 12;
}
} // namespace

class KioskRoad : public AcceptanceRoad
{
protected:
    TopWindow output() const { return m_x.findWindow(QStringLiteral("输出窗口"), 1); }
    TopWindow page() const { return m_x.findWindow(QStringLiteral("ZMediaClickPlayPage"), 0); }
    // The share (per cent) of a part of screen 0 (fractions) in a colour
    int share(double left, double top, double right, double bottom, const std::function<bool(QRgb)> &colour) const
    {
        const QSize size = m_x.screenSize(0);
        const QRect area(QPoint(int(size.width() * left), int(size.height() * top)),
                         QPoint(int(size.width() * right) - 1, int(size.height() * bottom) - 1));
        const QImage shot = m_x.grab(0, area);
        return findColour(shot, colour).count * 100 / qMax(1, shot.width() * shot.height());
    }
    // The two covers side by side over the page's middle band
    bool gridShown() const
    {
        return share(0.1, 0.3, 0.4, 0.7, isKioskCoverRed) > 80 && share(0.6, 0.3, 0.9, 0.7, isKioskCoverBlue) > 80;
    }
    // The red cover alone over the band: the grid of one cell
    bool redAloneShown() const
    {
        return share(0.1, 0.3, 0.4, 0.7, isKioskCoverRed) > 80 && share(0.6, 0.3, 0.9, 0.7, isKioskCoverRed) > 80
               && share(0.1, 0.3, 0.9, 0.7, isKioskCoverBlue) < 2;
    }
    bool showPageByDoubleClick(const QString &step, bool oneCell = false)
    {
        const TopWindow window = output();
        if (!check(step, window.id != 0, QStringLiteral("no output window on the second screen")))
            return false;
        m_x.doubleClick(window.screen, window.geometry.center());
        const bool shown = XSession::waitFor(20000, [&] { return page().id != 0 && (oneCell ? redAloneShown() : gridShown()); });
        return check(step, shown, QStringLiteral("after the double click on the output window the page %1; left %2% red, right %3% blue")
                                      .arg(page().id ? QStringLiteral("shows") : QStringLiteral("is not shown"))
                                      .arg(share(0.1, 0.3, 0.4, 0.7, isKioskCoverRed))
                                      .arg(share(0.6, 0.3, 0.9, 0.7, isKioskCoverBlue)));
    }
    // The inside of the prompt: centred in the page's outer frame, 11 px in from the page
    QRect promptArea() const
    {
        const QSize s = m_x.screenSize(0);
        return QRect(s.width() / 2 - 240 + 11, s.height() / 2 - 70 + 11, 480, 140).adjusted(12, 12, -12, -12);
    }
    // The prompt's password field
    QPoint passwordField() const
    {
        const QSize s = m_x.screenSize(0);
        return QPoint(s.width() / 2 - 5, s.height() / 2 + 11);
    }
    // Writes the display variant's settings: a 1 x 2 grid of a red and a blue cover with their
    // clips, and the manager password as older settings kept it (clear text), if any
    void writeSettings(const QString &password, QStringList *covers)
    {
        const QString config = m_home + QStringLiteral("/.config/Zorvane Vox");
        QDir().mkpath(config + QStringLiteral("/Display"));
        for (const char *colour : {"red", "blue"}) {
            QImage cover(160, 90, QImage::Format_RGB32);
            cover.fill(QColor(QLatin1String(colour)));
            *covers << m_home + QStringLiteral("/Documents/cover-%1.png").arg(QLatin1String(colour));
            cover.save(covers->last());
        }
        QSettings ini(config + QStringLiteral("/ZConfig.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
        ini.setValue(QStringLiteral("AioDemandLayout"), QStringLiteral("1|2"));
        ini.setValue(QStringLiteral("AioDemandMargin"), QStringLiteral("0|0|0|0"));
        ini.setValue(QStringLiteral("AioDemandStayTime"), 5);
        if (!password.isEmpty())
            ini.setValue(QStringLiteral("AioDemandMgrPwd"), password);
        QSettings cells(config + QStringLiteral("/Display/AioDemand.conf"), QSettings::IniFormat);
        const QStringList clips{clipPath(QStringLiteral("red")), clipPath(QStringLiteral("blue"))};
        for (int c = 0; c < 2; ++c) {
            cells.beginWriteArray(QStringLiteral("0-%1").arg(c), 1);
            cells.setArrayIndex(0);
            cells.setValue(QStringLiteral("No"), 1);
            cells.setValue(QStringLiteral("ThumbPath"), covers->at(c));
            cells.setValue(QStringLiteral("MediaPath"), clips.at(c));
            cells.endArray();
        }
    }
    // The manage button's middle on the full-screen page
    QPoint manageButton() const
    {
        const QSize s = m_x.screenSize(0);
        return QPoint(s.width() - s.width() / 20 + 25, s.height() - ((s.height() / 10) * 3) / 2 + 25);
    }
};

TEST_F(KioskRoad, DoubleClickShowsTheGridTapsPlayAndTheManagerExportsTheSettings)
{
    NEEDS(prepare(QStringLiteral("kiosk"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    // The display variant with a 1 x 2 grid of a red and a blue cover, each with its clip
    const QString config = m_home + QStringLiteral("/.config/Zorvane Vox");
    QDir().mkpath(config + QStringLiteral("/Display"));
    QStringList covers;
    for (const char *colour : {"red", "blue"}) {
        QImage cover(160, 90, QImage::Format_RGB32);
        cover.fill(QColor(QLatin1String(colour)));
        covers << m_home + QStringLiteral("/Documents/cover-%1.png").arg(QLatin1String(colour));
        ASSERT_TRUE(cover.save(covers.last()));
    }
    {
        QSettings ini(config + QStringLiteral("/ZConfig.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("ExeName"), QStringLiteral("Display"));
        ini.setValue(QStringLiteral("AioDemandLayout"), QStringLiteral("1|2"));
        ini.setValue(QStringLiteral("AioDemandMargin"), QStringLiteral("0|0|0|0"));
        ini.setValue(QStringLiteral("AioDemandStayTime"), 5);
        QSettings cells(config + QStringLiteral("/Display/AioDemand.conf"), QSettings::IniFormat);
        const QStringList clips{clipPath(QStringLiteral("red")), clipPath(QStringLiteral("blue"))};
        for (int c = 0; c < 2; ++c) {
            cells.beginWriteArray(QStringLiteral("0-%1").arg(c), 1);
            cells.setArrayIndex(0);
            cells.setValue(QStringLiteral("No"), 1);
            cells.setValue(QStringLiteral("ThumbPath"), covers.at(c));
            cells.setValue(QStringLiteral("MediaPath"), clips.at(c));
            cells.endArray();
        }
    }
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(check(QStringLiteral("output"), XSession::waitFor(30000, [&] { return output().id != 0; }),
                QStringLiteral("the display variant's project made no output window on the second screen")));

    {
        const QString step = QStringLiteral("grid");
        NEEDS(showPageByDoubleClick(step));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("tap-blue");
        const QSize s = m_x.screenSize(0);
        m_x.click(0, QPoint(s.width() * 3 / 4, s.height() / 2));
        // The player covers the page: the red cover goes
        NEEDS(check(step, XSession::waitFor(20000, [&] { return share(0.1, 0.3, 0.4, 0.7, isKioskCoverRed) < 5; }),
                    QStringLiteral("the tap on the blue cover left %1% of the red cover shown")
                        .arg(share(0.1, 0.3, 0.4, 0.7, isKioskCoverRed))));
        stepDone(step);
        // The clip plays to its end: the player's end page (not its failure page) offers "重播"
        // and, right of it, "返回"
        NEEDS(check(step, XSession::waitFor(40000, [&] { return share(0.3, 0.4, 0.5, 0.6, isKioskReplayTeal) > 2; }),
                    QStringLiteral("the clip's end page did not come")));
        m_x.click(0, QPoint(s.width() / 2 + 140, s.height() / 2));
        NEEDS(check(step, XSession::waitFor(20000, [&] { return gridShown(); }),
                    QStringLiteral("\"返回\" did not bring the grid back")));
    }

    TopWindow dialog;
    {
        // No password set: the manage button leaves the page for the settings dialog at once
        const QString step = QStringLiteral("manage");
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, manageButton());
        dialog = waitNewWindow(before, 20000);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("the manage button opened no settings dialog")));
        NEEDS(check(step, waitPainted(dialog, 20000), QStringLiteral("the settings dialog did not settle")));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return page().id == 0; }),
                    QStringLiteral("the page stayed up under the dialog")));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("export");
        const QString target = m_home + QStringLiteral("/Desktop/点播设置.zdt");
        QFile::remove(target);
        QList<TopWindow> before = m_x.topWindows();
        // The export button: first in the bottom band
        clickIn(dialog, QPoint(48, dialog.geometry.height() - 92));
        const TopWindow chooser = waitNewWindow(before, 20000);
        NEEDS(check(step, chooser.id != 0, QStringLiteral("the export button opened no file dialog")));
        NEEDS(check(step, waitPainted(chooser, 20000), QStringLiteral("the export's file dialog did not settle")));
        before = m_x.topWindows();
        // The proposed file on the desktop, taken as it stands: "保存" at the dialog's right
        clickIn(chooser, QPoint(chooser.geometry.width() - 55, chooser.geometry.height() - 58));
        NEEDS(check(step, XSession::waitFor(20000, [&] { return QFile::exists(target); }),
                    QStringLiteral("no %1 after the file dialog").arg(target)));
        const TopWindow done = waitNewWindow(before, 20000);
        check(step, done.id != 0, QStringLiteral("no message after the export"));
        check(step, done.id == 0 || waitPainted(done, 10000), QStringLiteral("the export's message did not settle"));
        // "数据导出成功!" with its one button "确认" at the bottom's middle
        clickIn(done, QPoint(done.geometry.width() / 2, done.geometry.height() - 37));
        check(step, XSession::waitFor(10000, [&] { return !isShown(done); }), QStringLiteral("the export's message stayed"));
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject top = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray cells = top.value(QStringLiteral("layoutCellData")).toArray();
        QStringList thumbs;
        for (const QJsonValue &cell : cells)
            thumbs << cell.toObject().value(QStringLiteral("files")).toArray().at(0).toObject().value(QStringLiteral("thumbPath")).toString();
        check(step, thumbs == covers, QStringLiteral("the file holds the covers %1").arg(thumbs.join(QStringLiteral(", "))));
        check(step, top.value(QStringLiteral("layoutCol")).toInt() == 2 && top.value(QStringLiteral("layoutRow")).toInt() == 1,
              QStringLiteral("the file holds a %1 x %2 grid").arg(top.value(QStringLiteral("layoutRow")).toInt()).arg(top.value(QStringLiteral("layoutCol")).toInt()));
        check(step, top.contains(QStringLiteral("mgrPwd")) && top.value(QStringLiteral("mgrPwd")).toString().isEmpty(),
              QStringLiteral("the file's password is not the empty one"));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("one-column");
        XSession::waitFor(5000, [&] { return isShown(dialog); });
        // The grid preview's two cells, below "媒体文件" on the left
        const QRect preview = QRect(dialog.geometry.topLeft() + QPoint(108, 304), QSize(108, 50));
        const auto previewBlue = [&] { return findColour(m_x.grab(0, preview), isKioskCoverBlue).count; };
        NEEDS(check(step, previewBlue() > 500, QStringLiteral("the dialog's grid shows no blue cell")));
        // "−" of "列", left of its value under the grid
        clickIn(dialog, QPoint(306, dialog.geometry.height() - 181));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return previewBlue() < 20; }),
                    QStringLiteral("after \"−\" of \"列\" the dialog's grid still shows %1 blue pixels").arg(previewBlue())));
        stepDone(step);
    }

    {
        const QString step = QStringLiteral("save-and-reopen");
        // "保存并退出": the second of the three buttons at the bottom right
        clickIn(dialog, QPoint(dialog.geometry.width() - 247, dialog.geometry.height() - 92));
        NEEDS(check(step, XSession::waitFor(20000, [&] { return !isShown(dialog); }),
                    QStringLiteral("\"保存并退出\" left the dialog open")));
        const QString layout = storedSetting(QStringLiteral("AioDemandLayout")).toString();
        check(step, layout == QStringLiteral("1|1"), QStringLiteral("the settings keep the layout \"%1\"").arg(layout));
        NEEDS(showPageByDoubleClick(step, true));
        stepDone(step);
    }
}

} // namespace acceptance

namespace acceptance {

TEST_F(KioskRoad, TheManagerPasswordGuardsTheSettings)
{
    NEEDS(prepare(QStringLiteral("kioskpwd"), {QStringLiteral("1920x1080x24"), QStringLiteral("1280x720x24")}));
    QStringList covers;
    writeSettings(QStringLiteral("kiosk7"), &covers);
    NEEDS(startProgram(QStringLiteral("start"), {}));
    NEEDS(check(QStringLiteral("output"), XSession::waitFor(30000, [&] { return output().id != 0; }),
                QStringLiteral("the display variant's project made no output window on the second screen")));
    NEEDS(showPageByDoubleClick(QStringLiteral("grid")));
    const QRect prompt = promptArea();
    const auto promptShown = [&] {
        const QImage shot = m_x.grab(0, prompt);
        return findColour(shot, [](QRgb c) { return qAbs(qRed(c) - 0x40) < 6 && qAbs(qGreen(c) - 0x40) < 6; }).count
               > shot.width() * shot.height() / 3;
    };
    {
        const QString step = QStringLiteral("wrong-password");
        m_x.click(0, manageButton());
        NEEDS(check(step, XSession::waitFor(10000, promptShown), QStringLiteral("the manage button opened no prompt")));
        m_x.click(0, passwordField());
        m_x.type(QStringLiteral("wrong"));
        // Tab to "进入" keeps the prompt; space presses it
        m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("space"));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return findColour(m_x.grab(0, prompt), isPromptErrorRed).count > 20; }),
                    QStringLiteral("a wrong password showed no \"密码错误!\"")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("press-outside");
        const QSize s = m_x.screenSize(0);
        m_x.click(0, QPoint(5, s.height() / 2));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return !promptShown(); }),
                    QStringLiteral("a press on the page's edge left the prompt open")));
        stepDone(step);
    }
    {
        const QString step = QStringLiteral("right-password");
        m_x.click(0, manageButton());
        NEEDS(check(step, XSession::waitFor(10000, promptShown), QStringLiteral("the manage button opened no second prompt")));
        check(step, findColour(m_x.grab(0, prompt), isPromptErrorRed).count < 5, QStringLiteral("the new prompt shows the old error"));
        const QList<TopWindow> before = m_x.topWindows();
        m_x.click(0, passwordField());
        m_x.type(QStringLiteral("kiosk7"));
        m_x.key(QStringLiteral("Tab"));
        m_x.key(QStringLiteral("space"));
        const TopWindow dialog = waitNewWindow(before, 20000);
        NEEDS(check(step, dialog.id != 0, QStringLiteral("the right password opened no settings dialog")));
        NEEDS(check(step, XSession::waitFor(10000, [&] { return page().id == 0; }), QStringLiteral("the page stayed up")));
        const QString stored = storedSetting(QStringLiteral("AioDemandMgrPwd")).toString();
        check(step, stored.startsWith(QStringLiteral("pbkdf2-sha256$")),
              QStringLiteral("the settings file holds the password as \"%1\"").arg(stored.left(16)));
        stepDone(step);
    }
}

} // namespace acceptance
