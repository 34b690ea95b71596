#include <gtest/gtest.h>

#include <QObject>

#include "base/common/zsignalsblocker.h"

TEST(SignalsBlocker, UnblocksEveryObjectAtItsEnd)
{
    QObject a, b;
    b.blockSignals(true);
    int emitted = 0;
    QObject::connect(&a, &QObject::objectNameChanged, [&] { ++emitted; });
    {
        auto *gone = new QObject;
        ZSignalsBlocker blocker{&a, &b, gone, nullptr};
        EXPECT_TRUE(a.signalsBlocked());
        EXPECT_TRUE(gone->signalsBlocked());
        a.setObjectName(QStringLiteral("x"));
        delete gone;
    }
    EXPECT_EQ(emitted, 0);
    EXPECT_FALSE(a.signalsBlocked());
    EXPECT_FALSE(b.signalsBlocked()) << "no earlier state is kept";
    a.setObjectName(QStringLiteral("y"));
    EXPECT_EQ(emitted, 1);
}
