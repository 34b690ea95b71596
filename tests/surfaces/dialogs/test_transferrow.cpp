// The file-transfer page's host row.

#include <gtest/gtest.h>

#include <QLabel>

#include "surfaces/dialogs/panels/zfiletransfertoplevelitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"

TEST(TransferRow, ANewRowShowsItsHostInTransferAndTheStateSetsTextAndColour)
{
    ZFileTransferTopLevelItem row(QStringLiteral("IP: 10.0.0.8"));
    EXPECT_EQ(row.objectName(), QStringLiteral("ZFileTransferTopLevelItem"));
    EXPECT_EQ(row.minimumWidth(), 300);
    EXPECT_EQ(row.hostLabel()->text(), QStringLiteral("IP: 10.0.0.8"));
    EXPECT_EQ(row.stateLabel()->text(), QStringLiteral("传输中"));
    EXPECT_EQ(row.stateLabel()->styleSheet(), QStringLiteral("background: transparent;")) << "no colour of its own yet";
    EXPECT_TRUE(row.retryButton()->isHidden());
    EXPECT_EQ(row.retryButton()->text(), QStringLiteral("重试"));
    EXPECT_EQ(row.iconLabel()->size(), QSize(26, 26));
    ASSERT_TRUE(row.iconLabel()->pixmap());
    EXPECT_FALSE(row.iconLabel()->pixmap()->isNull()) << "the picture is in the resources";

    const struct
    {
        int state;
        const char *text;
        const char *style;
    } cases[] = {
        {0, "传输中", "background:transparent; color: white"},  {1, "传输完成", "background:transparent; color: white"},
        {2, "传输失败", "background:transparent; color: red"},  {3, "空间不足", "background:transparent; color: red"},
        {4, "", "background:transparent; color: white"},        {-1, "", "background:transparent; color: white"},
    };
    for (const auto &c : cases) {
        row.setState(c.state);
        EXPECT_EQ(row.stateLabel()->text(), QString::fromUtf8(c.text)) << c.state;
        EXPECT_EQ(row.stateLabel()->styleSheet(), QString::fromUtf8(c.style)) << c.state;
    }
}
