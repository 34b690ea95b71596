// The settings editors of the subtitle, the timers and the analogue clock: each on its own with
// the real text picture maker and clock painter, and reached from a library row's "设置" with the
// colour dialogs answered by timers.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QFontComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "kinds/items/simclock/cmdaddsimclock.h"
#include "kinds/items/subtitle/cmdaddsubtitle.h"
#include "actions/media/cmdaddtimer.h"
#include "panelfixture.h"
#include "kinds/items/simclock/simulateclockwidget.h"
#include "surfaces/mediapanels/zclockwidget.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "base/core/zcommandmanager.h"
#include "kinds/items/countdown/zcountdownmediaitem.h"
#include "base/core/zfileinimanager.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "model/media/zmediagroup.h"
#include "surfaces/mediapanels/zmedialistcontainer.h"
#include "surfaces/mediapanels/zmedialistitemwidget.h"
#include "model/media/zmediamanager.h"
#include "surfaces/mediapanels/zmediatreewidget.h"
#include "surfaces/mediapanels/zpositivetime.h"
#include "base/core/zsafeobjectregistry.h"
#include "kinds/items/simclock/zsimulateclockmediaitem.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "surfaces/mediapanels/zsubtitle.h"
#include "kinds/items/subtitle/zsubtitlemediaitem.h"
#include "model/media/ztextimagemaker.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "app/approot/zvideoplayerloader.h"

using namespace paneltest;

namespace {

// Acts on the modal widget of the kind once it is up, every time a new one comes, while it lives.
template <class Modal>
class ModalAnswerer
{
public:
    explicit ModalAnswerer(std::function<void(Modal *)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            Modal *found = modal ? qobject_cast<Modal *>(modal) : nullptr;
            if (!found && modal)
                found = modal->findChild<Modal *>();
            if (!found || !found->isVisible() || found == m_last)
                return;
            m_last = found;
            ++count;
            m_act(found);
        });
        m_timer.start();
    }
    int count = 0;

private:
    std::function<void(Modal *)> m_act;
    QTimer m_timer;
    QPointer<Modal> m_last;
};

// Takes the colour in every colour dialog that opens (an invalid colour: cancels it).
struct ColourAnswer : ModalAnswerer<ZUILIB::ZSubColorDialog>
{
    explicit ColourAnswer(const QColor &colour)
        : ModalAnswerer([colour](ZUILIB::ZSubColorDialog *dialog) {
              if (!colour.isValid()) {
                  dialog->reject();
                  return;
              }
              dialog->setCurrentColor(colour);
              dialog->accept();
          })
    {
    }
};

QAbstractButton *buttonOf(ZFrameDialog *frame, ZFrameDialog::StandardButton which)
{
    for (QAbstractButton *button : frame->buttonRow()) {
        if (ZFrameDialog::standardButton(button) == which)
            return button;
    }
    return nullptr;
}

template <class Content>
Content *contentOf(ZFrameDialog *frame)
{
    return qobject_cast<Content *>(frame->centralWidgetValue());
}

// Pixels of the picture close to the colour
int pixelsNear(const QImage &picture, const QColor &colour)
{
    int count = 0;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QColor p = QColor::fromRgba(argb.pixel(x, y));
            if (qAbs(p.red() - colour.red()) < 40 && qAbs(p.green() - colour.green()) < 40
                && qAbs(p.blue() - colour.blue()) < 40 && p.alpha() > 200)
                ++count;
        }
    }
    return count;
}

void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    edit->insert(text);
}

} // namespace

using SettingEditors = ListViewTest;

// ---- Analogue clock editor ----

