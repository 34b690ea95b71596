#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "toolkittestutil.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogdisplay.h"

using FD = ZFrameDialog;

namespace framedialogtest {

// A content that records its hooks and can refuse Ok.
class Content : public ZDialogContentBase
{
public:
    explicit Content(QSize size = QSize(200, 100))
    {
        resize(size);
    }
    void setParam(void *param) override { input = *static_cast<int *>(param); }
    void getParam(void *result) override { *static_cast<int *>(result) = input * 2; }
    bool onOk() override
    {
        calls << QStringLiteral("ok");
        return okAnswer;
    }
    void onCancel() override { calls << QStringLiteral("cancel"); }
    void onApply() override { calls << QStringLiteral("apply"); }
    void onClose() override { calls << QStringLiteral("close"); }
    void hideButtons(FD::StandardButtons mask) { updateButtonMask(mask); }
    QStringList calls;
    bool okAnswer = true;
    int input = 0;
};

QAbstractButton *closeButton(FD *frame)
{
    return frame->findChild<QAbstractButton *>(QStringLiteral("close"));
}

// Clicks a button of the running frame (queued, once the dialog is up).
void clickLater(FD *frame, FD::StandardButton which)
{
    toolkittest::onModal([frame, which](QDialog *) { frame->button(which)->click(); });
}

} // namespace framedialogtest

using framedialogtest::Content;

TEST(FrameDialog, StandardButtonTable)
{
    struct Row
    {
        FD::StandardButton value;
        int role;
        const char *text;
        QSize size;
    };
    const Row rows[] = {
        {FD::Ok, 3, "确认", {60, 26}},      {FD::Save, 3, "保存", {60, 26}},     {FD::SaveAll, 3, "全部保存", {60, 26}},
        {FD::Yes, 2, "是", {48, 26}},       {FD::YesToAll, 2, "全是", {60, 26}}, {FD::No, 5, "否", {48, 26}},
        {FD::NoToAll, 5, "全否", {60, 26}}, {FD::Abort, 6, "退出", {60, 26}},    {FD::Retry, 3, "重试", {60, 26}},
        {FD::Ignore, 3, "忽略", {60, 26}},  {FD::Close, 6, "关闭", {60, 26}},    {FD::Cancel, 6, "取消", {60, 26}},
        {FD::Discard, 4, "放弃", {60, 26}}, {FD::Help, 7, "帮助", {60, 26}},     {FD::Apply, 0, "应用", {60, 26}},
        {FD::Reset, 1, "重置", {60, 26}},
    };
    FD frame;
    for (const Row &row : rows) {
        QAbstractButton *b = frame.button(row.value);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(FD::buttonRole(b), row.role) << row.text;
        EXPECT_EQ(FD::standardButton(b), row.value);
        EXPECT_EQ(b->size(), row.size) << row.text;
        EXPECT_EQ(frame.button(row.value), b); // made once
    }
    EXPECT_EQ(frame.button(FD::NoButton), nullptr);
    QAbstractButton *unknown = frame.button(FD::StandardButton(0x2));
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->text().isEmpty());
    EXPECT_EQ(FD::buttonRole(unknown), 0);
    EXPECT_TRUE(frame.buttonRow().isEmpty()); // button() does not add to the row
}

TEST(FrameDialog, RowOrderDefaultApplyAndRefusedOk)
{
    auto *content = new Content;
    FD frame(QStringLiteral("T"), content, FD::Ok | FD::Cancel | FD::Apply);
    EXPECT_EQ(frame.defaultButtonValue(), frame.button(FD::Ok));
    content->okAnswer = false;
    QStringList order;
    bool openAfterApply = false, openAfterRefusal = false;
    toolkittest::onModal([&](QDialog *dialog) {
        for (QAbstractButton *b : frame.buttonRow())
            order << b->text();
        frame.button(FD::Apply)->click();
        openAfterApply = dialog->isVisible();
        frame.button(FD::Ok)->click();
        openAfterRefusal = dialog->isVisible();
        content->okAnswer = true;
        frame.button(FD::Ok)->click();
    });
    EXPECT_EQ(frame.exec(), int(FD::Ok));
    EXPECT_EQ(order, (QStringList{QStringLiteral("应用"), QStringLiteral("确认"), QStringLiteral("取消")}));
    EXPECT_TRUE(openAfterApply);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(content->calls, (QStringList{QStringLiteral("apply"), QStringLiteral("ok"), QStringLiteral("ok")}));
    EXPECT_EQ(frame.parentWidget(), nullptr);
    EXPECT_FALSE(frame.isVisible());
}

