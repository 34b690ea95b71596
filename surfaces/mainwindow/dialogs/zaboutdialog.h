#pragma once

#include "base/core/zglobal.h"

#include "base/toolkit/dialogs/zdialogcontentbase.h"

class QLabel;
class QPushButton;

namespace ZUILIB {
class ZToolButton;
}

// The about box of the Help menu: the product picture, the version and "检查更新", which asks
// the update manager for a newer version; the button stays disabled until the check has ended
// (message 2204). GUI thread only.
class ZV_EXPORT ZAboutDialog : public ZDialogContentBase
{
    Q_OBJECT

public:
    explicit ZAboutDialog(const QString &version, QWidget *parent = nullptr);
    ~ZAboutDialog() override;

    // The version shown ("4.8.0.19560" for this release).
    QString versionText() const;
    // The built-in picture, or the current language's "Image/about.png" when it loads.
    static QPixmap aboutPicture();

    Q_INVOKABLE void ok();
    // Disables "检查更新" and starts a check; the update manager tells its outcome itself.
    Q_INVOKABLE void update();

protected:
    // Message 2204: the check has ended.
    void customEvent(QEvent *event) override;

private:
    QLabel *m_picture = nullptr;
    QLabel *m_version = nullptr;
    QPushButton *m_check = nullptr;
    ZUILIB::ZToolButton *m_confirm = nullptr;
};
