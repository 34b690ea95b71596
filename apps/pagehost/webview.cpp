#include "webview.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QImage>
#include <QMenu>
#include <QTimer>
#include <QWebEngineContextMenuData>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "pagehosthooks.h"
#include "tabwidget.h"
#include "webpage.h"
#include "zfilelogger.h"
#include "base/toolkit/dialogs/ztipdlg.h"

namespace webview {
constexpr int FrameClockMs = 30;
constexpr qint64 AutoReloadGapMs = 10000;

const bool settingsHook = PageHostHooks::addStartup(&applyWebEngineSettings);
const bool kindRegistered = [] {
    webViewCreators().insert(ZWebView_Qt::Kind, [](TabWidget *tabs) -> WebView * { return new ZWebView_Qt(tabs); });
    return true;
}();
} // namespace webview

WebView::WebView(TabWidget *tabs) : QScrollArea(tabs), m_tabs(tabs) {}

QMap<int, WebViewCreator> &webViewCreators()
{
    static QMap<int, WebViewCreator> creators;
    return creators;
}

ZEngineView::ZEngineView(QWidget *parent) : QWebEngineView(parent) {}

void ZEngineView::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QWebEnginePage *engine = page();
    const QWebEngineContextMenuData &data = engine->contextMenuData();
    if (data.isValid() && data.linkUrl().isValid()) {
        QAction *open = engine->action(QWebEnginePage::OpenLinkInThisWindow);
        open->setText(tr("打开链接"));
        menu->addAction(open);
        QAction *copy = engine->action(QWebEnginePage::CopyLinkToClipboard);
        copy->setText(tr("复制链接"));
        menu->addAction(copy);
        menu->addSeparator();
    }
    QAction *back = engine->action(QWebEnginePage::Back);
    back->setText(tr("后退"));
    menu->addAction(back);
    QAction *forward = engine->action(QWebEnginePage::Forward);
    forward->setText(tr("前进"));
    menu->addAction(forward);
    QAction *reload = engine->action(QWebEnginePage::Reload);
    reload->setText(tr("刷新"));
    menu->addAction(reload);
    m_lastMenu = menu;
    menu->popup(event->globalPos());
}

QWebEngineView *ZEngineView::createWindow(QWebEnginePage::WebWindowType type)
{
    return m_windowHandler ? m_windowHandler(type) : nullptr;
}

ZWebView_Qt::ZWebView_Qt(TabWidget *tabs) : WebView(tabs), m_view(new ZEngineView(this)), m_clock(new QTimer(this))
{
    connect(m_clock, &QTimer::timeout, this, [this] {
        if (this->tabs()->isCurrentView(this))
            this->tabs()->announceTotalUpdate();
    });
    m_clock->start(webview::FrameClockMs);
    if (tabs->pageSize().isValid())
        m_view->resize(tabs->pageSize());
    setWidget(m_view);
    m_view->setWindowHandler([this](QWebEnginePage::WebWindowType type) -> QWebEngineView * {
        if (type < QWebEnginePage::WebBrowserWindow || type > QWebEnginePage::WebBrowserBackgroundTab)
            return nullptr;
        auto *opened = dynamic_cast<ZWebView_Qt *>(this->tabs()->openWindowFor(this));
        return opened ? opened->engineView() : nullptr;
    });
    m_page = new WebPage(QWebEngineProfile::defaultProfile(), m_view);
    const QPair<QWebEnginePage::WebAction, int> actions[] = {{QWebEnginePage::Forward, Forward},
                                                            {QWebEnginePage::Back, Back},
                                                            {QWebEnginePage::Reload, Reload},
                                                            {QWebEnginePage::Stop, Stop}};
    for (const auto &entry : actions) {
        QAction *action = m_page->action(entry.first);
        const int number = entry.second;
        connect(action, &QAction::changed, this,
                [this, action, number] { this->tabs()->setViewActionEnabled(this, number, action->isEnabled()); });
    }
    m_view->setPage(m_page);
    m_page->profile()->cookieStore()->loadAllCookies();
    connect(m_view, &QWebEngineView::loadStarted, this, &ZWebView_Qt::refreshIcon);
    connect(m_view, &QWebEngineView::loadProgress, this, [this](int percent) { this->tabs()->setViewProgress(this, percent); });
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        refreshIcon();
        this->tabs()->announceLoadFinished(ok);
    });
    connect(m_view, &QWebEngineView::iconChanged, this, &ZWebView_Qt::refreshIcon);
    connect(m_view, &QWebEngineView::urlChanged, this,
            [this](const QUrl &url) { this->tabs()->setViewUrl(this, url.toString()); });
    connect(m_view, &QWebEngineView::titleChanged, this,
            [this](const QString &title) { this->tabs()->setViewTitle(this, title); });
    connect(m_view, &QWebEngineView::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) { renderProcessEnded(int(status), code); });
}

