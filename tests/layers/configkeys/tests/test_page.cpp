#include "surfaces/settings/page.h"

// Tests are not production code: what they read is not counted
TEST(Page, ReadsAKeyOfItsOwn)
{
    EXPECT_TRUE(ZConfiger::instance()->getConfigBool(QStringLiteral("TestOnly")));
}
