#include "zlauncherkiosk.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/kiosk/zdemandsettingdlg.h"
#include "base/toolkit/dialogs/zframedialogdisplay.h"
#include "surfaces/kiosk/zmediaclickplaypage.h"
#include "base/core/zmessages.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"

ZLauncherKiosk::ZLauncherKiosk()
{
    m_page = new ZMediaClickPlayPage(nullptr);
    // Over the main window and the output windows while a visitor uses it
    m_page->setWindowFlags(m_page->windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        m_page->setGeometry(screen->geometry());
    m_page->setWindowState(Qt::WindowFullScreen);
    m_page->installEventFilter(this);
    m_watched = m_page;
    // The dialog runs once the page's own handling of the click is over
    connect(m_page, &ZMediaClickPlayPage::managerEntered, this, [this] {
        QTimer::singleShot(0, this, [this] {
            runSettings();
            if (m_page)
                m_page->init();
        });
    });
    // The main window comes up when the outputs leave the top (the page's own "Alt+9" does
    // that): the page goes over it again. Subscribed after the window, so handled after it
    ZMsgEngine::instance()->subscribe(this, ZMsg::SettingsChanged);
    if (ZConfiger::instance()->getConfigBool(QStringLiteral("AioDemandWindowAutoShow")))
        m_page->show();
}

ZLauncherKiosk::~ZLauncherKiosk()
{
    if (m_page)
        m_page->removeEventFilter(this);
    m_watched = nullptr;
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
    if (watched == m_watched && event->type() == QEvent::Show && m_page) {
        m_page->init();
        // An output window holds the keyboard while the pointer is over it (the double click
        // that showed the page came from there): the page's prompt needs the keys
        if (QWidget *grabber = QWidget::keyboardGrabber())
            grabber->releaseKeyboard();
        // Once mapped: over every other window, with the keys
        QTimer::singleShot(0, m_page, [page = m_page] {
            if (!page || !page->isVisible())
                return;
            page->raise();
            page->activateWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

void ZLauncherKiosk::customEvent(QEvent *event)
{
    const std::optional<QStringList> keys = zmsg::read<ZMsg::SettingsChanged>(event);
    if (!keys || !m_page || !m_page->isVisible())
        return;
    if (keys->contains(QStringLiteral("OutputTop"))
        && !ZConfiger::instance()->getConfigBool(QStringLiteral("OutputTop")))
        m_page->raise();
}
