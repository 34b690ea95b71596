#include "freelayoutfixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/freelayout/zfreelayoutmanagerwidget.h"
#include "base/common/widgets/zlabeleditor.h"
#include "base/common/widgets/zmenu.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessages.h"

namespace freelayouttest {

class NamedLayoutTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        makeLayout(0);
        left = addPanel(QStringLiteral("left"), QRectF(0, 0, 400, 800), QRectF(0, 0, 600, 400));
        right = addPanel(QStringLiteral("right"), QRectF(400, 0, 600, 800), QRectF(0, 400, 600, 400));
    }
    // Saves the current placement under the name and lets the setting's 1102 come back.
    void saveAs(const QString &name)
    {
        layout->updateLayout(name, QByteArray());
        QCoreApplication::processEvents();
    }
    void placeOddly()
    {
        left->setRelativeGeomerty(QRectF(123, 45, 210, 220));
        right->setRelativeGeomerty(QRectF(600, 500, 300, 200));
    }

    ZFreeLayoutItem *left = nullptr;
    ZFreeLayoutItem *right = nullptr;
};

TEST_F(NamedLayoutTest, SystemLayoutAppliesThePreEditDefaultsEvenOverASavedPreEditLayout)
{
    placeOddly();
    saveAs(ZFreeLayoutWidget::preEditName());
    EXPECT_TRUE(layout->layoutNames().isEmpty()) << "reserved names are not listed";
    EXPECT_TRUE(layout->savedLayouts().contains(ZFreeLayoutWidget::preEditName()));
    layout->useLayout(ZFreeLayoutWidget::systemName());
    EXPECT_EQ(left->geometry(), QRect(0, 0, 600, 400));
    EXPECT_EQ(right->geometry(), QRect(0, 400, 600, 400));
    layout->useLayout(ZFreeLayoutWidget::preEditName());
    EXPECT_EQ(left->geometry(), QRect(123, 45, 210, 220));
    // The real-time layout without a saved version: its defaults
    layout->useLayout(ZFreeLayoutWidget::realTimeName());
    EXPECT_EQ(left->geometry(), QRect(0, 0, 400, 800));
}

TEST_F(NamedLayoutTest, ModeSwitchAppliesTheLayoutOfTheModeOnlyWithChangeLayout)
{
    ZConfiger *config = ZConfiger::instance();
    placeOddly();
    saveAs(ZFreeLayoutWidget::realTimeName());
    layout->usePreEditLayout();
    struct Case
    {
        bool changeLayout;
        bool realMode;
        QRect left;
    };
    const Case cases[] = {
        {false, true, QRect(0, 0, 600, 400)},   // nothing changes
        {true, true, QRect(123, 45, 210, 220)}, // the saved real-time placement
        {true, false, QRect(0, 0, 600, 400)},   // the pre-edit defaults
    };
    for (const Case &c : cases) {
        config->setConfigValue(QStringLiteral("ChangeLayout"), c.changeLayout);
        config->setConfigValue(QStringLiteral("RealMode"), c.realMode);
        zmsg::post<ZMsg::WorkModeSwitched>(nullptr, c.realMode);
        QCoreApplication::processEvents();
        EXPECT_EQ(left->geometry(), c.left) << c.changeLayout << c.realMode;
    }
}

TEST_F(NamedLayoutTest, ASaveRunsTheWindowLayoutCommandAndItsSettingChangeReappliesTheString)
{
    placeOddly();
    layout->updateLayout(QStringLiteral("mine"), QByteArray());
    EXPECT_EQ(client.types, QList<int>{8});
    const QString stored = ZConfiger::instance()->getConfigString(QStringLiteral("WindowLayout"));
    EXPECT_EQ(stored, layout->saveToString());
    // Until the 1102 comes back the panels stay where the operator moves them
    left->setRelativeGeomerty(QRectF(10, 10, 150, 150));
    QCoreApplication::processEvents();
    EXPECT_EQ(left->geometry(), QRect(123, 45, 210, 220)) << "initialize applied the stored current placement";
    EXPECT_EQ(layout->layoutNames(), QStringList{QStringLiteral("mine")});
    // Other settings leave the layout alone
    left->setRelativeGeomerty(QRectF(10, 10, 150, 150));
    zmsg::post<ZMsg::SettingsChanged>(nullptr, QStringList{QStringLiteral("Volume")});
    QCoreApplication::processEvents();
    EXPECT_EQ(left->geometry(), QRect(10, 10, 150, 150));
    layout->useLayout(QStringLiteral("mine"));
    EXPECT_EQ(left->geometry(), QRect(123, 45, 210, 220));
}

