// The screen editor's canvases as the engine draws them on software OpenGL: the border frames of
// outputs and screens in their colours, and what the operator's changes do to them.

#include <QCoreApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include "screeneditfixture.h"
#include "model/stage/st_monitoredititem.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/stage/zmonitormanager.h"
#include "surfaces/views/zmonitoreditform.h"
#include "surfaces/views/zmonitoreditwidget.h"
#include "surfaces/views/zrendereditwidget.h"
#include "zvtestenv.h"

namespace screenedittest {

namespace {
// Counts the X errors Qt reports while it lives.
class XErrorCount
{
public:
    XErrorCount()
    {
        s_count = 0;
        s_previous = qInstallMessageHandler(&XErrorCount::handle);
    }
    ~XErrorCount() { qInstallMessageHandler(s_previous); }
    int count() const { return s_count; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Without a window manager Qt sets the focus itself, and a focus asked for a window the
        // server no longer shows fails with BadMatch: a race of the bare server, nothing drawn wrong
        const bool focusRace = message.contains(QLatin1String("BadMatch")) && message.contains(QLatin1String("SetInputFocus"));
        if (message.contains(QLatin1String("XCB error")) && !focusRace)
            ++s_count;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline int s_count = 0;
    static inline QtMessageHandler s_previous = nullptr;
};

// The mean colour of a part of an image.
QRgb meanColour(const QImage &image, const QRect &part)
{
    qint64 r = 0;
    qint64 g = 0;
    qint64 b = 0;
    qint64 n = 0;
    const QRect inside = part & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    }
    return n ? qRgb(int(r / n), int(g / n), int(b / n)) : qRgb(0, 0, 0);
}

bool nearColour(QRgb a, QRgb b, int limit)
{
    return qAbs(qRed(a) - qRed(b)) <= limit && qAbs(qGreen(a) - qGreen(b)) <= limit
           && qAbs(qBlue(a) - qBlue(b)) <= limit;
}

constexpr QRgb OutputFrame = qRgb(0x80, 0x34, 0xDD);
constexpr QRgb ScreenFrame = qRgb(0xFF, 0x38, 0x38);

// The box around the pixels near the colour.
QRect colourBox(const QImage &image, QRgb colour)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isNear(image.pixel(x, y), colour))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
} // namespace

class ScreenEditPicture : public ScreenEdit
{
protected:
    static void SetUpTestSuite() { startEngine(false); }

    // The dialog as Qt paints it, with the engine's pictures of both canvases as the X server
    // shows them.
    static QPixmap screenshot(QDialog *dialog, ZMonitorEditWidget *editor)
    {
        QPixmap shot = dialog->grab();
        QPainter painter(&shot);
        for (ZRenderEditWidget *canvas : {editor->form().renderWidget_msMapEdit, editor->form().renderWidget_ScreenEffectEdit}) {
            QWidget *area = canvas->renderArea();
            const QPoint at = area->mapTo(dialog, QPoint(0, 0));
            painter.drawPixmap(at, dialog->windowHandle()->screen()->grabWindow(dialog->winId(), at.x(), at.y(),
                                                                                area->width(), area->height()));
        }
        return shot;
    }

    // Waits until the canvas shows the colour (or no longer shows it).
    bool waitForColour(ZRenderEditWidget *canvas, QRgb colour, bool shown)
    {
        return zvtest::waitUntil([&] { return (countNear(shownPicture(canvas), colour) > 0) == shown; }, 20000);
    }
};

TEST_F(ScreenEditPicture, OutputsAndScreensShowTheirFramesAndARemovedScreenGoes)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("DrawLine"), false);
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080);
    addScreen(QStringLiteral("A"), 0, 0, 960, 540);
    openEditor();
    ZRenderEditWidget *map = editor->form().renderWidget_msMapEdit;
    ZRenderEditWidget *layout = editor->form().renderWidget_ScreenEffectEdit;
    ASSERT_TRUE(waitForColour(map, OutputFrame, true)) << "the output's frame on the mapping canvas";
    ASSERT_TRUE(waitForColour(map, ScreenFrame, true)) << "the screen's frame on the mapping canvas";
    ASSERT_TRUE(waitForColour(layout, ScreenFrame, true)) << "the screen's frame on the layout canvas";
    EXPECT_EQ(countNear(shownPicture(layout), OutputFrame), 0) << "outputs are not on the layout canvas";
    // The screen covers the output's top-left quarter
    const QImage mapped = shownPicture(map);
    const QRect output = colourBox(mapped, OutputFrame);
    const QRect quarter = colourBox(mapped, ScreenFrame);
    EXPECT_GT(output.width(), 40);
    EXPECT_NEAR(quarter.left(), output.left(), 3);
    EXPECT_NEAR(quarter.top(), output.top(), 3);
    EXPECT_NEAR(quarter.width(), output.width() / 2.0, 4);
    EXPECT_NEAR(quarter.height(), output.height() / 2.0, 4);

    // Deleting the screen takes its frames off both canvases; the output stays
    st_MonitorEditItem *screen = itemNamed(*editor, QStringLiteral("A"));
    ASSERT_NE(screen, nullptr);
    editor->selectItemOfLabel(screen->label);
    editor->execMenuCommand(1289);
    EXPECT_TRUE(waitForColour(map, ScreenFrame, false));
    EXPECT_TRUE(waitForColour(layout, ScreenFrame, false));
    EXPECT_GT(countNear(shownPicture(map), OutputFrame), 0);
}

