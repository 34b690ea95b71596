#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMovie>
#include <QTest>

#include "toolkittestutil.h"
#include "base/toolkit/dialogs/zloadingdlg.h"
#include "base/toolkit/dialogs/ztipdlg.h"

using FD = ZFrameDialog;

namespace tipdlgtest {

QAbstractButton *closeButtonOf(QDialog *dialog)
{
    return dialog->findChild<QAbstractButton *>(QStringLiteral("close"));
}

struct Seen
{
    QStringList texts;
    QList<QSize> sizes;
    QString defaultText;
    int icon = -1;
};

// Records the running box's buttons, then ends it with action.
void inspectThen(Seen *seen, std::function<void(QDialog *)> action)
{
    toolkittest::onModal([seen, action](QDialog *dialog) {
        auto *box = dialog->findChild<ZTipDlg *>();
        for (QAbstractButton *b : box->buttonRow()) {
            seen->texts << b->text();
            seen->sizes << b->size();
        }
        if (box->defaultButtonValue())
            seen->defaultText = box->defaultButtonValue()->text();
        seen->icon = box->icon();
        action(dialog);
    });
}

} // namespace tipdlgtest

TEST(TipDlg, WarningWithOneOkAnswersOkWhateverEndsIt)
{
    using Action = std::function<void(QDialog *)>;
    const QList<Action> endings{
        [](QDialog *d) { d->findChild<ZTipDlg *>()->button(FD::Ok)->click(); },
        [](QDialog *d) { tipdlgtest::closeButtonOf(d)->click(); },
        [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); },
    };
    for (const Action &end : endings) {
        tipdlgtest::Seen seen;
        tipdlgtest::inspectThen(&seen, end);
        EXPECT_EQ(ZTipDlg::warning(nullptr, QStringLiteral("提示"), QStringLiteral("text"), FD::Ok, FD::NoButton), FD::Ok);
        EXPECT_EQ(seen.texts, QStringList{QStringLiteral("确认")});
        EXPECT_EQ(seen.defaultText, QStringLiteral("确认"));
        EXPECT_EQ(seen.icon, int(ZTipDlg::Warning));
    }
}

TEST(TipDlg, QuestionYesNoClosedAnswersNo)
{
    using Action = std::function<void(QDialog *)>;
    const QList<Action> endings{
        [](QDialog *d) { tipdlgtest::closeButtonOf(d)->click(); },
        [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); },
    };
    for (const Action &end : endings) {
        tipdlgtest::Seen seen;
        tipdlgtest::inspectThen(&seen, end);
        EXPECT_EQ(ZTipDlg::question(nullptr, QStringLiteral("T"), QStringLiteral("?"), FD::Yes | FD::No, FD::NoButton),
                  FD::No);
        EXPECT_EQ(seen.texts, (QStringList{QStringLiteral("是"), QStringLiteral("否")}));
        EXPECT_EQ(seen.sizes, (QList<QSize>{QSize(48, 26), QSize(48, 26)}));
        EXPECT_EQ(seen.icon, int(ZTipDlg::Question));
    }
    tipdlgtest::Seen seen;
    tipdlgtest::inspectThen(&seen, [](QDialog *d) { d->findChild<ZTipDlg *>()->button(FD::Yes)->click(); });
    EXPECT_EQ(ZTipDlg::question(nullptr, QStringLiteral("T"), QStringLiteral("?"), FD::Yes | FD::No, FD::Yes), FD::Yes);
    EXPECT_EQ(seen.defaultText, QStringLiteral("是"));
}

