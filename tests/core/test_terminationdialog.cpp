// SIGTERM while a dialog is open: the dialog's own loop ends before the windows close, so an
// owner that the close destroys never destroys a dialog still running on its stack.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <csignal>

#include "zterminationsignal.h"

namespace {

// A window whose close destroys the panel that owns the dialog, as closing a project destroys
// the library's tiles.
class ClosingWindow : public QWidget
{
public:
    QPointer<QWidget> owner;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        delete owner;
        QWidget::closeEvent(event);
    }
};

} // namespace

TEST(TerminationDialog, ADialogOnItsOwnersStackReturnsBeforeTheCloseDestroysTheOwner)
{
    bool beforeQuit = false;
    ASSERT_TRUE(ZTerminationSignal::install([&beforeQuit] { beforeQuit = true; }));
    ClosingWindow window;
    window.owner = new QWidget(&window);
    window.show();
    int result = -1;
    bool ownerAliveAfterExec = false;
    QTimer::singleShot(0, &window, [&] {
        QWidget *owner = window.owner;
        QDialog dialog(owner);
        // The signal arrives while the dialog's loop runs
        QTimer::singleShot(50, &dialog, [] { ::raise(SIGTERM); });
        result = dialog.exec();
        ownerAliveAfterExec = !window.owner.isNull();
    });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(beforeQuit);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(ownerAliveAfterExec) << "the dialog returned before its owner was destroyed";
    EXPECT_TRUE(window.owner.isNull()) << "the window's close ran";
    EXPECT_TRUE(ZTerminationSignal::requested());
}
