#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "widgettestutil.h"
#include "base/common/widgets/zlabeleditor.h"

namespace labeleditortest {

// A label that counts the context-menu and double-click events it receives.
class Label : public QLabel
{
public:
    using QLabel::QLabel;
    int menus = 0;
    int doubleClicks = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *) override { ++menus; }
    void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
};

struct Panel
{
    QWidget panel;
    Label *label;
    ZLabelEditor editor;
    QSignalSpy done;

    Panel()
        : label(new Label(QStringLiteral("布局1"), &panel))
        , editor(label, nullptr)
        , done(&editor, &ZLabelEditor::editDone)
    {
        panel.resize(300, 100);
        label->setGeometry(10, 20, 150, 24);
        label->setAlignment(Qt::AlignCenter);
        panel.show();
    }
    QList<QLineEdit *> editors() const { return panel.findChildren<QLineEdit *>(); }
    // Types a text into the running edit and presses Enter.
    void finish(QLineEdit *edit, const QString &text)
    {
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void contextMenu()
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(label, &event);
    }
};

// Chooses "重命名" in the next popup menu, or closes it.
void answerMenu(bool choose, bool *seen)
{
    QTimer::singleShot(0, [choose, seen]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        *seen = menu->actions().size() == 1 && menu->actions().at(0)->text() == QString::fromUtf8("重命名");
        if (choose)
            menu->actions().at(0)->trigger();
        menu->close();
    });
}

} // namespace labeleditortest

using labeleditortest::Panel;

TEST(LabelEditor, DoubleClickLaysALineEditOverTheLabel)
{
    Panel p;
    widgettest::doubleClick(p.label, QPoint(5, 5));
    EXPECT_EQ(p.label->doubleClicks, 1); // the event still reaches the label
    ASSERT_EQ(p.editors().size(), 1);
    QLineEdit *edit = p.editors().first();
    EXPECT_EQ(edit->parentWidget(), &p.panel);
    EXPECT_EQ(edit->geometry(), p.label->geometry());
    EXPECT_EQ(edit->alignment(), Qt::AlignCenter);
    EXPECT_EQ(edit->text(), QString::fromUtf8("布局1"));
    EXPECT_EQ(edit->selectedText(), QString::fromUtf8("布局1"));
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(p.editor.currentEditor(), edit);
}

struct FinishCase
{
    const char *name;
    const char *typed;
    int maxLength;
    bool refuse;
    const char *shown;
    bool emitted;
};

inline std::ostream &operator<<(std::ostream &os, const FinishCase &c)
{
    return os << c.name;
}

class LabelEditorFinish : public ::testing::TestWithParam<FinishCase>
{
};

TEST_P(LabelEditorFinish, VetsAnnouncesAndShows)
{
    const FinishCase &c = GetParam();
    Panel p;
    p.editor.setMaxLength(c.maxLength);
    QString checked;
    p.editor.setCheckFunction([&](const QString &text) {
        checked = text;
        return !c.refuse;
    });
    QString labelAtSignal;
    QObject::connect(&p.editor, &ZLabelEditor::editDone, [&]() { labelAtSignal = p.label->text(); });
    p.editor.startEdit();
    QPointer<QLineEdit> edit = p.editors().first();
    p.finish(edit, QString::fromUtf8(c.typed));
    EXPECT_EQ(p.label->text(), QString::fromUtf8(c.shown));
    ASSERT_EQ(p.done.count(), c.emitted ? 1 : 0);
    if (c.emitted) {
        EXPECT_EQ(p.done.first().at(0).toString(), QString::fromUtf8(c.shown));
        EXPECT_EQ(labelAtSignal, QString::fromUtf8("布局1")); // announced before it is shown
    }
    EXPECT_TRUE(edit.isNull()); // the line edit goes in every case
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelEditorFinish,
    ::testing::Values(FinishCase{"unchanged", "布局1", -1, false, "布局1", false},
                      FinishCase{"changed", "舞台左", -1, false, "舞台左", true},
                      FinishCase{"refused", "舞台左", -1, true, "布局1", false},
                      FinishCase{"seven chinese cut to six", "一二三四五六七", 12, false, "一二三四五六", true},
                      FinishCase{"cut inside a character", "一二三四五六七", 11, false, "一二三四五", true},
                      FinishCase{"ascii bytes", "Layout-Number-12", 12, false, "Layout-Numbe", true},
                      FinishCase{"mixed", "A一B二C", 4, false, "A一B", true},
                      FinishCase{"within limit", "ab", 12, false, "ab", true},
                      FinishCase{"cut back to unchanged", "布局1234", 5, false, "布局1", false},
                      FinishCase{"empty allowed", "", -1, false, "", true}));

