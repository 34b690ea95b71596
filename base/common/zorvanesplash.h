#pragma once

#include <QPixmap>
#include <QSplashScreen>

#include "base/core/zglobal.h"

// The start-up splash, 400 x 300. A click does not hide it.
class ZV_EXPORT ZorvaneSplash : public QSplashScreen
{
    Q_OBJECT

public:
    explicit ZorvaneSplash(QWidget *parent = nullptr);
    ~ZorvaneSplash() override;

    // The picture named by "custom/custom.ini" in the folder, else the branding splash of the
    // current language; null when neither loads.
    static QPixmap pictureFor(const QString &programFolder);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};
