// The group network box of the program settings.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/dialogs/settings/zgroupnetworkbox.h"

TEST(GroupNetworkBox, ShowsTheSettingsButNeverTheKeyAndReportsOnlyWhatChanged)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("GroupKey"), QStringLiteral("stored-secret"));
    config->setConfigValue(QStringLiteral("SDNetworkPort"), 57301);
    config->setConfigValue(QStringLiteral("SDNetworkProgram"), QStringLiteral("Vox"));
    ZGroupNetworkBox box;
    EXPECT_TRUE(box.keyBox()->text().isEmpty()) << "the stored key is never shown";
    EXPECT_EQ(box.keyBox()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(box.portBox()->value(), 57301);
    QVariantMap untouched;
    box.getChangedSettings(untouched);
    EXPECT_TRUE(untouched.isEmpty());

    QTest::keyClicks(box.keyBox(), QStringLiteral("new-key"));
    box.portBox()->setValue(57400);
    QTest::keyClicks(box.programBox(), QStringLiteral("/x y"));
    EXPECT_EQ(box.programBox()->text(), QStringLiteral("Voxxy")) << "only letters, digits, '-' and '_'";
    box.addressBox()->setText(QStringLiteral("not an address"));
    QVariantMap changed;
    box.getChangedSettings(changed);
    EXPECT_EQ(changed, (QVariantMap{{QStringLiteral("GroupKey"), QStringLiteral("new-key")},
                                    {QStringLiteral("SDNetworkPort"), 57400},
                                    {QStringLiteral("SDNetworkProgram"), QStringLiteral("Voxxy")}}))
        << "a malformed address is not taken";
}
