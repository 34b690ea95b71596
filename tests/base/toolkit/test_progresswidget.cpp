#include <gtest/gtest.h>

#include <QSignalSpy>

#include "toolkittestutil.h"
#include "base/toolkit/uilib/zprogresswidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"

using ZUILIB::ProgressInfo;
using ZUILIB::ZProgressWidget;

namespace progresstest {

ProgressInfo fileInfo(quint64 duration, qint64 position = 0)
{
    ProgressInfo info;
    info.name = QStringLiteral("clip.mp4");
    info.duration = duration;
    info.totalTime = duration * 2;
    info.position = position;
    return info;
}

struct Row
{
    ZProgressWidget row;
    explicit Row(const ProgressInfo &info, int mode = 0)
        : row(info, nullptr, mode)
    {
        row.resize(535, 40); // bar 500 wide
        row.grab();
    }
};

} // namespace progresstest

TEST(ProgressWidget, TimeTexts)
{
    const QList<QPair<qint64, const char *>> cases{
        {3723004, "01:02:03:004"}, {101LL * 3600000, "101:00:00:000"}, {0, "00:00:00:000"}, {100LL * 3600000, "100:00:00:000"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZProgressWidget::timeText(c.first), QString::fromLatin1(c.second));
}

TEST(ProgressWidget, LineColourByTimeLeft)
{
    const QList<QPair<qint64, const char *>> cases{{15000, "#B9535A"}, {45000, "#BC8E36"}, {61000, "#379D9D"}};
    for (const auto &c : cases) {
        progresstest::Row r(progresstest::fileInfo(100000, 100000 - c.first));
        EXPECT_EQ(r.row.lineColor(), QColor(c.second)) << c.first;
        const QImage image = r.row.grab().toImage();
        EXPECT_EQ(image.pixelColor(2, 38), QColor(c.second)) << c.first;
    }
}

TEST(ProgressWidget, PositionZeroShowsTheKnobButNoLine)
{
    progresstest::Row r(progresstest::fileInfo(60000, 0));
    EXPECT_EQ(r.row.knob(), QRect(0, 40 - 32, 7, 32));
    EXPECT_EQ(r.row.grab().toImage().pixelColor(20, 38), QColor("#666666"));
}

TEST(ProgressWidget, DisplayedLengthRule)
{
    ProgressInfo info = progresstest::fileInfo(1000);
    EXPECT_EQ(ZProgressWidget::displayedLength(info), 1000);
    info.loop = true;
    EXPECT_EQ(ZProgressWidget::displayedLength(info), 2000);
    info.kind = 2;
    EXPECT_EQ(ZProgressWidget::displayedLength(info), 1000);
    info.kind = 0;
    info.loop = false;
    info.repeatCount = 1;
    EXPECT_EQ(ZProgressWidget::displayedLength(info), 2000);
}

TEST(ProgressWidget, SetPositionHeldToTheLength)
{
    progresstest::Row r(progresstest::fileInfo(60000));
    r.row.setPosition(90000);
    EXPECT_EQ(r.row.infoValue().position, 60000);
}

TEST(ProgressWidget, DragSeeksOnlyFromTheTrackOrTheKnob)
{
    progresstest::Row r(progresstest::fileInfo(60000, 30000));
    QSignalSpy seek(&r.row, &ZProgressWidget::setCurPlayTime);
    // Above the bottom six rows and away from the knob: no drag
    widgettest::press(&r.row, QPoint(100, 5));
    EXPECT_FALSE(r.row.isDragging());
    widgettest::release(&r.row, QPoint(100, 5));
    EXPECT_EQ(seek.count(), 0);

    // On the track: jumps there, follows the mouse, ends at the far right with the length
    widgettest::press(&r.row, QPoint(100, 36));
    ASSERT_TRUE(r.row.isDragging());
    EXPECT_EQ(r.row.infoValue().position, 12000);
    r.row.setPosition(5); // the owner's timer is ignored while dragging
    EXPECT_EQ(r.row.infoValue().position, 12000);
    widgettest::drag(&r.row, QPoint(102, 36)); // within 3 px: ignored
    EXPECT_EQ(r.row.infoValue().position, 12000);
    widgettest::drag(&r.row, QPoint(600, 36));
    widgettest::release(&r.row, QPoint(600, 36));
    ASSERT_EQ(seek.count(), 1);
    EXPECT_EQ(seek.at(0).at(0).toInt(), 60000);
    EXPECT_TRUE(r.row.isSeeking());

    // On the knob (grown by 3): drag starts there
    r.row.setSeeking(false);
    r.row.setPosition(30000);
    r.row.grab();
    const QRect knob = r.row.knob();
    widgettest::press(&r.row, QPoint(knob.left() - 2, knob.top() - 2 + 3));
    EXPECT_TRUE(r.row.isDragging());
}

TEST(ProgressWidget, ZeroLengthSeeksNothing)
{
    progresstest::Row r(progresstest::fileInfo(0));
    QSignalSpy seek(&r.row, &ZProgressWidget::setCurPlayTime);
    widgettest::press(&r.row, QPoint(100, 38));
    widgettest::release(&r.row, QPoint(100, 38));
    EXPECT_EQ(seek.count(), 0);
    EXPECT_EQ(r.row.knob().x(), 0);
}

TEST(ProgressWidget, PlayButtonAsksAndTheOwnerDecides)
{
    progresstest::Row r(progresstest::fileInfo(60000));
    QSignalSpy asked(&r.row, &ZProgressWidget::playCtrlBtnClicked);
    r.row.playButtonWidget()->click();
    ASSERT_EQ(asked.count(), 1);
    EXPECT_TRUE(asked.at(0).at(0).toBool());
    EXPECT_FALSE(r.row.isPlaying());
    r.row.setPlayState(true);
    r.row.playButtonWidget()->click();
    EXPECT_FALSE(asked.at(1).at(0).toBool());
    EXPECT_EQ(r.row.playButtonWidget()->geometry(), QRect(535 - 32, 4, 32, 32));
}

TEST(ProgressWidget, PlaylistRowHasUnfoldButtonAndNoPlayButton)
{
    ProgressInfo info = progresstest::fileInfo(60000);
    info.kind = 1;
    progresstest::Row r(info);
    ASSERT_NE(r.row.unfoldButtonWidget(), nullptr);
    EXPECT_TRUE(r.row.playButtonWidget()->isHidden());
    EXPECT_EQ(r.row.unfoldButtonWidget()->size(), QSize(18, 18));
    QSignalSpy unfold(&r.row, &ZProgressWidget::unfoldBtnClicked);
    r.row.unfoldButtonWidget()->click();
    ASSERT_EQ(unfold.count(), 1);
    EXPECT_FALSE(unfold.at(0).at(0).toBool());
    EXPECT_FALSE(r.row.isUnfolded());

    progresstest::Row file(progresstest::fileInfo(60000));
    EXPECT_EQ(file.row.unfoldButtonWidget(), nullptr);
}

TEST(ProgressWidget, EntryRowNeverFramedAndToolTipWithoutLoop)
{
    ProgressInfo info = progresstest::fileInfo(60000);
    info.framed = true;
    progresstest::Row framed(info);
    EXPECT_EQ(framed.row.grab().toImage().pixelColor(0, 10), QColor("#2687FE"));
    EXPECT_TRUE(framed.row.toolTipAt(10).contains(QStringLiteral("循环: 否")));
    info.kind = 2;
    progresstest::Row entry(info);
    EXPECT_NE(entry.row.grab().toImage().pixelColor(0, 10), QColor("#2687FE"));
    EXPECT_FALSE(entry.row.toolTipAt(10).contains(QStringLiteral("循环")));
    EXPECT_TRUE(entry.row.toolTipAt(250).startsWith(QStringLiteral("位置: 00:00:30:000\n名称: clip.mp4\n时长: ")));
}

TEST(ProgressWidget, PassMarkersAtThirds)
{
    ProgressInfo info = progresstest::fileInfo(60000);
    info.repeatCount = 3;
    info.seekable = false;
    progresstest::Row r(info);
    const QImage image = r.row.grab().toImage();
    const QImage marker(QStringLiteral(":/ProgressWidgetItem/Resources/PlayProgressItem/icon_bofangjiedian.png"));
    const int y = 40 - marker.height() - 2;
    for (int i = 1; i <= 2; ++i) {
        const int x = int(500.0f / 3.0f * float(i) - float(marker.width()) / 2);
        EXPECT_EQ(image.pixelColor(x + 3, y + 1), marker.pixelColor(3, 1)) << i;
    }
}

TEST(ProgressWidget, CountModesShowTheirTimes)
{
    // Count each mode's lit pixels right of the name area: mode 0 two lines, mode 3 none
    auto litPixels = [](int mode) {
        progresstest::Row r(progresstest::fileInfo(60000, 1000), mode);
        const QImage image = r.row.grab().toImage();
        int lit = 0;
        for (int x = 300; x < 500; ++x)
            for (int y = 0; y < 34; ++y)
                lit += image.pixelColor(x, y).lightness() > 150;
        return lit;
    };
    EXPECT_EQ(litPixels(3), 0);
    EXPECT_GT(litPixels(1), 0);
    EXPECT_GT(litPixels(0), litPixels(1));
}