TEST(FrameDialog, ClosingWithoutAButton)
{
    enum Action { CloseButton, Escape, RejectCall };
    struct Case
    {
        const char *name;
        FD::StandardButtons mask;
        Action action;
        int expected;
        QStringList hooks;
        FD::StandardButtons visibleMask;
    };
    const Case cases[] = {
        {"ok-cancel close", FD::Ok | FD::Cancel, CloseButton, FD::Cancel, {QStringLiteral("cancel")}, {}},
        {"ok-cancel esc", FD::Ok | FD::Cancel, Escape, FD::Cancel, {}, {}},
        {"yes-no esc", FD::Yes | FD::No, Escape, FD::No, {}, {}},
        {"yes-no close", FD::Yes | FD::No, CloseButton, FD::No, {}, {}},
        {"ok esc", FD::Ok, Escape, FD::Ok, {}, {}},
        {"ok close", FD::Ok, CloseButton, FD::Ok, {QStringLiteral("ok")}, {}},
        {"cancel hidden esc", FD::Ok | FD::Cancel, Escape, FD::Ok, {}, FD::Ok},
        {"save-discard-cancel reject", FD::Save | FD::Discard | FD::Cancel, RejectCall, FD::Cancel, {}, {}},
        {"no buttons esc", {}, Escape, 0, {}, {}},
    };
    for (const Case &c : cases) {
        auto *content = new Content;
        FD frame(QStringLiteral("T"), content, c.mask);
        if (c.visibleMask)
            content->hideButtons(c.visibleMask);
        toolkittest::onModal([&](QDialog *dialog) {
            switch (c.action) {
            case CloseButton:
                framedialogtest::closeButton(&frame)->click();
                break;
            case Escape:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            case RejectCall:
                frame.reject();
                break;
            }
        });
        EXPECT_EQ(frame.exec(), c.expected) << c.name;
        EXPECT_EQ(content->calls, c.hooks) << c.name;
    }
}

