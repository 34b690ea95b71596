// The pre-plan information page inside the real quick-settings panel, on real pre-plans of the
// media library and the show model: selecting fills it, each edit runs its pre-plan command
// once and the model's messages fill it again; its file entries and the shortcut field.

#include <QApplication>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <any>
#include <functional>
#include <memory>

#include "preplanpagetest.h"
#include "model/media/st_preplanmediastru.h"
#include "model/show/st_programfileinfostru.h"
#include "platform/zconfig/zconfiger.h"
#include "model/media/zmediagroup.h"
#include "surfaces/dialogs/panels/zmediainfoitem.h"
#include "surfaces/dialogs/panels/zmediainfowidget.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmsgengine.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/dialogs/panels/zpreplaninfopage.h"
#include "surfaces/dialogs/panels/zprogfilequicksettingdlg.h"
#include "model/project/document/zprojectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "drivers/hosts/zsdnetwork.h"
#include "surfaces/dialogs/panels/zshortcutsdlg.h"
#include "surfaces/dialogs/panels/zshortcutsedit.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvscriptedclient.h"
#include "base/core/zmessages.h"
#include "zvmessagelog.h"

using namespace preplantest;

namespace {

class PrePlanInfoPage : public dialogpanelstest::PrePlanPageTest
{
protected:
    void SetUp() override
    {
        PrePlanPageTest::SetUp();
        panel = std::make_unique<ZProgFileQuickSettingDlg>();
        panel->resize(427, 800);
        panel->show();
        page = panel->prePlanPage();
    }
    void TearDown() override
    {
        panel.reset();
        PrePlanPageTest::TearDown();
    }
    // What the media library posts when the operator clicks a node.
    void select(ZMediaItemBase *node)
    {
        zmsg::post<ZMsg::CurrentItem>(nullptr, node, false);
        settle();
    }
    // A pre-plan with one video file per map of file values.
    ZPrePlanMediaItem *withFiles(const QString &name, const QList<QVariantMap> &files, QStringList *guids = nullptr,
                                 QList<ZMediaItemBase *> *items = nullptr)
    {
        QList<ZMediaItemBase *> made;
        for (const QVariantMap &file : files)
            made.append(makeMedia(file.value("type", 1).toInt(), file.value("media", "片段").toString(), 120000));
        if (items)
            *items = made;
        return addPreplan(name, {programWith(made, files, guids)});
    }
    static void finishEditing(QWidget *edit)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
    }
    // Clicks the shortcut field and presses a key on its overlay.
    static void pressShortcut(ZShortcutsDlg *field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->overlay()->isVisible());
        QTest::keyClick(field->overlay(), key, modifiers);
    }

    std::unique_ptr<ZProgFileQuickSettingDlg> panel;
    ZPrePlanInfoPage *page = nullptr;
};

} // namespace

TEST_F(PrePlanInfoPage, SelectingAPrePlanShowsItsPageWithTheCaptionAndPlayModeOfItsKind)
{
    struct Case
    {
        int dataType;
        int createType;
        int invokeType;
        QString caption;
        bool playModeRow;
    };
    const QList<Case> cases = {
        {0, 0, 0, "预案名称", false}, {0, 1, 0, "主KV名称", false}, {1, 0, 1, "节目名称", true},
        {1, 0, 0, "节目名称", true},  {2, 0, 1, "子节目名称", false}, {5, 0, 0, "", false},
    };
    for (const Case &c : cases) {
        ZPrePlanMediaItem *preplan = withFiles("开场", {{}});
        preplan->setDataType(c.dataType);
        preplan->setCreateType(c.createType);
        preplan->setInvokeType(c.invokeType);
        preplan->setInDuration(1500);
        preplan->setOutDuration(700);
        panel->settingStack()->setCurrentIndex(0);
        select(preplan);
        EXPECT_EQ(panel->settingStack()->currentWidget(), page) << c.dataType;
        EXPECT_TRUE(page->isEnabled());
        EXPECT_EQ(page->prePlan(), preplan);
        EXPECT_EQ(page->label_proPlanName->text(), c.caption) << c.dataType << c.createType;
        EXPECT_EQ(page->frame_playmode->isVisibleTo(page), c.playModeRow) << c.dataType;
        EXPECT_EQ(page->btnInsert->isChecked(), c.invokeType == 1);
        EXPECT_EQ(page->btnNormal->isChecked(), c.invokeType != 1);
        EXPECT_DOUBLE_EQ(page->dbSpin_InDuration->value(), 1.5);
        EXPECT_DOUBLE_EQ(page->dbSpin_OutDuration->value(), 0.7);
        EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("开场"));
        EXPECT_EQ(page->fileRows().size(), 1);
    }
    EXPECT_EQ(client.sent.size(), 0) << "showing runs no command";

    // Anything else selected disables and empties the page but keeps the pre-plan
    ZPrePlanMediaItem *shown = page->prePlan();
    select(makeMedia(1, "视频"));
    EXPECT_FALSE(page->isEnabled());
    EXPECT_TRUE(page->fileRows().isEmpty());
    EXPECT_EQ(page->fileList()->count(), 0);
    EXPECT_TRUE(page->lineEdit_proPlanName->text().isEmpty());
    EXPECT_EQ(page->dbSpin_InDuration->value(), 0.0);
    EXPECT_EQ(page->prePlan(), shown);
}

