#pragma once

#include <QImage>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QVariant>

#include "base/core/zinstance.h"

// Product pictures: a custom picture per user-interface language when the store is customised,
// otherwise the built-in picture.
class ZV_EXPORT ZCustomeConfiger : public QObject, public Instance<ZCustomeConfiger>
{
    Q_OBJECT
    friend class Instance<ZCustomeConfiger>;

public:
    virtual bool isCustomized();
    // The custom display background; a null image unless customised.
    virtual QImage displayBackground();

    QPixmap outputBackground();
    QPixmap logoPixmap();
    QImage projectThumbnail();
    QPixmap splashPixmap();

    // Custom pictures by key ("CType_SplashZh" ...); each value holds a QImage or converts to one.
    QMap<QString, QVariant> pictures;
    // Custom pictures are used only when set.
    bool customized = false;

private:
    ZCustomeConfiger();
    // The custom picture of the current language for the use ("OutputBg", "Log", "ProjectBg",
    // "Splash"); null for another language or a missing key.
    QImage customPicture(const QString &use) const;
    QImage pictureOf(const QString &key) const;
};