TEST_F(SettingEditors, ClockEditorOkStoresThePickedHandColourAndCancelLeavesTheItem)
{
    auto *clock = added<ZSimulateClockMediaItem, CmdImpl::Media::AddSimClock>();
    ASSERT_TRUE(clock);
    const QColor before = clock->settings().secondHandColor;
    const QColor picked(250, 200, 10, 128);
    ColourAnswer colours(picked);
    CommandPacks settings(231);
    QString buttonSheet;
    bool cancel = true;
    ModalAnswerer<ZFrameDialog> frames([&](ZFrameDialog *frame) {
        auto *editor = contentOf<ZClockWidget>(frame);
        ASSERT_TRUE(editor);
        QPushButton *hand = editor->colourButton(QStringLiteral("secondHand"));
        ASSERT_TRUE(hand);
        hand->click();
        buttonSheet = hand->styleSheet();
        EXPECT_EQ(editor->clockInfo().secondHandColor, picked) << "the preview's record takes the pick at once";
        buttonOf(frame, cancel ? ZFrameDialog::Cancel : ZFrameDialog::Ok)->click();
    });
    rowOf(clock)->menuExec(1407);
    ASSERT_EQ(frames.count, 1);
    EXPECT_EQ(settings.count(), 0) << "Cancel runs no setting";
    EXPECT_EQ(clock->settings().secondHandColor, before) << "the editor never writes the item's record";
    EXPECT_EQ(buttonSheet, QStringLiteral("background-color:rgba(250,200,10);")) << "alpha is not shown";

    cancel = false;
    rowOf(clock)->menuExec(1407);
    ASSERT_EQ(frames.count, 2);
    ASSERT_EQ(settings.count(), 1);
    EXPECT_EQ(settings.arg(0, 0).toString(), clock->guid());
    EXPECT_EQ(clock->settings().secondHandColor, picked);
    EXPECT_EQ(colours.count, 2);
}

TEST_F(SettingEditors, ClockEditorControlsEditThePreviewRecord)
{
    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.font.setPointSize(20);
    look.state = 11;
    ZClockWidget editor(look);
    EXPECT_EQ(editor.windowTitle(), QStringLiteral("模拟时钟"));
    auto *size = editor.findChild<QComboBox *>(QStringLiteral("fontSize"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->count(), 17);
    EXPECT_EQ(size->itemText(0), QStringLiteral("6"));
    EXPECT_EQ(size->itemText(16), QStringLiteral("72"));
    EXPECT_EQ(editor.clockInfo().font.pointSize(), 20) << "loading the controls keeps the record";
    EXPECT_EQ(editor.clockInfo().state, 11);

    // Each keystroke applies: "1" then "12"; an emptied field keeps the size
    size->lineEdit()->clear();
    EXPECT_EQ(editor.clockInfo().font.pointSize(), 20);
    size->lineEdit()->insert(QStringLiteral("1"));
    EXPECT_EQ(editor.clockInfo().font.pointSize(), 1);
    size->lineEdit()->insert(QStringLiteral("2"));
    EXPECT_EQ(editor.clockInfo().font.pointSize(), 12);

    const struct
    {
        const char *button;
        int bit;
    } options[] = {{"checkDate", 1}, {"checkWeek", 2}, {"checkLuar", 4}, {"checkMult", 8}};
    for (const auto &option : options) {
        SCOPED_TRACE(option.button);
        auto *button = editor.findChild<ZUILIB::ZToolButton *>(QLatin1String(option.button));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->isChecked(), bool(look.state & option.bit));
        button->click();
        EXPECT_EQ(editor.clockInfo().state & option.bit, (look.state & option.bit) ^ option.bit);
        button->click();
        EXPECT_EQ(editor.clockInfo().state, look.state);
    }
    auto *fixed = editor.findChild<QLineEdit *>(QStringLiteral("fixedText"));
    fixed->setText(QStringLiteral("北京"));
    EXPECT_EQ(editor.clockInfo().fixedText, QStringLiteral("北京"));
    editor.findChild<ZUILIB::ZToolButton *>(QStringLiteral("bold"))->click();
    EXPECT_TRUE(editor.clockInfo().font.bold());

    // A cancelled colour dialog leaves the colour
    ColourAnswer cancelled{QColor()};
    const QColor hour = editor.clockInfo().hourHandColor;
    editor.colourButton(QStringLiteral("hourHand"))->click();
    EXPECT_EQ(cancelled.count, 1);
    EXPECT_EQ(editor.clockInfo().hourHandColor, hour);
}