TEST_F(PrePlanInfoPage, FadeNameAndOpenModeEditsRunOneCommandEach)
{
    ZPrePlanMediaItem *preplan = withFiles("开场", {{}});
    preplan->setDataType(1);
    preplan->setInDuration(1500);
    preplan->setOutDuration(400);
    select(preplan);

    page->dbSpin_InDuration->setFocus();
    page->dbSpin_InDuration->setValue(2.3);
    finishEditing(page->dbSpin_InDuration);
    EXPECT_EQ(ran(309), 1);
    EXPECT_EQ(preplan->inDuration(), 2300);
    EXPECT_EQ(preplan->outDuration(), 400);
    EXPECT_DOUBLE_EQ(page->dbSpin_InDuration->value(), 2.3);

    // Leaving the name without typing runs nothing; an emptied name comes back
    finishEditing(page->lineEdit_proPlanName);
    page->lineEdit_proPlanName->setFocus();
    page->lineEdit_proPlanName->selectAll();
    QTest::keyClick(page->lineEdit_proPlanName, Qt::Key_Delete);
    ASSERT_TRUE(page->lineEdit_proPlanName->text().isEmpty());
    QTest::keyClick(page->lineEdit_proPlanName, Qt::Key_Return);
    settle();
    EXPECT_EQ(ran(308), 0) << "no command for an empty name";
    EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("开场"));
    QTest::keyClicks(page->lineEdit_proPlanName, "X");
    QTest::keyClick(page->lineEdit_proPlanName, Qt::Key_Return);
    EXPECT_EQ(ran(308), 1);
    EXPECT_EQ(preplan->name(), QStringLiteral("开场X"));
    EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("开场X"));

    QTest::mouseClick(page->btnInsert, Qt::LeftButton);
    EXPECT_EQ(ran(308), 2);
    EXPECT_EQ(preplan->invokeType(), 1);
    EXPECT_EQ(preplan->name(), QStringLiteral("开场X"));
    EXPECT_EQ(preplan->fileCount(), 1) << "the empty record list leaves the files";
    QTest::mouseClick(page->btnNormal, Qt::LeftButton);
    EXPECT_EQ(ran(308), 3);
    EXPECT_EQ(preplan->invokeType(), 0);
}

TEST_F(PrePlanInfoPage, FilesWithoutMediaGetNoRowAndTheRowsFollowTheModel)
{
    // The second file's media is no longer in the library
    ZPrePlanMediaItem *preplan = withFiles(
        "开场", {{{"media", "甲"}}, {{"media", "乙"}, {"resourceid", ZSafeObjectRegistry::createGuid()}}, {{"media", "丙"}}});
    ASSERT_EQ(preplan->fileCount(), 3);
    select(preplan);
    ASSERT_EQ(page->fileRows().size(), 2);
    EXPECT_EQ(page->fileList()->count(), 2);
    EXPECT_EQ(page->fileRows().at(0)->infoWidget()->nameLabel()->text(), QStringLiteral("甲"));
    EXPECT_EQ(page->fileRows().at(1)->infoWidget()->nameLabel()->text(), QStringLiteral("丙"));
    EXPECT_EQ(page->fileList()->itemWidget(page->fileList()->item(1)), page->fileRows().at(1));

    // The project closing empties the list only; opening it fills it again
    zmsg::post<ZMsg::ProjectClosed>(nullptr, QString(), false);
    settle();
    EXPECT_TRUE(page->fileRows().isEmpty());
    EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("开场"));
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    settle();
    EXPECT_EQ(page->fileRows().size(), 2);
}

