#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>
#include <QTest>

#include "base/common/zcustomeconfiger.h"
#include "base/core/zentrypoints.h"
#include "base/core/zlanguagemanager.h"
#include "base/common/zorvanesplash.h"

// Resource registration works on global names only
void brandingTestInitResources()
{
    Q_INIT_RESOURCE(zbranding);
}

void brandingTestCleanupResources()
{
    Q_CLEANUP_RESOURCE(zbranding);
}

namespace brandingtest {

QImage solid(const QColor &color, QSize size = QSize(40, 30))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QImage resourceImage(const QString &path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

// Equal pictures; two null pictures count as equal
bool same(const QImage &a, const QImage &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// Restores the language and the branding store after each case.
class BrandingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        brandingTestInitResources();
        branding = ZCustomeConfiger::instance();
        language = ZLanguageManager::instance()->language();
    }
    void TearDown() override
    {
        branding->pictures.clear();
        branding->customized = false;
        ZLanguageManager::instance()->setLanguage(language);
    }
    void setLanguage(const QString &name) { ZLanguageManager::instance()->setLanguage(name); }

    ZCustomeConfiger *branding = nullptr;
    QString language;
};

} // namespace brandingtest

using namespace brandingtest;

TEST_F(BrandingTest, AsDeliveredEveryPictureIsBuiltIn)
{
    EXPECT_FALSE(branding->isCustomized());
    EXPECT_TRUE(branding->displayBackground().isNull());
    EXPECT_FALSE(branding->outputBackground().isNull());
    EXPECT_TRUE(same(branding->outputBackground().toImage(), resourceImage(":/Zorvane/Resources/Vox_DisplayBackground.png")));
    EXPECT_FALSE(branding->projectThumbnail().isNull());
    EXPECT_TRUE(same(branding->projectThumbnail(), resourceImage(":/project/Resources/project/thumbnail_1.png")));
    for (const char *name : {"zh_cn", "en", "ru"}) {
        setLanguage(QLatin1String(name));
        const QImage splash = branding->splashPixmap().toImage();
        EXPECT_TRUE(same(splash, resourceImage(QStringLiteral(":/project/Resources/project/splash_%1.png").arg(QLatin1String(name)))))
            << name;
        EXPECT_EQ(splash.size(), QSize(400, 300)) << name;
        EXPECT_TRUE(same(branding->logoPixmap().toImage(), resourceImage(ZLanguageManager::instance()->logoPath()))) << name;
    }
    setLanguage(QStringLiteral("ZH_CN"));
    EXPECT_FALSE(branding->splashPixmap().isNull());
}

TEST_F(BrandingTest, CustomPicturesFollowTheLanguage)
{
    branding->customized = true;
    branding->pictures = {{"CType_DisplayBg", solid(Qt::red)},     {"CType_SplashZh", solid(Qt::green)},
                          {"CType_SplashEn", solid(Qt::blue)},     {"CType_LogZh", solid(Qt::yellow)},
                          {"CType_OutputBgRu", solid(Qt::cyan)},   {"CType_ProjectBgZh", solid(Qt::magenta)},
                          {"CType_SplashRu", QStringLiteral("not a picture")}};
    struct Case
    {
        QString language;
        QColor splash; // invalid: the built-in splash
        QColor logo;
        QColor output;
        QColor thumbnail;
    };
    const Case cases[] = {
        {QStringLiteral("ZH_CN"), Qt::green, Qt::yellow, QColor(), Qt::magenta},
        {QStringLiteral("zh_cn"), Qt::green, Qt::yellow, QColor(), Qt::magenta},
        {QStringLiteral("en"), Qt::blue, QColor(), QColor(), QColor()},
        {QStringLiteral("ru"), QColor(), QColor(), Qt::cyan, QColor()},
        {QStringLiteral("de"), QColor(), QColor(), QColor(), QColor()},
    };
    for (const Case &c : cases) {
        setLanguage(c.language);
        const QString lower = c.language.toLower();
        EXPECT_TRUE(same(branding->displayBackground(), solid(Qt::red))) << qPrintable(c.language);
        EXPECT_TRUE(same(branding->splashPixmap().toImage(),
                         c.splash.isValid() ? solid(c.splash)
                                            : resourceImage(QStringLiteral(":/project/Resources/project/splash_%1.png").arg(lower))))
            << qPrintable(c.language);
        EXPECT_TRUE(same(branding->logoPixmap().toImage(),
                         c.logo.isValid() ? solid(c.logo) : resourceImage(ZLanguageManager::instance()->logoPath())))
            << qPrintable(c.language);
        EXPECT_TRUE(same(branding->outputBackground().toImage(),
                         c.output.isValid() ? solid(c.output) : resourceImage(":/Zorvane/Resources/Vox_DisplayBackground.png")))
            << qPrintable(c.language);
        EXPECT_TRUE(same(branding->projectThumbnail(),
                         c.thumbnail.isValid() ? solid(c.thumbnail) : resourceImage(":/project/Resources/project/thumbnail_1.png")))
            << qPrintable(c.language);
    }
    // "de" has no built-in splash either
    setLanguage(QStringLiteral("de"));
    EXPECT_TRUE(branding->splashPixmap().isNull());
}