TEST_F(SettingEditors, ClockEditorHidesTheLunarOptionInTheOtherLanguageButKeepsItsBit)
{
    const QVariant language = ZFileIniManager::getValue(QStringLiteral("Language"));
    ZFileIniManager::setValue(QStringLiteral("Language"), 1);
    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.state = 4 | 8;
    {
        ZClockWidget editor(look);
        editor.show();
        EXPECT_FALSE(editor.findChild<ZUILIB::ZToolButton *>(QStringLiteral("checkLuar"))->isVisible());
        EXPECT_EQ(editor.clockInfo().state, 12);
    }
    ZFileIniManager::setValue(QStringLiteral("Language"), 0);
    {
        ZClockWidget editor(look);
        editor.show();
        EXPECT_TRUE(editor.findChild<ZUILIB::ZToolButton *>(QStringLiteral("checkLuar"))->isVisible());
    }
    ZFileIniManager::setValue(QStringLiteral("Language"), language.isValid() ? language : QVariant(0));
}

// The preview draws the record: a new second-hand colour shows on the hand at 10:15:45 (270°)
TEST_F(SettingEditors, ClockPreviewDrawsTheSecondHandInItsNewColour)
{
    st_SimulateClockMediaStru::_SimulateClockInfo look;
    look.backColor = Qt::black;
    look.state = 0;
    ZClockWidget editor(look);
    SimulateClockWidget *preview = editor.preview();
    preview->setClock([] { return QDateTime(QDate(2026, 2, 10), QTime(10, 15, 45)); });
    preview->resize(400, 400);
    // The second hand's middle part, left of the centre, out of the hour and minute hands' reach
    const auto secondHand = [preview] {
        const QImage face = preview->grab().toImage();
        const int side = qMin(face.width(), face.height());
        return face.copy(QRect(face.width() / 2 - side * 35 / 100, face.height() / 2 - 3, side * 20 / 100, 6));
    };
    const QColor picked(255, 0, 255);
    EXPECT_EQ(pixelsNear(secondHand(), picked), 0);
    ColourAnswer colours(picked);
    editor.colourButton(QStringLiteral("secondHand"))->click();
    EXPECT_GT(pixelsNear(secondHand(), picked), 20);
}

// ---- Timer editor ----

TEST_F(SettingEditors, TimerLengthsAreStoredInSecondsOfTheirUnit)
{
    const struct
    {
        int value;
        int unit;
        qint64 seconds;
    } cases[] = {{45, 0, 45}, {90, 1, 5400}, {3, 2, 10800}, {9999, 3, qint64(9999) * 86400}};
    for (const auto &step : cases) {
        SCOPED_TRACE(step.value);
        ZPositiveTime page(1);
        st_CountDownMediaStru record;
        page.setParam(&record);
        page.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(step.value);
        page.findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(step.unit);
        page.getParam(&record);
        EXPECT_EQ(record._iNum, step.value);
        EXPECT_EQ(record._iUnit, step.unit);
        EXPECT_EQ(record._timingLength, step.seconds);
    }
}

