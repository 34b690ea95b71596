#include "base/common/zcustomeconfiger.h"

#include <QFile>

#include "base/core/zlanguagemanager.h"

ZCustomeConfiger::ZCustomeConfiger()
{
    autoRelease = true;
}

bool ZCustomeConfiger::isCustomized()
{
    return customized;
}

QImage ZCustomeConfiger::pictureOf(const QString &key) const
{
    const auto it = pictures.constFind(key);
    if (it == pictures.constEnd())
        return QImage();
    if (it->userType() == QMetaType::QImage)
        return it->value<QImage>();
    QVariant copy = *it;
    if (copy.convert(QMetaType::QImage))
        return copy.value<QImage>();
    return QImage();
}

QImage ZCustomeConfiger::customPicture(const QString &use) const
{
    const QString language = ZLanguageManager::instance()->language().toLower();
    QString suffix;
    if (language == QLatin1String("zh_cn"))
        suffix = QStringLiteral("Zh");
    else if (language == QLatin1String("en"))
        suffix = QStringLiteral("En");
    else if (language == QLatin1String("ru"))
        suffix = QStringLiteral("Ru");
    else
        return QImage();
    return pictureOf(QStringLiteral("CType_") + use + suffix);
}

QImage ZCustomeConfiger::displayBackground()
{
    return customized ? pictureOf(QStringLiteral("CType_DisplayBg")) : QImage();
}

QPixmap ZCustomeConfiger::outputBackground()
{
    if (customized) {
        const QImage custom = customPicture(QStringLiteral("OutputBg"));
        if (!custom.isNull())
            return QPixmap::fromImage(custom);
    }
    const QString paths[] = {QStringLiteral(":/Zorvane/Resources/%1_DisplayBackground.png").arg(QStringLiteral("Vox")),
                             QStringLiteral(":/Zorvane/Resources/DisplayBackground2.png")};
    for (const QString &path : paths) {
        if (QFile::exists(path))
            return QPixmap(path);
    }
    return QPixmap();
}

QPixmap ZCustomeConfiger::logoPixmap()
{
    if (customized) {
        const QImage custom = customPicture(QStringLiteral("Log"));
        if (!custom.isNull())
            return QPixmap::fromImage(custom);
    }
    return QPixmap(ZLanguageManager::instance()->logoPath());
}

QImage ZCustomeConfiger::projectThumbnail()
{
    if (customized) {
        const QImage custom = customPicture(QStringLiteral("ProjectBg"));
        if (!custom.isNull())
            return custom;
    }
    return QImage(QStringLiteral(":/project/Resources/project/thumbnail_1.png"));
}

QPixmap ZCustomeConfiger::splashPixmap()
{
    if (customized) {
        const QImage custom = customPicture(QStringLiteral("Splash"));
        if (!custom.isNull())
            return QPixmap::fromImage(custom);
    }
    const QString language = ZLanguageManager::instance()->language().toLower();
    return QPixmap(QStringLiteral(":/project/Resources/project/splash_%1.png").arg(language));
}
