// The system settings dialog of the running window: the built pages report their changes as one
// settings command, on Ok only.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include "chromefixtures.h"
#include "zbackupsetting.h"
#include "zglobalaudioset.h"
#include "zglobaldmxset.h"
#include "zglobalmidiset.h"
#include "zglobalofficeset.h"
#include "zglobalsetgeneralsetpage.h"
#include "zglobalsettingnewdlg.h"
#include "zshortcutmanager.h"
#include "ztoolbutton.h"
#include "zvdialoganswer.h"
#include "zvtestenv.h"

namespace windowsettingstest {

class WindowSettingsTest : public chrometest::MainWindowTest
{
protected:
    // Opens the settings with Ctrl+K; edit sees the dialog, then the button ends it.
    void runSettings(const std::function<void(ZGlobalSettingNewDlg *)> &edit, ZFrameDialog::StandardButton button)
    {
        chrometest::onNextFrame<ZGlobalSettingNewDlg>([edit, button](ZFrameDialog *frame) {
            edit(frame->findChild<ZGlobalSettingNewDlg *>());
            frame->button(button)->click();
        });
        ZShortCutManager::instance()->activate(QStringLiteral("Ctrl+K"));
    }
};

TEST_F(WindowSettingsTest, BuiltPagesApplyTheirChangesOnOkOnly)
{
    config->setConfigValue(QStringLiteral("DMXUniverse"), 1);
    config->setConfigValue(QStringLiteral("OfficeUltraTurning"), false);
    config->setConfigValue(QStringLiteral("AutoBackup"), false);
    config->setConfigValue(QStringLiteral("AudioMode"), 0);
    config->setConfigValue(QStringLiteral("BlackNoAudio"), false);
    config->setConfigValue(QStringLiteral("MidiAllChn"), false);
    config->setConfigValue(QStringLiteral("MidiUsedChn"), 3);
    QStringList pages;
    auto edit = [&pages](ZGlobalSettingNewDlg *settings) {
        pages.clear();
        for (int row : {0, 3, 4, 5, 7, 8}) {
            settings->setCurPage(row);
            pages << settings->pageList()->currentItem()->text();
        }
        // The MIDI row shows its page
        settings->setCurPage(7);
        EXPECT_TRUE(settings->midiPage()->isVisibleTo(settings));
        settings->midiPage()->allChannelsButton()->click();
        settings->dmxPage()->universeBox()->setCurrentIndex(4);
        settings->audioPage()->modeBox()->setCurrentIndex(1);
        settings->generalPage()->checkBoxOf(QStringLiteral("BlackNoAudio"))->click();
        settings->officePage()->arrowTurningBox()->click();
        settings->backupPage()->enableBox()->click();
        settings->backupPage()->intervalBox()->setText(QStringLiteral("9"));
    };
    runSettings(edit, ZFrameDialog::Cancel);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("常规设置"), QStringLiteral("自动备份"), QStringLiteral("音频设置"), QStringLiteral("Office设置"),
                                  QStringLiteral("MIDI"), QStringLiteral("DMX")}));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("DMXUniverse")), 1) << "Cancel applies nothing";
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("OfficeUltraTurning")));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AudioMode")), 0);
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("BlackNoAudio")));
    EXPECT_FALSE(config->getConfigBool(QStringLiteral("MidiAllChn")));

    runSettings(edit, ZFrameDialog::Ok);
    EXPECT_TRUE(zvtest::waitUntil([&] { return config->getConfigInt(QStringLiteral("DMXUniverse")) == 4; }, 10000));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("OfficeUltraTurning")));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("AutoBackup")));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AutoBackupInterval")), 9);
    EXPECT_EQ(config->getConfigInt(QStringLiteral("AudioMode")), 1);
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("BlackNoAudio")));
    EXPECT_TRUE(config->getConfigBool(QStringLiteral("MidiAllChn")));
    EXPECT_EQ(config->getConfigInt(QStringLiteral("MidiUsedChn")), 3) << "all channels: the one channel is kept";
}

} // namespace windowsettingstest