void ZWebView_Qt::refreshIcon()
{
    tabs()->setViewIcon(this, icon());
}

QString ZWebView_Qt::url() const
{
    // A tab whose load has not started yet (a background tab on a busy machine) still has its
    // address: the record collected from it keeps the page
    const QString current = m_view->url().toString();
    return current.isEmpty() ? m_requestedUrl : current;
}

void ZWebView_Qt::setUrl(const QString &url)
{
    m_requestedUrl = QUrl(url, QUrl::TolerantMode).toString();
    m_view->load(QUrl(url, QUrl::TolerantMode));
}

QIcon ZWebView_Qt::icon() const
{
    return m_view->icon();
}

void ZWebView_Qt::forward()
{
    m_view->forward();
}

void ZWebView_Qt::back()
{
    m_view->back();
}

void ZWebView_Qt::reload()
{
    m_view->reload();
}

void ZWebView_Qt::stop()
{
    m_view->stop();
}

void ZWebView_Qt::resizePage(const QSize &size)
{
    m_view->resize(size);
}

bool ZWebView_Qt::isActionEnabled(int action) const
{
    static const QWebEnginePage::WebAction engine[] = {QWebEnginePage::Forward, QWebEnginePage::Back,
                                                      QWebEnginePage::Reload, QWebEnginePage::Stop};
    if (action < 0 || action > 3)
        return false;
    return m_page->action(engine[action])->isEnabled();
}

bool ZWebView_Qt::isMuted() const
{
    return m_page->isAudioMuted();
}

void ZWebView_Qt::setMuted(bool muted)
{
    m_page->setAudioMuted(muted);
}

void ZWebView_Qt::grabFrame(uchar *pixels)
{
    const QSize size = tabs()->pageSize();
    if (!pixels || size.isEmpty())
        return;
    QImage target(pixels, size.width(), size.height(), size.width() * 4, QImage::Format_ARGB32);
    m_view->render(&target, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
}

QString ZWebView_Qt::title() const
{
    return m_view->title();
}

QString ZWebView_Qt::renderEndTitle(int status)
{
    switch (status) {
    case 0:
        return tr("渲染过程正常退出");
    case 1:
        return tr("渲染过程异常退出");
    case 2:
        return tr("渲染过程崩溃了");
    case 3:
        return tr("渲染过程被杀死");
    default:
        return QString();
    }
}

void ZWebView_Qt::renderProcessEnded(int status, int exitCode)
{
    writeLog("render process ended:", renderEndTitle(status));
    if (!WebPage::operatorPresent()) {
        // Nobody sees a prompt in the play position: the page comes back at once, but a page
        // whose renderer keeps ending is not reloaded in a loop.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (m_lastAutoReload && now - m_lastAutoReload < webview::AutoReloadGapMs)
            return;
        m_lastAutoReload = now;
        QTimer::singleShot(0, this, [this] { reload(); });
        return;
    }
    const auto answer = ZTipDlg::question(window(), renderEndTitle(status),
                                          tr("使用代码退出渲染过程：%1\n你想重新加载页面吗？").arg(exitCode),
                                          ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No),
                                          ZFrameDialog::NoButton);
    if (answer == ZFrameDialog::Yes)
        QTimer::singleShot(0, this, [this] { reload(); });
}

void applyWebEngineSettings()
{
    for (QWebEngineSettings *settings : {QWebEngineSettings::globalSettings(), QWebEngineSettings::defaultSettings()}) {
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    }
}