TEST_F(BrandingTest, WithoutBuiltInPicturesTheAnswersAreNull)
{
    brandingTestCleanupResources();
    EXPECT_TRUE(branding->outputBackground().isNull());
    EXPECT_TRUE(branding->projectThumbnail().isNull());
    brandingTestInitResources();
    EXPECT_FALSE(branding->outputBackground().isNull());
}

namespace brandingtest {

class SplashTest : public BrandingTest
{
protected:
    QTemporaryDir program;

    void writeCustom(const QString &iniText, const QImage &picture = QImage(), const QString &name = QString())
    {
        QDir().mkpath(program.path() + QStringLiteral("/custom"));
        QFile ini(program.path() + QStringLiteral("/custom/custom.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(iniText.toUtf8());
        ini.close();
        if (!picture.isNull()) {
            ASSERT_TRUE(picture.save(program.path() + QStringLiteral("/custom/") + name));
        }
    }
};

} // namespace brandingtest

TEST_F(SplashTest, PictureFromTheCustomBrandingFileElseTheBrandingSplash)
{
    setLanguage(QStringLiteral("en"));
    const QImage builtIn = resourceImage(":/project/Resources/project/splash_en.png");
    EXPECT_TRUE(same(ZorvaneSplash::pictureFor(program.path()).toImage(), builtIn));

    writeCustom(QStringLiteral("[Zorvane]\nsplash%20image=brand.png\n"), solid(Qt::darkRed, QSize(400, 300)), QStringLiteral("brand.png"));
    EXPECT_TRUE(same(ZorvaneSplash::pictureFor(program.path()).toImage(), solid(Qt::darkRed, QSize(400, 300))));

    const QString fallbacks[] = {QStringLiteral("[Zorvane]\nsplash%20image=absent.png\n"), QStringLiteral("[Other]\nkey=1\n"),
                                 QStringLiteral("[Zorvane]\nsplash%20image=custom.ini\n")};
    for (const QString &text : fallbacks) {
        writeCustom(text);
        EXPECT_TRUE(same(ZorvaneSplash::pictureFor(program.path()).toImage(), builtIn)) << qPrintable(text);
    }
}

TEST_F(SplashTest, CreateAndReleaseKeepOneSplashThatAClickDoesNotHide)
{
    setLanguage(QStringLiteral("zh_cn"));
    QSplashScreen *splash = CreateSplash();
    ASSERT_TRUE(splash);
    EXPECT_EQ(CreateSplash(), splash);
    EXPECT_EQ(splash->objectName(), QStringLiteral("ZorvaneSplash"));
    EXPECT_EQ(splash->size(), QSize(400, 300));
    EXPECT_EQ(splash->minimumSize(), splash->maximumSize());
    EXPECT_TRUE(splash->windowTitle().isEmpty());
    EXPECT_FALSE(splash->pixmap().isNull());
    splash->show();
    QTest::mouseClick(splash, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(ReleaseSplash(), nullptr);
    EXPECT_EQ(ReleaseSplash(), nullptr);
    QSplashScreen *again = CreateSplash();
    ASSERT_TRUE(again);
    EXPECT_EQ(ReleaseSplash(), nullptr);
}