TEST(TipDlg, IconsOfTheStaticOperations)
{
    using Op = FD::StandardButton (*)(QWidget *, const QString &, const QString &, FD::StandardButtons, FD::StandardButton);
    const QList<QPair<Op, int>> ops{{&ZTipDlg::information, 2}, {&ZTipDlg::question, 1}, {&ZTipDlg::warning, 3},
                                    {&ZTipDlg::critical, 4}};
    for (const auto &op : ops) {
        tipdlgtest::Seen seen;
        tipdlgtest::inspectThen(&seen, [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
        op.first(nullptr, QStringLiteral("T"), QStringLiteral("x"), FD::Ok, FD::NoButton);
        EXPECT_EQ(seen.icon, op.second);
    }
}

TEST(TipDlg, QMessageBoxValuesStillWork)
{
    tipdlgtest::Seen seen;
    tipdlgtest::inspectThen(&seen, [](QDialog *d) { QTest::keyClick(d, Qt::Key_Escape); });
    const int answer = ZTipDlg::information(nullptr, QStringLiteral("T"), QStringLiteral("x"), QMessageBox::Ok,
                                            QMessageBox::NoButton);
    EXPECT_EQ(answer, int(QMessageBox::Ok));
    EXPECT_EQ(seen.texts, QStringList{QStringLiteral("确认")});
}

TEST(TipDlg, SizedFromTheText)
{
    ZTipDlg box;
    const QFontMetrics metrics(box.font());
    EXPECT_EQ(box.font().pixelSize(), 12);
    box.setText(QStringLiteral("short"));
    EXPECT_EQ(box.size(), QSize(242, 135));

    const QString wide(80, QLatin1Char('W'));
    box.setText(wide);
    EXPECT_EQ(box.width(), qMax(150, metrics.horizontalAdvance(wide)) + 92);

    box.setText(QStringLiteral("a\nb\nc"));
    const int lines = 3 * (metrics.height() + 8);
    EXPECT_EQ(box.height(), qMax(lines, 38) + 97);
    box.setText(QStringLiteral("a\n\nc\n"));
    EXPECT_EQ(box.height(), qMax(4 * (metrics.height() + 8), 38) + 97); // empty parts count
}

TEST(TipDlg, IconKindAndPixmap)
{
    ZTipDlg box(ZTipDlg::Critical, QStringLiteral("T"), QStringLiteral("x"), FD::Ok);
    EXPECT_EQ(box.icon(), ZTipDlg::Critical);
    EXPECT_FALSE(box.iconPixmap().isNull());
    QPixmap own(8, 8);
    own.fill(Qt::red);
    box.setIconPixmap(own);
    EXPECT_EQ(box.icon(), ZTipDlg::NoIcon);
    EXPECT_EQ(box.iconPixmap().size(), QSize(8, 8));
    box.setIcon(ZTipDlg::Icon(9));
    EXPECT_TRUE(box.iconPixmap().isNull());
    EXPECT_EQ(int(box.resizeFlagsValue()), 0);
    EXPECT_TRUE(box.defaultButtonValue() == nullptr);
}

TEST(LoadingDlg, OverlayCoversTheMainWindowAndPausesWhileHidden)
{
    QWidget mainWindow;
    mainWindow.setGeometry(50, 60, 700, 500);
    ZLoadingDlg overlay(&mainWindow);
    EXPECT_EQ(overlay.text(), QStringLiteral("工程文件加载中..."));
    ASSERT_TRUE(overlay.animation()->isValid());
    EXPECT_EQ(overlay.animation()->state(), QMovie::Running);
    EXPECT_TRUE(overlay.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TranslucentBackground));

    overlay.showOverMainWindow();
    EXPECT_EQ(overlay.geometry(), mainWindow.geometry());
    EXPECT_TRUE(overlay.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return overlay.animation()->currentFrameNumber() > 0; }, 5000));

    overlay.hideOverlay();
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_EQ(overlay.animation()->state(), QMovie::Paused);
    const int pausedAt = overlay.animation()->currentFrameNumber();

    mainWindow.setGeometry(80, 90, 640, 480);
    overlay.showOverMainWindow();
    EXPECT_EQ(overlay.animation()->state(), QMovie::Running);
    EXPECT_EQ(overlay.animation()->currentFrameNumber(), pausedAt); // continues, not restarted
    EXPECT_EQ(overlay.geometry(), mainWindow.geometry());
}

TEST(LoadingDlg, DimsWithBlackAtAlpha100)
{
    ZLoadingDlg overlay(nullptr);
    overlay.resize(400, 400);
    QImage image(overlay.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    overlay.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const QColor corner = image.pixelColor(2, 2);
    EXPECT_EQ(corner.alpha(), 100);
    EXPECT_EQ(corner.red(), 0);
}