TEST_F(NamedLayoutTest, UnknownNamesAndIndicesChangeAndGiveNothing)
{
    placeOddly();
    layout->useLayout(QStringLiteral("nowhere"));
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(left->geometry(), QRect(123, 45, 210, 220));
    EXPECT_FALSE(layout->savedLayouts().contains(QStringLiteral("nowhere")));
    EXPECT_EQ(layout->freeLayoutItem(0), left);
    EXPECT_EQ(layout->freeLayoutItem(1), right);
    EXPECT_EQ(layout->freeLayoutItem(2), nullptr);
    EXPECT_EQ(layout->freeLayoutItem(-1), nullptr);
}

TEST_F(NamedLayoutTest, UniqueNamesFillTheFirstGap)
{
    const QString base = QStringLiteral("自定义布局");
    EXPECT_EQ(layout->uniqueName(), base + QStringLiteral("1"));
    saveAs(base + QStringLiteral("1"));
    saveAs(base + QStringLiteral("3"));
    EXPECT_EQ(layout->uniqueName(), base + QStringLiteral("2"));
}

TEST_F(NamedLayoutTest, MenuEntriesFollowTheNamesAndDisableSavingNewAtTen)
{
    for (int n : {9, 10}) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QStringLiteral("L%1").arg(i);
        layout->refresh(names, {});
        QCoreApplication::processEvents();
        QMenu menu;
        layout->setupMenu(&menu);
        const QList<QAction *> actions = menu.actions();
        ASSERT_EQ(actions.size(), 3);
        EXPECT_EQ(actions.at(0)->text(), QStringLiteral("保存布局"));
        EXPECT_EQ(actions.at(1)->text(), QStringLiteral("恢复布局"));
        EXPECT_EQ(actions.at(2)->text(), QStringLiteral("管理布局"));
        auto *save = qobject_cast<ZMenu *>(actions.at(0)->menu());
        auto *restore = qobject_cast<ZMenu *>(actions.at(1)->menu());
        ASSERT_TRUE(save && restore);
        QStringList saveTexts;
        for (QAction *action : save->actions())
            saveTexts << action->text();
        EXPECT_EQ(saveTexts, QStringList({QStringLiteral("保存新布局"), QStringLiteral("实时布局"),
                                          QStringLiteral("预编布局")}) + names);
        EXPECT_EQ(save->action(QStringLiteral("保存新布局"))->isEnabled(), n < 10) << n;
        EXPECT_TRUE(save->action(QStringLiteral("实时布局"))->isEnabled());
        QStringList restoreTexts;
        for (QAction *action : restore->actions())
            restoreTexts << action->text();
        EXPECT_EQ(restoreTexts, QStringList{QStringLiteral("系统布局")} + names);
    }
    // A restore click applies the layout
    layout->usePreEditLayout();
    QMenu menu;
    layout->setupMenu(&menu);
    auto *restore = qobject_cast<ZMenu *>(menu.actions().at(1)->menu());
    layout->useDefaultLayout();
    restore->action(QStringLiteral("系统布局"))->trigger();
    EXPECT_EQ(left->geometry(), QRect(0, 0, 600, 400));
}