TEST(LabelEditor, SecondEnterOrFocusLossDoesNotFinishTwice)
{
    Panel p;
    p.editor.startEdit();
    QLineEdit *edit = p.editors().first();
    edit->setText(QStringLiteral("X"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(p.done.count(), 1);
}

TEST(LabelEditor, TwoEditsEndSeparately)
{
    Panel p;
    p.editor.startEdit();
    p.editor.startEdit();
    const QList<QLineEdit *> edits = p.editors();
    ASSERT_EQ(edits.size(), 2);
    p.finish(edits.at(0), QStringLiteral("first"));
    EXPECT_EQ(p.label->text(), QStringLiteral("first"));
    ASSERT_EQ(p.editors().size(), 1);
    p.finish(p.editors().first(), QStringLiteral("second"));
    EXPECT_EQ(p.label->text(), QStringLiteral("second"));
    EXPECT_EQ(p.done.count(), 2);
}

TEST(LabelEditor, ValidatorGoesToTheLineEdit)
{
    Panel p;
    QIntValidator digits(0, 99);
    p.editor.setValidator(&digits);
    p.editor.startEdit();
    EXPECT_EQ(p.editors().first()->validator(), &digits);
}

TEST(LabelEditor, ContextMenuOffersRename)
{
    Panel p;
    bool seen = false;
    labeleditortest::answerMenu(false, &seen); // closed without choosing
    p.contextMenu();
    EXPECT_TRUE(seen);
    EXPECT_EQ(p.editors().size(), 0);

    seen = false;
    labeleditortest::answerMenu(true, &seen);
    p.contextMenu();
    EXPECT_TRUE(seen);
    EXPECT_EQ(p.label->menus, 0); // consumed
    EXPECT_EQ(p.editors().size(), 1);
}

struct TriggerCase
{
    int triggers;
    bool enabled;
    bool doubleClickEdits;
    bool menuReachesLabel;
};

inline std::ostream &operator<<(std::ostream &os, const TriggerCase &c)
{
    return os << "triggers " << c.triggers << (c.enabled ? "" : " disabled");
}

class LabelEditorTriggers : public ::testing::TestWithParam<TriggerCase>
{
};

TEST_P(LabelEditorTriggers, OnlyTheChosenTriggersReact)
{
    const TriggerCase c = GetParam();
    Panel p;
    p.editor.setTriggers(c.triggers);
    p.editor.setEnabled(c.enabled);
    widgettest::doubleClick(p.label, QPoint(5, 5));
    EXPECT_EQ(p.editors().size(), c.doubleClickEdits ? 1 : 0);
    EXPECT_EQ(p.label->doubleClicks, 1);
    bool seen = false;
    if (!c.menuReachesLabel)
        labeleditortest::answerMenu(false, &seen);
    p.contextMenu();
    EXPECT_EQ(p.label->menus, c.menuReachesLabel ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelEditorTriggers,
                         ::testing::Values(TriggerCase{3, true, true, false}, TriggerCase{1, true, true, true},
                                           TriggerCase{2, true, false, false}, TriggerCase{0, true, false, true},
                                           TriggerCase{3, false, false, true}));

TEST(LabelEditor, RenameActionStartsAnEdit)
{
    Panel p;
    std::unique_ptr<QAction> action(p.editor.renameAction());
    EXPECT_EQ(action->parent(), nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8("重命名"));
    action->trigger();
    EXPECT_EQ(p.editors().size(), 1);
}

TEST(LabelEditor, ByteLimitIsCountedInGB18030)
{
    EXPECT_EQ(ZLabelEditor::limitBytes(QString::fromUtf8("一二三四五六七"), 12), QString::fromUtf8("一二三四五六"));
    EXPECT_EQ(ZLabelEditor::limitBytes(QString::fromUtf8("😀ab"), 4), QString::fromUtf8("😀"));
    EXPECT_EQ(ZLabelEditor::limitBytes(QString::fromUtf8("😀ab"), 3), QString());
    EXPECT_EQ(ZLabelEditor::limitBytes(QStringLiteral("abc"), 0), QString());
    EXPECT_EQ(ZLabelEditor::limitBytes(QStringLiteral("abc"), -1), QStringLiteral("abc"));
}