// The owner destroyed while its frame runs on the caller's stack (closing the program takes a
// library tile with it): the frame ends rejected, out of the owner, and is not freed with it
TEST(FrameDialog, OwnerDestroyedWhileTheFrameRuns)
{
    QPointer<QWidget> owner = new QWidget;
    owner->show();
    auto *content = new Content;
    FD frame(QStringLiteral("T"), content, FD::Ok | FD::Cancel, owner);
    toolkittest::onModal([&](QDialog *) { delete owner.data(); });
    const int result = frame.exec();
    EXPECT_TRUE(owner.isNull());
    EXPECT_NE(result, FD::Ok);
    EXPECT_EQ(frame.parentWidget(), nullptr);
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(FrameDialog, OnlyOkCloseButtonRefusedKeepsItOpen)
{
    auto *content = new Content;
    content->okAnswer = false;
    FD frame(QStringLiteral("T"), content, FD::Ok);
    bool stillOpen = false;
    toolkittest::onModal([&](QDialog *dialog) {
        framedialogtest::closeButton(&frame)->click();
        stillOpen = dialog->isVisible();
        frame.accept();
    });
    EXPECT_EQ(frame.exec(), 1); // accept() answers 1 as it is
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(content->calls, QStringList{QStringLiteral("ok")});
}

TEST(FrameDialog, ParameterAndResultRecordsPassThrough)
{
    auto *content = new Content;
    FD frame(QStringLiteral("T"), content, FD::Ok | FD::Cancel);
    int param = 21;
    frame.initDialog(&param);
    framedialogtest::clickLater(&frame, FD::Ok);
    ASSERT_EQ(frame.exec(), int(FD::Ok));
    int result = 0;
    frame.getResult(&result);
    EXPECT_EQ(result, 42);
}

TEST(FrameDialog, SizesFromTheContent)
{
    struct Case
    {
        FD::StandardButtons mask;
        QSize content;
        QSize frame;
    };
    const Case cases[] = {
        {FD::Ok | FD::Cancel, {200, 100}, {244, 239}},
        {FD::Ok, {360, 40}, {404, 179}},
        {{}, {200, 100}, {244, 184}},
    };
    for (const Case &c : cases) {
        FD frame(QStringLiteral("T"), new Content(c.content), c.mask);
        EXPECT_EQ(frame.size(), c.frame);
    }
}

TEST(FrameDialog, ResizeFlagsByConstructor)
{
    FD bare;
    EXPECT_EQ(int(bare.resizeFlagsValue()), 10);
    EXPECT_EQ(bare.shadowWidthValue(), 18);
    FD fixed(QStringLiteral("T"), new Content, FD::Ok, nullptr, false);
    EXPECT_EQ(int(fixed.resizeFlagsValue()), 0);
    FD resizable(QStringLiteral("T"), new Content, FD::Ok, nullptr, true);
    EXPECT_EQ(int(resizable.resizeFlagsValue()), 15);
}

TEST(FrameDialog, WidgetConstructorMarginsTitleAndMaxButton)
{
    auto *central = new QWidget;
    central->resize(100, 50);
    FD frame(QStringLiteral("Title"), central, nullptr, FD::Ok | FD::Cancel, FD::NoButton,
             FD::ResizeFlags(FD::ResizeLeft), true, QMargins(5, 6, 7, 8));
    EXPECT_EQ(frame.size(), QSize(100 + 5 + 7 + 4, 50 + 6 + 8 + 28 + 55 + 4));
    EXPECT_EQ(frame.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Title"));
    EXPECT_FALSE(frame.findChild<QAbstractButton *>(QStringLiteral("max"))->isHidden());
    EXPECT_EQ(frame.defaultButtonValue(), frame.button(FD::Ok)); // NoButton picks the first listed
    EXPECT_EQ(int(frame.resizeFlagsValue()), 1);
}

TEST(FrameDialog, UpdateButtonMaskHidesCallerMadeButtons)
{
    FD frame;
    frame.addButtons(FD::Ok | FD::Cancel);
    auto *mine = new QPushButton(QStringLiteral("Mine"), &frame);
    frame.addButton(mine, FD::AcceptRole);
    EXPECT_EQ(mine->property("_button_role_").toInt(), 3);
    EXPECT_EQ(mine->property("_standard_button_").toInt(), 0);
    frame.updateButtonMask(FD::Ok | FD::Cancel);
    EXPECT_TRUE(mine->isHidden());
    EXPECT_FALSE(frame.button(FD::Ok)->isHidden());
    frame.updateButtonMask(FD::Cancel);
    EXPECT_TRUE(frame.button(FD::Ok)->isHidden());
}

TEST(FrameDialog, CallerMadeButtonEndsWithTheCloseRule)
{
    FD frame(QStringLiteral("T"), new Content, FD::Ok | FD::Cancel);
    auto *mine = new QPushButton(QStringLiteral("Mine"), &frame);
    frame.addButton(mine, FD::AcceptRole);
    toolkittest::onModal([&](QDialog *) { mine->click(); });
    EXPECT_EQ(frame.exec(), int(FD::Cancel));
}

TEST(FrameDialog, GetTextRefusesAnEmptyText)
{
    int refusals = 0;
    toolkittest::onModal([&](QDialog *dialog) {
        auto *frame = dialog->findChild<FD *>();
        auto *edit = dialog->findChild<QLineEdit *>();
        edit->clear();
        frame->button(FD::Ok)->click();
        EXPECT_TRUE(dialog->isVisible());
        edit->setText(QStringLiteral("name"));
        frame->button(FD::Ok)->click();
    });
    const QString text = FD::getText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("x"),
                                     [&](const QString &t) {
                                         refusals += t.isEmpty();
                                         return t.isEmpty();
                                     });
    EXPECT_EQ(text, QStringLiteral("name"));
    EXPECT_EQ(refusals, 1);

    toolkittest::onModal([](QDialog *dialog) { dialog->findChild<FD *>()->button(FD::Cancel)->click(); });
    EXPECT_TRUE(FD::getText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("kept")).isEmpty());
}

TEST(FrameDialog, GetInputValueHandsTheInputBack)
{
    QLineEdit input;
    toolkittest::onModal([](QDialog *dialog) { dialog->findChild<FD *>()->button(FD::Ok)->click(); });
    EXPECT_EQ(FD::getInputValue(nullptr, QStringLiteral("T"), QStringLiteral("L"), &input), int(FD::Ok));
    EXPECT_EQ(input.parentWidget(), nullptr);
}

TEST(FrameDialog, ShownFrameClosesItselfOnAClick)
{
    auto *frame = new FD;
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->addButtons(FD::Ok);
    frame->show();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isWindow());
    frame->button(FD::Ok)->click();
    EXPECT_FALSE(frame->isVisible());
    delete frame;
}

TEST(FrameDialog, ContentHelpersOutsideAFrameDoNothing)
{
    Content loose;
    loose.hideButtons(FD::Ok); // no frame: nothing happens
    FD frame;
    frame.accept();
    frame.done(5);
    frame.showFullScreen();
    EXPECT_FALSE(frame.isVisible());
}

TEST(FrameDialog, NeverNotifyCheckBox)
{
    FD frame;
    auto *notify = frame.findChild<QFrame *>(QStringLiteral("notifyFrame"));
    EXPECT_TRUE(notify->isHidden());
    frame.setNeverNotifyVisible();
    EXPECT_FALSE(notify->isHidden());
    EXPECT_FALSE(frame.getNeverNotifyResult());
    auto *box = frame.findChild<QAbstractButton *>(QStringLiteral("neverNotify"));
    EXPECT_EQ(box->text(), QStringLiteral("不再提醒"));
    box->click();
    EXPECT_TRUE(frame.getNeverNotifyResult());
}

