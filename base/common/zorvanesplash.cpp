#include "base/common/zorvanesplash.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include "base/common/zcustomeconfiger.h"
#include "base/core/zentrypoints.h"

namespace zorvanesplash {

ZorvaneSplash *&splash()
{
    static ZorvaneSplash *current = nullptr;
    return current;
}

} // namespace zorvanesplash

ZorvaneSplash::ZorvaneSplash(QWidget *parent)
    : QSplashScreen(QPixmap(), Qt::WindowFlags())
{
    if (parent)
        setParent(parent, windowFlags());
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZorvaneSplash"));
    setFixedSize(400, 300);
    setWindowTitle(QString());
    QMetaObject::connectSlotsByName(this);
    const QPixmap picture = pictureFor(QCoreApplication::applicationDirPath());
    if (!picture.isNull())
        setPixmap(picture);
}

ZorvaneSplash::~ZorvaneSplash() = default;

QPixmap ZorvaneSplash::pictureFor(const QString &programFolder)
{
    const QString customFolder = programFolder + QStringLiteral("//custom//");
    const QString iniPath = customFolder + QStringLiteral("custom.ini");
    if (QFile::exists(iniPath)) {
        QSettings ini(iniPath, QSettings::IniFormat);
        const QString name = ini.value(QStringLiteral("/Zorvane/splash image")).toString();
        const QString picturePath = customFolder + name;
        if (!name.isEmpty() && QFile::exists(picturePath)) {
            QPixmap custom(picturePath);
            if (!custom.isNull())
                return custom;
        }
    }
    return ZCustomeConfiger::instance()->splashPixmap();
}

void ZorvaneSplash::mousePressEvent(QMouseEvent *)
{
}

QSplashScreen *CreateSplash()
{
    ZorvaneSplash *&current = zorvanesplash::splash();
    if (!current)
        current = new ZorvaneSplash(nullptr);
    return current;
}

QSplashScreen *ReleaseSplash()
{
    ZorvaneSplash *&current = zorvanesplash::splash();
    if (current) {
        delete current;
        current = nullptr;
    }
    return nullptr;
}