TEST_F(SettingEditors, TimerPageWritesWhatTheOperatorSet)
{
    ZPositiveTime page(1);
    page.show();
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("label_4"))->text(), QStringLiteral("到达时间："));
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("timeLength_label"))->text(), QStringLiteral("倒计时长："));
    EXPECT_EQ(ZPositiveTime(0).findChild<QLabel *>(QStringLiteral("label_4"))->text(), QStringLiteral("起始时间："));
    st_CountDownMediaStru record;
    record.name = QStringLiteral("开场");
    record.font.setPointSize(30);
    record._bRelative = true;
    record._bMultiLine = true;
    page.setParam(&record);
    auto *moment = page.findChild<QFrame *>(QStringLiteral("frame_2"));
    auto *length = page.findChild<QFrame *>(QStringLiteral("frame_3"));
    EXPECT_FALSE(moment->isVisible());
    EXPECT_TRUE(length->isVisible());
    EXPECT_EQ(page.nameEdit()->text(), QStringLiteral("开场"));

    page.findChild<QComboBox *>(QStringLiteral("timerModelCom"))->setCurrentIndex(1);
    EXPECT_TRUE(moment->isVisible());
    EXPECT_FALSE(length->isVisible());
    auto *style = page.findChild<QComboBox *>(QStringLiteral("viewFornatCom"));
    auto *units = page.findChild<QFrame *>(QStringLiteral("frame_4"));
    EXPECT_FALSE(units->isVisible());
    style->setCurrentIndex(2);
    EXPECT_TRUE(units->isVisible());
    page.findChild<QLineEdit *>(QStringLiteral("lineEdit_Hour"))->setText(QStringLiteral("   "));
    page.findChild<QLineEdit *>(QStringLiteral("lineEdit_Day"))->setText(QString());
    page.findChild<QLineEdit *>(QStringLiteral("lineEdit_Minute"))->setText(QStringLiteral(" m"));
    page.findChild<QComboBox *>(QStringLiteral("cbFontSize"))->setEditText(QStringLiteral("5"));
    page.findChild<ZUILIB::ZToolButton *>(QStringLiteral("SingleLineCHK"))->click();
    page.findChild<ZUILIB::ZToolButton *>(QStringLiteral("continueCheck"))->click();
    page.findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(2);
    page.findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(1);
    page.findChild<ZUILIB::ZToolButton *>(QStringLiteral("btnBold"))->click();

    st_CountDownMediaStru out;
    page.getParam(&out);
    EXPECT_FALSE(out._bRelative);
    EXPECT_EQ(out._timingLength, 120) << "the hidden length row is still written";
    EXPECT_EQ(out._modeIndex, 2);
    EXPECT_EQ(out._hourStr, QStringLiteral("小时"));
    EXPECT_EQ(out._dayStr, QStringLiteral("天"));
    EXPECT_EQ(out._minuStr, QStringLiteral(" m")) << "a text that is not blank keeps its blanks";
    EXPECT_EQ(out._secStr, QStringLiteral("秒"));
    EXPECT_EQ(out.font.pointSize(), 10) << "a size below 10 is stored as 10";
    EXPECT_TRUE(out.font.bold());
    EXPECT_FALSE(out._bMultiLine);
    EXPECT_EQ(out._endMode, 1);
    EXPECT_EQ(out.name, QStringLiteral("开场"));
}

// Only the operator's pick is held to now; a stored passed target opens and stays as it was
TEST_F(SettingEditors, TimerMomentsPickedOnTheWrongSideOfNowSnapBack)
{
    const QDateTime passed = QDateTime::currentDateTime().addSecs(-3600);
    {
        ZPositiveTime page(1);
        st_CountDownMediaStru record;
        record._bRelative = false;
        record._strTargetDate = passed;
        page.setParam(&record);
        auto *edit = page.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEdit"));
        EXPECT_EQ(edit->dateTime().toSecsSinceEpoch(), passed.toSecsSinceEpoch());
        st_CountDownMediaStru out = record;
        page.getParam(&out);
        EXPECT_EQ(out._strTargetDate.toSecsSinceEpoch(), passed.toSecsSinceEpoch()) << "Ok keeps the stored target";

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        edit->setDateTime(QDateTime::currentDateTime().addSecs(-60));
        EXPECT_GE(edit->dateTime().toSecsSinceEpoch(), before) << "a count-down target a minute ago snaps to now";
        const QDateTime later = QDateTime::currentDateTime().addSecs(600);
        edit->setDateTime(later);
        EXPECT_EQ(edit->dateTime().toSecsSinceEpoch(), later.toSecsSinceEpoch());
    }
    {
        ZPositiveTime page(0);
        st_CountDownMediaStru record;
        page.setParam(&record);
        auto *edit = page.findChild<QDateTimeEdit *>(QStringLiteral("dateTimeEdit"));
        edit->setDateTime(QDateTime::currentDateTime().addSecs(60));
        EXPECT_LE(edit->dateTime().toSecsSinceEpoch(), QDateTime::currentSecsSinceEpoch())
            << "a count-up start a minute ahead snaps to now";
        st_CountDownMediaStru out;
        page.getParam(&out);
        EXPECT_EQ(out._strBeginDate, edit->dateTime()) << "mode 0 edits the start";
    }
}

