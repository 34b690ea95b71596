#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>

#include "platform/zconfig/zconfiger.h"
#include "base/core/zlanguagemanager.h"
#include "platform/zorvaneres/zorvaneres.h"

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

// Qt's own texts (the file dialog, the colour dialog, standard buttons) speak the language of the
// setting: the toolkit's translation comes from Qt's translation folder when the installation
// has none of its own.
TEST_F(LanguageTest, QtsOwnDialogsSpeakTheLanguageOfTheSetting)
{
    struct Case
    {
        const char *language;
        const char *file;
        const char *cancel;
        const char *open;
    };
    const Case cases[] = {
        {"zh_cn", "qt_zh_CN", "取消", "打开"},
        {"en", "qt_en", "Cancel", "Open"},
        {"", "qt_en", "Cancel", "Open"},
    };
    for (const Case &c : cases) {
        manager->setLanguage(QString::fromUtf8(c.language));
        EXPECT_EQ(manager->toolkitTranslationName(), QLatin1String(c.file)) << c.language;
        EXPECT_EQ(manager->translationFiles().first(),
                  install + QStringLiteral("/translations/") + QLatin1String(c.file) + QStringLiteral(".qm"));
        const QList<QTranslator *> translators = manager->installTranslators(QCoreApplication::instance());
        ASSERT_EQ(translators.size(), 5);
        EXPECT_TRUE(translators.first()->filePath().endsWith(QLatin1String(c.file) + QStringLiteral(".qm")))
            << "no toolkit translation for " << c.language << ": " << qPrintable(translators.first()->filePath());
        {
            QFileDialog dialog(nullptr, QStringLiteral("选择文件"));
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            auto *buttons = dialog.findChild<QDialogButtonBox *>();
            ASSERT_NE(buttons, nullptr);
            ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
            EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(c.cancel)) << c.language;
            ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
            EXPECT_TRUE(buttons->button(QDialogButtonBox::Open)->text().contains(QString::fromUtf8(c.open)))
                << qPrintable(buttons->button(QDialogButtonBox::Open)->text());
        }
        for (QTranslator *translator : translators) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    manager->setLanguage(QString());
}