TEST_F(NamedLayoutTest, SavingANewLayoutAsksForANameAndRefusesEmptyTakenAndReservedOnes)
{
    saveAs(QStringLiteral("taken"));
    struct Case
    {
        QString text;
        QString box;
    };
    const Case cases[] = {
        {QStringLiteral("   "), QStringLiteral("名字不能为空!")},
        {QStringLiteral("taken"), QStringLiteral("名字已经存在!")},
        {QStringLiteral(" 系统布局 "), QStringLiteral("名字已经存在!")},
        {QStringLiteral("实时布局"), QStringLiteral("名字已经存在!")},
        {QStringLiteral("fresh"), QString()},
    };
    for (const Case &c : cases) {
        QString shown;
        if (!c.box.isEmpty())
            onModal([&shown](ZFrameDialog *box) {
                shown = labelTexts(box);
                box->button(ZFrameDialog::Ok)->click();
            });
        EXPECT_EQ(layout->refuseNewName(c.text, layout->layoutNames()), !c.box.isEmpty()) << c.text.toStdString();
        if (!c.box.isEmpty())
            EXPECT_TRUE(shown.contains(c.box)) << shown.toStdString();
    }

    // Through the dialog: the proposal, then a typed name
    QString proposal;
    onModal([&proposal](ZFrameDialog *dialog) {
        QLineEdit *edit = dialog->findChild<QLineEdit *>();
        proposal = edit->text();
        QString refused = QStringLiteral("a/b");
        int at = 0;
        EXPECT_EQ(edit->validator()->validate(refused, at), QValidator::Invalid);
        // The field has the keys, its proposal chosen: what is typed replaces it
        EXPECT_EQ(dialog->focusWidget(), edit);
        QTest::keyClicks(dialog->focusWidget(), QStringLiteral("Stage"));
        EXPECT_EQ(edit->text(), QStringLiteral("Stage"));
        edit->setText(QStringLiteral(" 舞台 "));
        dialog->button(ZFrameDialog::Ok)->click();
    });
    layout->onSaveItem(QStringLiteral("保存新布局"), layout->layoutNames());
    QCoreApplication::processEvents();
    EXPECT_EQ(proposal, QStringLiteral("自定义布局1"));
    EXPECT_EQ(layout->layoutNames(), (QStringList{QStringLiteral("taken"), QStringLiteral("舞台")}));

    // An existing name asks before it is overwritten
    placeOddly();
    for (ZFrameDialog::StandardButton answer : {ZFrameDialog::No, ZFrameDialog::Yes}) {
        QString shown;
        onModal([&shown, answer](ZFrameDialog *box) {
            shown = labelTexts(box);
            box->button(answer)->click();
        });
        layout->onSaveItem(QStringLiteral("taken"), layout->layoutNames());
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.contains(QStringLiteral("确认保存到【taken】"))) << shown.toStdString();
        layout->useDefaultLayout();
        layout->useLayout(QStringLiteral("taken"));
        EXPECT_EQ(left->geometry() == QRect(123, 45, 210, 220), answer == ZFrameDialog::Yes);
        placeOddly();
    }
}

namespace {

ZLabelEditor *editorOfRow(ZFreeLayoutManagerWidget &page, int row)
{
    QWidget *widget = page.ui().listWidget->itemWidget(page.ui().listWidget->item(row));
    return widget ? widget->findChild<ZLabelEditor *>() : nullptr;
}

// Types a text into a row's editor and ends the edit.
void renameRow(ZFreeLayoutManagerWidget &page, int row, const QString &text)
{
    ZLabelEditor *editor = editorOfRow(page, row);
    ASSERT_NE(editor, nullptr);
    editor->startEdit();
    ASSERT_NE(editor->currentEditor(), nullptr);
    editor->currentEditor()->setText(text);
    emit editor->currentEditor()->editingFinished();
}

} // namespace

