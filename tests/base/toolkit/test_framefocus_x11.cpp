#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QShortcut>
#include <QTest>

#include "toolkittestutil.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/toolkit/dialogs/zframedialog.h"

using FD = ZFrameDialog;

// The dialog's top-level window carries the frame's title (window lists and the roads find it by
// it), and once it ended the window it covered takes the keys again when it is activated, so the
// main window's application shortcuts (Ctrl+S, Ctrl+W) work.
class FrameFocusX11 : public ::testing::TestWithParam<bool>
{
};

TEST_P(FrameFocusX11, TheDialogCarriesItsTitleAndTheCoveredWindowTakesTheKeysAgain)
{
    const bool owned = GetParam();
    QMainWindow main;
    main.resize(400, 300);
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    int quits = 0;
    QShortcut quit(QKeySequence(QStringLiteral("Ctrl+W")), &main, nullptr, nullptr, Qt::ApplicationShortcut);
    QObject::connect(&quit, &QShortcut::activated, [&quits] { ++quits; });

    auto *content = new ZDialogContentBase;
    content->resize(300, 120);
    FD frame(QStringLiteral("素材优化"), content, FD::Cancel, owned ? &main : nullptr);
    QString title;
    bool dialogActive = false;
    toolkittest::onModal([&](QDialog *dialog) {
        title = dialog->windowTitle();
        dialogActive = QTest::qWaitForWindowActive(dialog);
        // Ended by itself, as the progress ends once its work is done
        frame.done(FD::Ok);
    });
    EXPECT_EQ(frame.exec(), int(FD::Ok));
    EXPECT_EQ(title, QStringLiteral("素材优化"));
    EXPECT_TRUE(dialogActive);
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main)) << "the main window stayed without the keys";
    QTest::keyClick(&main, Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
}

INSTANTIATE_TEST_SUITE_P(OwnedAndOwnerless, FrameFocusX11, ::testing::Bool());