TEST(FrameDialog, HitTestCursorsAndEdgeDragsOnAFrameWindow)
{
    // The frame as its own window: moves and resizes change the frame itself
    FD frame;
    frame.setShadowWidth(0);
    frame.setMinimumSize(200, 150);
    frame.setGeometry(100, 100, 400, 300);
    struct Case
    {
        QPoint at;
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {{200, 150}, Qt::ArrowCursor},         // body
        {{200, 20}, Qt::ArrowCursor},          // header band
        {{0, 150}, Qt::ArrowCursor},           // left edge: not resizable by default
        {{399, 150}, Qt::SizeHorCursor},       // right edge
        {{200, 299}, Qt::SizeVerCursor},       // bottom edge
        {{399, 299}, Qt::SizeFDiagCursor},     // bottom-right corner
        {{200, 0}, Qt::ArrowCursor},           // top edge: not resizable by default
    };
    for (const Case &c : cases) {
        widgettest::hover(&frame, c.at);
        EXPECT_EQ(frame.cursor().shape(), c.cursor) << c.at.x() << "," << c.at.y();
    }
    // Bottom-right corner drag resizes both ways
    widgettest::hover(&frame, QPoint(399, 299));
    widgettest::press(&frame, QPoint(399, 299));
    widgettest::mouse(&frame, QEvent::MouseMove, QPoint(0, 0), Qt::NoButton, Qt::LeftButton);
    const QPoint global = frame.mapToGlobal(QPoint(0, 0));
    QMouseEvent drag(QEvent::MouseMove, QPoint(0, 0), global + QPoint(449, 349), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&frame, &drag);
    widgettest::release(&frame, QPoint(0, 0));
    EXPECT_EQ(frame.size(), QSize(450, 350));
}

TEST(FrameDialog, LeftEdgeStopsAtTheMinimumWidth)
{
    FD frame;
    frame.setShadowWidth(0);
    frame.setResizeFlags(FD::ResizeFlags(15));
    frame.setMinimumSize(200, 150);
    frame.setGeometry(100, 100, 400, 300);
    widgettest::hover(&frame, QPoint(0, 150));
    EXPECT_EQ(frame.cursor().shape(), Qt::SizeHorCursor);
    widgettest::press(&frame, QPoint(0, 150));
    QMouseEvent drag(QEvent::MouseMove, QPoint(0, 150), QPoint(480, 250), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drag);
    const QRect g = frame.geometry();
    EXPECT_EQ(g.right(), 499);
    EXPECT_EQ(g.left(), 499 - 200);
}

TEST(FrameDialog, HeaderDragMovesAndBodyDragDoesNot)
{
    FD frame;
    frame.setShadowWidth(0);
    frame.setGeometry(100, 100, 400, 300);
    // Body: nothing moves
    widgettest::hover(&frame, QPoint(200, 150));
    widgettest::press(&frame, QPoint(200, 150));
    QMouseEvent bodyDrag(QEvent::MouseMove, QPoint(200, 150), QPoint(500, 500), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
    QApplication::sendEvent(&frame, &bodyDrag);
    widgettest::release(&frame, QPoint(200, 150));
    EXPECT_EQ(frame.pos(), QPoint(100, 100));
    // Header: the pressed point stays under the pointer
    widgettest::hover(&frame, QPoint(150, 20));
    widgettest::press(&frame, QPoint(150, 20));
    QMouseEvent headerDrag(QEvent::MouseMove, QPoint(150, 20), QPoint(400, 300), Qt::NoButton, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(&frame, &headerDrag);
    EXPECT_EQ(frame.pos(), QPoint(250, 280));
}

TEST(FrameDialogDisplay, NoBorderTallWhiteHeaderAndLargeClose)
{
    auto *content = new Content;
    ZFrameDialogDisplay frame(QStringLiteral("Kiosk"), content, FD::Ok);
    EXPECT_EQ(frame.objectName(), QStringLiteral("ZFrameDialogDisplay"));
    auto *header = frame.findChild<QFrame *>(QStringLiteral("header"));
    EXPECT_EQ(header->height() == 63 || header->maximumHeight() == 63, true);
    EXPECT_EQ(frame.findChild<QAbstractButton *>(QStringLiteral("close"))->size(), QSize(52, 52));
    EXPECT_EQ(frame.layout()->contentsMargins(), QMargins());
    EXPECT_EQ(frame.findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Kiosk"));
}
