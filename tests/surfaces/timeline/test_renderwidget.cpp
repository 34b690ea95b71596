// The row base of the time line: header and time parts follow the name column's width.
#include <QApplication>
#include <QLayout>
#include <gtest/gtest.h>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/timeline/effects/zrenderwidget.h"

TEST(RenderWidget, TheTimePartStartsAtTheNameColumnsWidth)
{
    ZConfiger *config = ZConfiger::instance();
    const int saved = config->getConfigInt(QStringLiteral("TimeLineWidth"));
    config->setConfigValue(QStringLiteral("TimeLineWidth"), 200);
    ZRenderWidget row;
    EXPECT_TRUE(row.inherits("ZRenderWidget"));
    row.resize(800, 40);
    row.show();
    QApplication::processEvents();
    EXPECT_EQ(row.headerWidget->width(), 198);
    EXPECT_EQ(row.headerWidget->x(), 0);
    EXPECT_EQ(row.timeWidget->x(), 200);
    EXPECT_EQ(row.timeWidget->width(), 600);
    EXPECT_TRUE(row.timeWidget->testAttribute(Qt::WA_TranslucentBackground));

    // Only the header part changes; the time part takes what is freed
    row.setHeaderWidth(98);
    row.layout()->activate();
    EXPECT_EQ(row.headerWidget->width(), 98);
    EXPECT_EQ(row.timeWidget->x(), 100);
    EXPECT_EQ(row.timeWidget->width(), 700);
    config->setConfigValue(QStringLiteral("TimeLineWidth"), saved);
}