TEST_F(PrePlanInfoPage, AHiddenGroupOrNoProjectLeavesThePageUnfilled)
{
    ZPrePlanMediaItem *first = withFiles("第一", {{}});
    select(first);
    ZMediaGroup *hidden = ZMediaManager::instance()->createGroup(ZSafeObjectRegistry::createGuid(), "隐藏", 8,
                                                                 temporary, -1, false, false);
    ASSERT_NE(hidden, nullptr);
    ZPrePlanMediaItem *inHidden = addPreplan("隐藏的", {programWith({makeMedia(1, "视频")})}, hidden);
    ASSERT_NE(inHidden, nullptr);
    ASSERT_TRUE(inHidden->inHiddenGroup());
    select(inHidden);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(page->prePlan(), first);
    EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("第一"));

    ZProjectManager::instance()->setProjectState(ZProjectManager::NoProject);
    ZPrePlanMediaItem *second = withFiles("第二", {{}, {}});
    select(second);
    EXPECT_TRUE(page->isEnabled());
    EXPECT_EQ(page->prePlan(), second);
    EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("第一")) << "not filled without a project";
    ZProjectManager::instance()->setProjectState(ZProjectManager::Opened);
    zmsg::post<ZMsg::ProjectOpened>(nullptr, false);
    settle();
    EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("第二"));
    EXPECT_EQ(page->fileRows().size(), 2);
}

TEST_F(PrePlanInfoPage, RemovingTheShownPrePlanEmptiesTheListAndSendsThePanelBackOnce)
{
    zvtest::MessageLog<ZMsg::BackToFirstPage> probe;
    ZPrePlanMediaItem *other = withFiles("其他", {{}});
    ZPrePlanMediaItem *preplan = withFiles("开场", {{}, {}});
    select(preplan);
    ASSERT_EQ(panel->settingStack()->currentIndex(), 1);
    ASSERT_TRUE(ZMediaManager::instance()->removeItem(other));
    settle();
    EXPECT_EQ(page->prePlan(), preplan) << "another pre-plan's removal is not the shown one's";
    EXPECT_EQ(probe.count<ZMsg::BackToFirstPage>(), 0);

    ASSERT_TRUE(ZMediaManager::instance()->removeItem(preplan));
    EXPECT_EQ(page->prePlan(), nullptr);
    EXPECT_TRUE(page->fileRows().isEmpty());
    EXPECT_EQ(probe.count<ZMsg::BackToFirstPage>(), 0) << "queued";
    settle();
    ASSERT_EQ(probe.count<ZMsg::BackToFirstPage>(), 1);
    EXPECT_EQ(probe.of<ZMsg::BackToFirstPage>().first(), 0);
    EXPECT_EQ(panel->settingStack()->currentIndex(), 0);
    EXPECT_EQ(page->lineEdit_proPlanName->text(), QStringLiteral("开场")) << "the fields keep their values";
}

