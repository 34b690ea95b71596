#include <QApplication>
#include <gtest/gtest.h>

#include "zvtestenv.h"

int main(int argc, char **argv)
{
    zvtest::preparePrivateEnvironment();
    QApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Zorvane Vox"));
    int status = 0;
    if (zvtest::runAskedChildRole(&status))
        return status;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