TEST_F(NamedLayoutTest, ManagerPageRenamesDeletesAndMapsNewToStartingNames)
{
    placeOddly();
    saveAs(QStringLiteral("a"));
    layout->useDefaultLayout();
    saveAs(QStringLiteral("b"));
    saveAs(QStringLiteral("c"));
    saveAs(ZFreeLayoutWidget::realTimeName());
    const QByteArray savedA = layout->savedLayouts().value(QStringLiteral("a"));
    const QByteArray savedB = layout->savedLayouts().value(QStringLiteral("b"));

    ZFreeLayoutManagerWidget page;
    EXPECT_EQ(page.layoutNames(), (QStringList{"a", "b", "c"}));
    // Swap a and b through a third name; a name already shown is refused
    QString shown;
    onModal([&shown](ZFrameDialog *box) {
        shown = labelTexts(box);
        box->button(ZFrameDialog::Ok)->click();
    });
    renameRow(page, 0, QStringLiteral("b"));
    EXPECT_TRUE(shown.contains(QStringLiteral("该布局名称已存在!")));
    renameRow(page, 0, QStringLiteral("t"));
    renameRow(page, 1, QStringLiteral("a"));
    renameRow(page, 0, QStringLiteral("b"));
    EXPECT_EQ(page.layoutNames(), (QStringList{"b", "a", "c"}));
    // Reserved and empty names are refused with their own texts
    for (const auto &refused : {std::make_pair(QStringLiteral("预编布局"), QStringLiteral("不能使用系统布局名称!")),
                                std::make_pair(QStringLiteral("  "), QStringLiteral("布局名字不能为空!"))}) {
        onModal([&shown](ZFrameDialog *box) {
            shown = labelTexts(box);
            box->button(ZFrameDialog::Ok)->click();
        });
        renameRow(page, 2, refused.first);
        EXPECT_TRUE(shown.contains(refused.second)) << shown.toStdString();
    }
    // Names are cut to 12 bytes of the local encoding
    renameRow(page, 2, QStringLiteral("一二三四五六七"));
    EXPECT_EQ(page.layoutNames().at(2), QStringLiteral("一二三四五六"));

    layout->refresh(page.layoutNames(), page.renameMap());
    QCoreApplication::processEvents();
    EXPECT_EQ(layout->layoutNames(), (QStringList{"b", "a", "一二三四五六"}));
    EXPECT_EQ(layout->savedLayouts().value(QStringLiteral("b")), savedA);
    EXPECT_EQ(layout->savedLayouts().value(QStringLiteral("a")), savedB);
    EXPECT_FALSE(layout->savedLayouts().contains(ZFreeLayoutWidget::realTimeName()))
        << "the saved real-time version is dropped";

    // Deleting every row leaves nothing
    ZFreeLayoutManagerWidget second;
    while (second.ui().listWidget->count() > 0) {
        QWidget *row = second.ui().listWidget->itemWidget(second.ui().listWidget->item(0));
        row->findChild<QAbstractButton *>(QStringLiteral("delete"))->click();
    }
    layout->refresh(second.layoutNames(), second.renameMap());
    QCoreApplication::processEvents();
    EXPECT_TRUE(layout->layoutNames().isEmpty());
    EXPECT_TRUE(layout->savedLayouts().isEmpty());
}

TEST_F(NamedLayoutTest, ManageDialogAppliesOnOkOnly)
{
    saveAs(QStringLiteral("a"));
    saveAs(QStringLiteral("b"));
    for (ZFrameDialog::StandardButton answer : {ZFrameDialog::Cancel, ZFrameDialog::Ok}) {
        QString title;
        onModal([&title, answer](ZFrameDialog *dialog) {
            title = dialog->windowTitle();
            auto *page = dialog->findChild<ZFreeLayoutManagerWidget *>();
            QWidget *row = page->ui().listWidget->itemWidget(page->ui().listWidget->item(0));
            row->findChild<QAbstractButton *>(QStringLiteral("delete"))->click();
            dialog->button(answer)->click();
        });
        layout->onManage();
        QCoreApplication::processEvents();
        EXPECT_EQ(title, QStringLiteral("管理布局"));
        EXPECT_EQ(layout->layoutNames(), answer == ZFrameDialog::Ok ? QStringList{"b"} : (QStringList{"a", "b"}));
    }
}

TEST_F(NamedLayoutTest, ManagerPagesScrollBarShowsOnlyWhenRowsOverflow)
{
    for (int n : {2, 30}) {
        QStringList names;
        for (int i = 0; i < n; ++i)
            names << QStringLiteral("n%1").arg(i);
        layout->refresh(names, {});
        QCoreApplication::processEvents();
        ZFreeLayoutManagerWidget page;
        page.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(page.ui().verticalScrollBar->isVisible(), n == 30) << n;
        if (n == 30) {
            page.ui().verticalScrollBar->setValue(page.ui().verticalScrollBar->maximum());
            EXPECT_EQ(page.ui().listWidget->verticalScrollBar()->value(), page.ui().verticalScrollBar->maximum());
        }
    }
}

} // namespace freelayouttest