TEST_F(SettingEditors, TimerSettingsFromTheRowReachTheItem)
{
    auto *timer = added<ZCountDownMediaItem, CmdImpl::Media::AddTimer>(true);
    ASSERT_TRUE(timer);
    CommandPacks settings(245);
    ModalAnswerer<ZFrameDialog> frames([](ZFrameDialog *frame) {
        auto *page = contentOf<ZPositiveTime>(frame);
        ASSERT_TRUE(page);
        page->findChild<QComboBox *>(QStringLiteral("timerModelCom"))->setCurrentIndex(0);
        page->findChild<QSpinBox *>(QStringLiteral("spinBox"))->setValue(1);
        page->findChild<QComboBox *>(QStringLiteral("comboBox"))->setCurrentIndex(1);
        buttonOf(frame, ZFrameDialog::Ok)->click();
    });
    rowOf(timer)->menuExec(1407);
    ASSERT_EQ(frames.count, 1);
    ASSERT_EQ(settings.count(), 1);
    EXPECT_TRUE(timer->settings()._bRelative);
    EXPECT_EQ(timer->settings()._iUnit, 1);
    EXPECT_EQ(timer->settings()._timingLength, 60);
}

// ---- Subtitle editor ----

TEST_F(SettingEditors, ANewSubtitleIsProposedUnderANewIdAt40Points)
{
    ZSubtitle editor;
    editor.resize(892, 668);
    editor.setParam(nullptr);
    st_SubtitleMediaStru record;
    editor.getParam(&record);
    EXPECT_FALSE(record.resourceid.isEmpty());
    EXPECT_EQ(record.type, 16);
    EXPECT_EQ(record.font.pointSize(), 40);
    EXPECT_EQ(record.text, QStringLiteral("请输入内容"));
    EXPECT_EQ(record.align | record.valign, 129);
    EXPECT_EQ(editor.textEdit()->toPlainText(), QStringLiteral("请输入内容"));
    EXPECT_TRUE(editor.infoLabel()->text().startsWith(QStringLiteral("提示：当前文字宽度为")));
    EXPECT_TRUE(editor.infoLabel()->text().endsWith(QStringLiteral("像素。")));
    EXPECT_TRUE(editor.infoLabel()->text().contains(QStringLiteral("像素，高度为")));
    EXPECT_FALSE(editor.previewImage().isNull()) << "the real maker rendered the text";
    st_SubtitleMediaStru other;
    ZSubtitle second;
    second.setParam(nullptr);
    second.getParam(&other);
    EXPECT_NE(other.resourceid, record.resourceid);
}