// The dialog the program opens shows every output and screen on its canvases; Cancel changes
// nothing. With ZV_SCREENSHOT set the shown dialog is saved there.
TEST_F(ScreenEditPicture, TheDialogShowsTheLayoutAndCancelKeepsIt)
{
    ZConfiger::instance()->setConfigValue(QStringLiteral("DrawLine"), false);
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080, 0);
    addOutput(QStringLiteral("Monitor2"), 1920, 0, 1920, 1080);
    addScreen(QStringLiteral("屏幕1"), 0, 0, 960, 1080);
    addScreen(QStringLiteral("屏幕2"), 960, 0, 1920, 1080);
    addScreen(QStringLiteral("屏幕3"), 2880, 0, 960, 1080);
    bool mapShown = false;
    bool layoutShown = false;
    onModal([&](QDialog *dialog) {
        auto *shown = dialog->findChild<ZMonitorEditWidget *>();
        if (shown) {
            mapShown = waitForColour(shown->form().renderWidget_msMapEdit, OutputFrame, true)
                && waitForColour(shown->form().renderWidget_msMapEdit, ScreenFrame, true);
            layoutShown = waitForColour(shown->form().renderWidget_ScreenEffectEdit, ScreenFrame, true);
            const QString shot = qEnvironmentVariable("ZV_SCREENSHOT");
            if (!shot.isEmpty() && dialog->windowHandle())
                screenshot(dialog, shown).save(shot);
        }
        auto *frame = dialog->findChild<ZFrameDialog *>();
        QAbstractButton *cancel = frame ? frame->button(ZFrameDialog::Cancel) : nullptr;
        if (cancel)
            cancel->click();
        else
            dialog->reject();
    });
    EXPECT_EQ(ZMonitorEditWidget::runDialog(nullptr), int(ZFrameDialog::Cancel));
    EXPECT_TRUE(mapShown);
    EXPECT_TRUE(layoutShown);
    EXPECT_EQ(manager->monitorList().size(), 2);
    EXPECT_EQ(manager->screenList().size(), 3);
}

// The dialog as the X server shows it: its frame, title, lists and buttons are drawn where Qt
// paints them (not a black or see-through box) and Qt meets no X error while it runs.
TEST_F(ScreenEditPicture, TheOpenedDialogIsDrawnOnTheServerWithoutXErrors)
{
    addOutput(QStringLiteral("Monitor1"), 0, 0, 1920, 1080, 0);
    addScreen(QStringLiteral("屏幕1"), 0, 0, 960, 1080);
    XErrorCount errors;
    QStringList wrong;
    bool seen = false;
    onModal([&](QDialog *dialog) {
        auto *shown = dialog->findChild<ZMonitorEditWidget *>();
        auto *frame = dialog->findChild<ZFrameDialog *>();
        if (shown && frame) {
            seen = waitForColour(shown->form().renderWidget_msMapEdit, ScreenFrame, true);
            // Parts Qt paints itself: the buttons, the lists' heads and the frame's title row
            QList<QWidget *> parts;
            for (ZFrameDialog::StandardButton which : {ZFrameDialog::Ok, ZFrameDialog::Cancel, ZFrameDialog::Apply})
                parts << frame->button(which);
            parts << shown->form().listWidget_monitor << shown->form().listWidget_screen;
            const QImage painted = dialog->grab().toImage();
            const auto onServer = [dialog] {
                return dialog->windowHandle()->screen()->grabWindow(dialog->winId()).toImage();
            };
            for (QWidget *part : parts) {
                const QRect at(part->mapTo(dialog, QPoint(0, 0)) * dialog->devicePixelRatioF(),
                               part->size() * dialog->devicePixelRatioF());
                const QRgb expected = meanColour(painted, at);
                const bool drawn = zvtest::waitUntil(
                    [&] { return nearColour(meanColour(onServer(), at), expected, 12); }, 10000);
                if (!drawn)
                    wrong << part->objectName() + QStringLiteral(" shows %1 for %2")
                                                      .arg(meanColour(onServer(), at), 0, 16)
                                                      .arg(expected, 0, 16);
            }
        }
        dialog->reject();
    });
    ZMonitorEditWidget::runDialog(nullptr);
    EXPECT_TRUE(seen) << "the mapping canvas shows the screen";
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(errors.count(), 0) << "X errors while the dialog ran";
}

} // namespace screenedittest
