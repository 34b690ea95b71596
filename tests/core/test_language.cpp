#include <gtest/gtest.h>

#include "zconfiger.h"
#include "zlanguagemanager.h"
#include "zorvaneres.h"

class LanguageTest : public ::testing::Test
{
protected:
    void SetUp() override { ZorvaneRes::init(); }
    ZLanguageManager *manager = ZLanguageManager::instance();
    const QString install = ZConfiger::getApplicationInstallPath();
};

TEST_F(LanguageTest, TranslationFilesInLoadOrder)
{
    manager->setLanguage(QStringLiteral("en"));
    EXPECT_EQ(manager->language(), QStringLiteral("en"));
    const QStringList expected{install + QStringLiteral("/translations/qt_en.qm"),
                               install + QStringLiteral("/translations/widgets.qm"),
                               install + QStringLiteral("/Language/en/zorvane.qm"),
                               install + QStringLiteral("/Language/en/zorvanecore.qm"),
                               install + QStringLiteral("/Language/en/zuilib.qm")};
    EXPECT_EQ(manager->translationFiles(), expected);
    EXPECT_EQ(manager->manualPath(), install + QStringLiteral("/Language/en/Zorvane.pdf"));
    EXPECT_EQ(manager->hotkeyPath(), install + QStringLiteral("/Language/en/Hotkey.pdf"));
    EXPECT_EQ(manager->aboutImagePath(), install + QStringLiteral("/Language/en/Image/about.png"));
    EXPECT_EQ(manager->demoFolder(), install + QStringLiteral("/Language/en/Demo"));
    EXPECT_EQ(manager->commonDemoFolder(), install + QStringLiteral("/Language/All/Demo"));
    EXPECT_EQ(templateFolderPath(), ZConfiger::getAppDataPath() + QStringLiteral("/template/"));
}

TEST_F(LanguageTest, LogoFallsBackToChinese)
{
    struct Case { const char *language; const char *logo; };
    const Case cases[] = {
        {"en", ":/logo/Resources/logo/Vox_en.png"},
        {"zh_cn", ":/logo/Resources/logo/Vox_zh_cn.png"},
        {"ru", ":/logo/Resources/logo/Vox_zh_cn.png"},
        {"", ":/logo/Resources/logo/Vox_zh_cn.png"},
    };
    for (const Case &c : cases) {
        manager->setLanguage(QString::fromUtf8(c.language));
        EXPECT_EQ(manager->logoPath(), QString::fromUtf8(c.logo)) << c.language;
    }
    manager->setLanguage(QString());
    EXPECT_TRUE(manager->manualPath().contains(QStringLiteral("/Language//")));
}
