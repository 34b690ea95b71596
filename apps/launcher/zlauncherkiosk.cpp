#include "zlauncherkiosk.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>

#include "zconfiger.h"
#include "zdemandsettingdlg.h"
#include "zframedialogdisplay.h"
#include "zmediaclickplaypage.h"

ZLauncherKiosk::ZLauncherKiosk()
{
    m_page = new ZMediaClickPlayPage(nullptr);
    m_page->setWindowFlags(m_page->windowFlags() | Qt::FramelessWindowHint);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_page->setGeometry(screen->geometry());
    m_page->setWindowState(Qt::WindowFullScreen);
    m_page->installEventFilter(this);
    // The dialog runs once the page's own handling of the click is over
    connect(m_page, &ZMediaClickPlayPage::managerEntered, this, [this] {
        QTimer::singleShot(0, this, [this] {
            runSettings();
            if (m_page)
                m_page->init();
        });
    });
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("AioDemandWindowAutoShow")))
        m_page->show();
}

ZLauncherKiosk::~ZLauncherKiosk()
{
    delete m_page.data();
}

bool ZLauncherKiosk::wanted()
{
    return ZConfiger::instance()->getConfigString(QStringLiteral("ExeName")) == QLatin1String("Display");
}

int ZLauncherKiosk::runSettings()
{
    auto *content = new ZDemandSettingDlg;
    ZFrameDialogDisplay frame(QObject::tr("点播设置"), content, ZFrameDialog::StandardButtons(), nullptr, false);
    return frame.exec();
}

bool ZLauncherKiosk::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_page && event->type() == QEvent::Show) {
        m_page->init();
        m_page->raise();
        m_page->activateWindow();
    }
    return QObject::eventFilter(watched, event);
}