TEST_F(SettingEditors, SubtitleControlsEditTheRecord)
{
    ZSubtitle editor;
    editor.resize(892, 668);
    editor.show();
    editor.setParam(nullptr);
    // Alignment ids: 1, 4, 2 across; 32, 128, 64 down
    const struct
    {
        const char *button;
        int align;
        int valign;
    } aligns[] = {{"btnRight", 2, 128}, {"btnMiddle", 4, 128}, {"btnTop", 4, 32}, {"btnBottom", 4, 64},
                  {"btnLeft", 1, 64}, {"btnVMiddle", 1, 128}};
    for (const auto &step : aligns) {
        SCOPED_TRACE(step.button);
        editor.findChild<ZUILIB::ZToolButton *>(QLatin1String(step.button))->click();
        EXPECT_EQ(editor.record().align, step.align);
        EXPECT_EQ(editor.record().valign, step.valign);
    }

    // A size below 10 becomes 10 when the box loses the focus; 70 is taken; 501 cannot be typed
    ZComboBox *size = editor.fontSizeBox();
    size->setEditText(QStringLiteral("5"));
    emit size->focusOut();
    EXPECT_EQ(size->currentText(), QStringLiteral("10"));
    EXPECT_EQ(editor.record().font.pointSize(), 10);
    size->setEditText(QStringLiteral("70"));
    emit size->focusOut();
    EXPECT_EQ(editor.record().font.pointSize(), 70);
    QString typed = QStringLiteral("501");
    int at = 0;
    EXPECT_NE(size->validator()->validate(typed, at), QValidator::Acceptable);

    auto *space = editor.findChild<QLineEdit *>(QStringLiteral("lineEdit_space"));
    auto *fold = editor.findChild<QLineEdit *>(QStringLiteral("lineEdit_foldSize"));
    const struct
    {
        QLineEdit *edit;
        QString text;
        bool accepted;
    } numbers[] = {{space, "0", true},    {space, "3050", true}, {space, "3840", true}, {space, "3841", false},
                   {space, "012", false}, {fold, "8192", true},  {fold, "0", true},     {fold, "8193", false}};
    for (const auto &number : numbers) {
        SCOPED_TRACE(number.text.toStdString());
        QString text = number.text;
        int position = 0;
        EXPECT_EQ(number.edit->validator()->validate(text, position) == QValidator::Acceptable, number.accepted);
    }
    typeInto(space, QStringLiteral("3050"));
    EXPECT_EQ(editor.record().scrollSpace, 3050);

    // Scrolling shows the speed and moves the preview; static hides it again
    auto *speed = editor.findChild<QComboBox *>(QStringLiteral("cbScrollSpeed"));
    auto *mode = editor.findChild<QComboBox *>(QStringLiteral("cbScrollMode"));
    EXPECT_FALSE(speed->isVisible());
    mode->setCurrentIndex(1);
    EXPECT_TRUE(speed->isVisible());
    EXPECT_EQ(editor.record().scrollDirection, 1);
    const int start = editor.maker()->scrollPosition();
    EXPECT_TRUE(waitFor([&] { return editor.maker()->scrollPosition() > start + 2; }, 5000));
    mode->setCurrentIndex(0);
    EXPECT_FALSE(speed->isVisible());
    speed->setCurrentIndex(4);
    EXPECT_EQ(editor.record().scrollSpeed, 5);

    // The text's size follows the text in automatic mode only
    editor.textEdit()->setPlainText(QStringLiteral("一\n二\n三"));
    const int threeLines = editor.record().areaHeight;
    EXPECT_GT(threeLines, 0);
    editor.findChild<QComboBox *>(QStringLiteral("cmbDisplayMode"))->setCurrentIndex(1);
    editor.textEdit()->setPlainText(QStringLiteral("一"));
    EXPECT_EQ(editor.record().areaHeight, threeLines);
    EXPECT_EQ(editor.record().displayMode, 1);
}