TEST_F(PrePlanInfoPage, AKeyPressedInTheShortcutFieldBindsItAndTheFieldShowsWhatThePrePlanTook)
{
    ZPrePlanMediaItem *earlier = withFiles("早先", {{}});
    ZPrePlanMediaItem *preplan = withFiles("开场", {{}});
    select(earlier);
    select(preplan);
    ZShortcutsDlg *field = page->lineEdit_shortCut;
    pressShortcut(field, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(ran(305), 1);
    EXPECT_EQ(preplan->shortcut(), QStringLiteral("K"));
    EXPECT_EQ(field->text(), QStringLiteral("K"));
    EXPECT_FALSE(field->overlay()->isVisible());

    // The same key again reports nothing
    pressShortcut(field, Qt::Key_K);
    EXPECT_EQ(ran(305), 1);
    // A shortcut of the pre-plan shown before does not reach the field
    earlier->setShortcut(QStringLiteral("7"));
    EXPECT_EQ(field->text(), QStringLiteral("K"));
    // Backspace clears the key
    pressShortcut(field, Qt::Key_Backspace);
    EXPECT_EQ(ran(305), 2);
    EXPECT_TRUE(preplan->shortcut().isEmpty());
    EXPECT_TRUE(field->text().isEmpty());
}

TEST(ShortcutField, KeysBecomeDigitsOrCapitalsAndOnlyTheOwnerChangesTheText)
{
    ZShortcutsDlg field;
    field.resize(223, 22);
    field.show();
    QList<QString> reported;
    QObject::connect(&field, &ZShortcutsDlg::shortcutEditChanged, [&](const QString &text) { reported << text; });
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    const QList<Case> cases = {
        {Qt::Key_A, Qt::NoModifier, "A"},      {Qt::Key_A, Qt::ShiftModifier, "A"},
        {Qt::Key_Z, Qt::ControlModifier, "Z"}, {Qt::Key_0, Qt::NoModifier, "0"},
        {Qt::Key_7, Qt::KeypadModifier, "7"},  {Qt::Key_F5, Qt::NoModifier, ""},
        {Qt::Key_Escape, Qt::NoModifier, ""},  {Qt::Key_Shift, Qt::ShiftModifier, ""},
    };
    for (const Case &c : cases) {
        field.setShortcutText(QStringLiteral("Q"));
        reported.clear();
        QTest::mouseClick(&field, Qt::LeftButton);
        ASSERT_TRUE(field.overlay()->isVisible());
        EXPECT_EQ(field.overlay()->geometry(), QRect(0, 0, 223, 22));
        QTest::keyClick(field.overlay(), c.key, c.modifiers);
        EXPECT_EQ(reported, QList<QString>{c.text}) << int(c.key);
        EXPECT_EQ(field.text(), QStringLiteral("Q")) << "the field keeps its text";
        EXPECT_FALSE(field.overlay()->isVisible());
    }
    // The shown key pressed again, or the focus leaving, reports nothing
    reported.clear();
    QTest::mouseClick(&field, Qt::LeftButton);
    QTest::keyClick(field.overlay(), Qt::Key_Q);
    QTest::mouseDClick(&field, Qt::LeftButton);
    ASSERT_TRUE(field.overlay()->isVisible());
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(field.overlay(), &out);
    EXPECT_FALSE(field.overlay()->isVisible());
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_EQ(field.text(), QStringLiteral("Q"));
    field.setShortcutText(QStringLiteral("5"));
    EXPECT_EQ(field.text(), QStringLiteral("5"));
    EXPECT_EQ(field.overlay()->toPlainText(), QStringLiteral("5"));
}

// The panel's tabs and how it follows the messages: editing forbidden or allowed, the mode
// switch, a page asked for, a pre-plan picked, and a timeline control that changes nothing.
TEST_F(PrePlanInfoPage, ThePanelFollowsTheEditingLocksAndThePagesAskedFor)
{
    QTabWidget *tabs = panel->tabWidget();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("   参数设置   "));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("   播放进度   "));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("更新"));
    const auto pagesEnabled = [tabs] {
        QList<bool> states;
        for (int i = 0; i < tabs->count(); ++i)
            states << tabs->widget(i)->isEnabled();
        return states;
    };
    const QList<bool> on{true, true, true}, off{false, false, false};
    ZConfiger *config = ZConfiger::instance();
    const bool wasReal = config->getConfigBool(QStringLiteral("RealMode"));
    const auto forbid = [](bool forbidden) {
        return [forbidden] { zmsg::post<ZMsg::EditForbidden>(nullptr, forbidden, false); };
    };
    const auto switchMode = [](bool real) {
        return [real] { zmsg::post<ZMsg::WorkModeSwitched>(nullptr, real, false); };
    };
    const auto blackEnd = [](bool black) {
        return [black] { zmsg::post<ZMsg::BlackSwitchEnd>(nullptr, black, false); };
    };
    struct Step
    {
        bool realMode;
        std::function<void()> post;
        QList<bool> pages;
        const char *what;
    };
    const Step steps[] = {
        {false, forbid(true), on, "pre-edit: nothing is forbidden"},
        {true, forbid(true), off, "real mode: forbidden"},
        {true, switchMode(true), off, "real mode: the switch leaves them"},
        {false, switchMode(false), on, "pre-edit: the switch enables them"},
        {true, blackEnd(true), off, "black screen in real mode"},
        {true, forbid(false), on, "real mode: allowed again"},
        {true, blackEnd(true), off, "black screen again"},
        {false, blackEnd(false), on, "allowed again"},
    };
    for (const Step &step : steps) {
        config->setConfigValue(QStringLiteral("RealMode"), step.realMode);
        step.post();
        settle();
        EXPECT_EQ(pagesEnabled(), step.pages) << step.what;
    }
    config->setConfigValue(QStringLiteral("RealMode"), wasReal);

    zmsg::post<ZMsg::BackToFirstPage>(nullptr, 2, false);
    settle();
    EXPECT_EQ(panel->settingStack()->currentIndex(), 2);
    zmsg::post<ZMsg::CurrentControl>(nullptr, static_cast<ZControlItem *>(nullptr), false);
    settle();
    EXPECT_EQ(panel->settingStack()->currentIndex(), 2) << "no timeline page: unchanged";
    zmsg::post<ZMsg::ProjectCloseDone>(nullptr, QStringLiteral("closed.zvx"), false);
    settle();
    EXPECT_EQ(panel->settingStack()->currentIndex(), 0);

    ZPrePlanMediaItem *prePlan = withFiles(QStringLiteral("预案A"), {QVariantMap{}});
    ASSERT_TRUE(prePlan);
    zmsg::post<ZMsg::LibraryChanged>(nullptr, prePlan, false);
    settle();
    EXPECT_EQ(panel->settingStack()->currentIndex(), 1);
}
