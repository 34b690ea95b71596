#include <gtest/gtest.h>

#include "base/core/zversionnumber.h"

TEST(VersionNumber, ParsesAndPrints)
{
    struct Row
    {
        const char *text;
        int count;
        const char *printed;
    } rows[] = {
        {"2.1", 2, "2.1"},
        {"4.8.0.19560", 4, "4.8.0.19560"},
        {"1.2.3", 3, "1.2.3"},
        {"", 1, "0"},
        {"5", 1, "0"},
        {"a.b", 2, "0.0"},
        {"1.2.3.4.5", 5, "0.0.0.0.0"},
        {"2..1", 3, "2.0.1"},
    };
    for (const Row &row : rows) {
        const ZVersionNumber v(QString::fromLatin1(row.text));
        EXPECT_EQ(v.partCount(), row.count) << row.text;
        EXPECT_EQ(v.toString(), QString::fromLatin1(row.printed)) << row.text;
    }
    EXPECT_EQ(ZVersionNumber().partCount(), 4);
    EXPECT_EQ(ZVersionNumber().toString(), QStringLiteral("0.0.0.0"));
    // 8-bit text
    EXPECT_EQ(ZVersionNumber("3.7").toString(), QStringLiteral("3.7"));
    EXPECT_EQ(ZVersionNumber("4.8.0.19560").part(3), 19560);
}

TEST(VersionNumber, ComparesPartCountFirstThenPartByPart)
{
    struct Row
    {
        const char *left;
        const char *right;
        int order; // 1 left newer, 0 equal, -1 right newer
    } rows[] = {
        {"2.10", "2.9", 1},
        {"3.0", "2.9", 1},
        {"2.1", "2.1", 0},
        {"3.10", "3.9", 1},
        {"2.1", "2.1.0.0", -1},
        {"2.1.0.0", "3.0", 1},
        {"2.1.0.0", "2.1.0.0", 0},
        {"2.1.0.1", "2.1", 1},
        {"4.8.0.19560", "4.8.0.19561", -1},
        {"3.9.0", "3.9", 1},
        {"1.2.3", "1.2.2.9", -1},
        {"1.2.3", "1.2.4", -1},
        {"5", "0.0", -1},
        {"5", "7", 0},
        {"", "5", 0},
        {"a.b", "0.0", 0},
        {"1.2.3.4.5", "9.9.9.9.9", 0},
    };
    for (const Row &row : rows) {
        const ZVersionNumber a{QString::fromLatin1(row.left)};
        const ZVersionNumber b{QString::fromLatin1(row.right)};
        EXPECT_EQ(a.isGreaterThan(b), row.order > 0) << row.left << " > " << row.right;
        EXPECT_EQ(b.isGreaterThan(a), row.order < 0) << row.right << " > " << row.left;
        EXPECT_EQ(a.equals(b), row.order == 0) << row.left << " == " << row.right;
        EXPECT_EQ(b.equals(a), row.order == 0) << row.right << " == " << row.left;
    }
}