TEST_F(SettingEditors, SubtitlePreviewAndWarningsFollowTheSizeAndTheCardsLimit)
{
    ZSubtitle editor;
    editor.resize(892, 668);
    editor.show();
    editor.setParam(nullptr);
    QSize limit(ZVideoPlayerLoader::kDefaultTextureSize, ZVideoPlayerLoader::kDefaultTextureSize);
    if (ZVideoPlayerLoader *loader = ZVideoPlayerLoader::activeLoader())
        limit = loader->maxTextureSize();
    editor.findChild<QComboBox *>(QStringLiteral("cmbDisplayMode"))->setCurrentIndex(1);
    auto *width = editor.findChild<QLineEdit *>(QStringLiteral("edtWidth"));
    auto *height = editor.findChild<QLineEdit *>(QStringLiteral("edtHeight"));
    auto *fold = editor.findChild<ZUILIB::ZToolButton *>(QStringLiteral("chkFold"));

    typeInto(width, QStringLiteral("3840"));
    typeInto(height, QStringLiteral("3840"));
    EXPECT_FALSE(editor.isTooLarge()) << "3840 x 3840 renders";
    typeInto(width, QStringLiteral("3841"));
    EXPECT_TRUE(editor.isTooLarge()) << "3841 x 3840 shows the font sample";
    EXPECT_EQ(editor.infoLabel()->text(), QStringLiteral("提示：当前文字宽度为3841像素，高度为3840像素。"));

    const int wide = limit.width() + 808;
    typeInto(width, QString::number(wide));
    typeInto(height, QStringLiteral("40"));
    EXPECT_EQ(editor.warningLabel()->text(), QStringLiteral("宽度已超过显卡支持范围(%1)，请勾选“水平折叠”").arg(limit.width()));
    fold->click();
    EXPECT_TRUE(editor.record().fold);
    EXPECT_TRUE(editor.warningLabel()->text().isEmpty());
    typeInto(height, QString::number(limit.height()));
    const QString points = QStringLiteral("总点数超过显卡支持范围(%1*%2)，文字可能显示不全").arg(limit.width()).arg(limit.height());
    EXPECT_EQ(editor.warningLabel()->text(), points);
    fold->click();
    EXPECT_EQ(editor.warningLabel()->text(), points) << "whatever the fold";
    // The too-large preview paints without the maker
    EXPECT_FALSE(editor.previewLabel()->grab().isNull());
}

// Apply hands the record to the item through the setting command and keeps the dialog open; a
// blank text is never applied
TEST_F(SettingEditors, SubtitleApplyPostsTheSettingBeforeOk)
{
    st_SubtitleMediaStru start;
    start.text = QStringLiteral("旧");
    auto *subtitle = added<ZSubtitleMediaItem, CmdImpl::Media::AddSubtitle>(start);
    ASSERT_TRUE(subtitle);
    CommandPacks settings(229);
    int atApply = -1;
    int blankApply = -1;
    ModalAnswerer<ZFrameDialog> frames([&](ZFrameDialog *frame) {
        auto *editor = contentOf<ZSubtitle>(frame);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("旧"));
        editor->textEdit()->setPlainText(QStringLiteral("  \n"));
        buttonOf(frame, ZFrameDialog::Apply)->click();
        waitFor([] { return false; }, 200);
        blankApply = settings.count();
        editor->textEdit()->setPlainText(QStringLiteral("新的"));
        editor->fontSizeBox()->setEditText(QStringLiteral("80"));
        emit editor->fontSizeBox()->focusOut();
        buttonOf(frame, ZFrameDialog::Apply)->click();
        EXPECT_TRUE(waitFor([&] { return subtitle->settings().font.pointSize() == 80; }))
            << "applied while the dialog is open";
        atApply = settings.count();
        EXPECT_TRUE(frame->isVisible());
        buttonOf(frame, ZFrameDialog::Cancel)->click();
    });
    rowOf(subtitle)->menuExec(1407);
    ASSERT_EQ(frames.count, 1);
    EXPECT_EQ(blankApply, 0);
    EXPECT_EQ(atApply, 1);
    EXPECT_EQ(subtitle->settings().text, QStringLiteral("新的")) << "Cancel after Apply keeps what Apply set";
}
