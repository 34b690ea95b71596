#include "tabwidget.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTabBar>

#include "webview.h"

TabWidget::TabWidget(QWidget *parent) : QTabWidget(parent)
{
    tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar{background:#ffffff;padding-left:10px;}"
        "QTabBar::tab{color:#333333;font-size:14px;font-weight:normal;background:transparent;border:none;"
        "border-radius:11px;min-height:24px;margin-right:1px;margin-top:5px;margin-bottom:5px;"
        "padding-left:15px;padding-right:8px;}"
        "QTabBar::tab:selected,QTabBar::tab:hover{background:#f5f5f5;}"));
    setTabsClosable(false);
    tabBar()->setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
    setMovable(true);
    tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabBar(), &QTabBar::customContextMenuRequested, this, &TabWidget::handleContextMenuRequested);
    connect(tabBar(), &QTabBar::tabCloseRequested, this, &TabWidget::closeTab);
    connect(tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        if (index == -1)
            newTab(m_viewKind);
    });
    connect(this, &QTabWidget::currentChanged, this, &TabWidget::handleCurrentChanged);
    setDocumentMode(true);
    setElideMode(Qt::ElideRight);
}

WebView *TabWidget::currentWebView() const
{
    return webView(currentIndex());
}

WebView *TabWidget::webView(int index) const
{
    return qobject_cast<WebView *>(widget(index));
}

int TabWidget::tabOf(const WebView *view) const
{
    return view ? indexOf(const_cast<WebView *>(view)) : -1;
}

QStringList TabWidget::urls() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        if (WebView *view = webView(i))
            list << view->url();
    return list;
}

QString TabWidget::currentUrl() const
{
    return currentWebView()->url();
}

void TabWidget::setPageSize(const QSize &size)
{
    m_pageSize = size;
    for (int i = 0; i < count(); ++i)
        if (WebView *view = webView(i))
            view->resizePage(size);
}

void TabWidget::drawCurrentView(uchar *pixels)
{
    if (WebView *view = currentWebView())
        view->grabFrame(pixels);
}

bool TabWidget::isCurrentView(const WebView *view) const
{
    return view && currentWebView() == view;
}

void TabWidget::setViewTitle(WebView *view, const QString &title)
{
    const int index = tabOf(view);
    if (index < 0)
        return;
    setTabText(index, title);
    setTabToolTip(index, title);
    if (index == currentIndex())
        emit titleChanged(title);
}

void TabWidget::setViewUrl(WebView *view, const QString &url)
{
    if (isCurrentView(view))
        emit urlChanged(QUrl(url, QUrl::TolerantMode));
}

void TabWidget::setViewIcon(WebView *view, const QIcon &icon)
{
    const int index = tabOf(view);
    if (index < 0)
        return;
    setTabIcon(index, icon);
    if (index == currentIndex())
        emit favIconChanged(icon);
}

void TabWidget::setViewProgress(WebView *view, int percent)
{
    if (isCurrentView(view))
        emit loadProgress(percent);
}

void TabWidget::setViewActionEnabled(WebView *view, int action, bool enabled)
{
    if (isCurrentView(view))
        emit actionEnableChanged(action, enabled);
}

WebView *TabWidget::openWindowFor(WebView *view)
{
    return newTab(view ? view->kind() : m_viewKind);
}

void TabWidget::setUrl(const QUrl &url)
{
    if (WebView *view = currentWebView()) {
        view->setUrl(url.toString());
        view->setFocus();
    }
}

WebView *TabWidget::createTab()
{
    return newTab(m_viewKind);
}

WebView *TabWidget::newTab(int mode)
{
    const auto creator = webViewCreators().value(mode);
    if (!creator)
        return nullptr;
    WebView *view = creator(this);
    const int index = addTab(view, tr("新建标签"));
    setCurrentIndex(index);
    return view;
}

void TabWidget::closeTab(int index)
{
    WebView *view = webView(index);
    if (!view)
        return;
    const bool hadFocus = view->hasFocus() || view->isAncestorOf(focusWidget());
    removeTab(index);
    if (hadFocus && count() > 0)
        if (WebView *current = currentWebView())
            current->setFocus();
    if (count() == 0)
        createTab();
    view->deleteLater();
}

void TabWidget::nextTab()
{
    if (count() > 0)
        setCurrentIndex((currentIndex() + 1) % count());
}

void TabWidget::previousTab()
{
    if (count() > 0)
        setCurrentIndex(currentIndex() <= 0 ? count() - 1 : currentIndex() - 1);
}

void TabWidget::forward()
{
    if (WebView *view = currentWebView())
        view->forward();
}

void TabWidget::back()
{
    if (WebView *view = currentWebView())
        view->back();
}

void TabWidget::reload()
{
    if (WebView *view = currentWebView())
        view->reload();
}

void TabWidget::handleCurrentChanged(int index)
{
    emit currentViewChanged(webView(index));
    emit loadFinished(true);
}

QMenu *TabWidget::buildContextMenu(const QPoint &pos)
{
    auto *menu = new QMenu;
    QAction *add = menu->addAction(tr("添加新标签页(&T)"), this, [this] { newTab(m_viewKind); });
    add->setShortcut(QKeySequence::AddTab);
    const int index = tabBar()->tabAt(pos);
    if (index != -1) {
        menu->addAction(tr("克隆标签页"), this, [this, index] { cloneTab(index); });
        if (count() > 1) {
            menu->addSeparator();
            menu->addAction(tr("关闭标签页(&C)"), this, [this, index] { closeTab(index); })->setShortcut(QKeySequence::Close);
            menu->addAction(tr("关闭其他标签页(&O)"), this, [this, index] { closeOtherTabs(index); });
        }
        menu->addSeparator();
        menu->addAction(tr("重新加载"), this, [this, index] { reloadTab(index); })->setShortcut(QKeySequence::Refresh);
    } else {
        menu->addSeparator();
    }
    menu->addAction(tr("重新加载所有标签页"), this, &TabWidget::reloadAllTabs)->setShortcut(QKeySequence());
    return menu;
}

void TabWidget::handleContextMenuRequested(const QPoint &pos)
{
    QMenu *menu = buildContextMenu(pos);
    menu->exec(QCursor::pos());
    delete menu;
}

void TabWidget::cloneTab(int index)
{
    WebView *old = webView(index);
    if (!old)
        return;
    const QString url = old->url();
    if (WebView *view = newTab(m_viewKind))
        view->setUrl(url);
}

void TabWidget::closeOtherTabs(int index)
{
    WebView *keep = webView(index);
    if (!keep)
        return;
    for (int i = count() - 1; i >= 0; --i)
        if (webView(i) != keep)
            closeTab(i);
}

void TabWidget::reloadAllTabs()
{
    for (int i = 0; i < count(); ++i)
        if (WebView *view = webView(i))
            view->reload();
}

void TabWidget::reloadTab(int index)
{
    if (WebView *view = webView(index))
        view->reload();
}

void TabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    setTabsClosable(count() > 1);
}

void TabWidget::tabRemoved(int index)
{
    QTabWidget::tabRemoved(index);
    setTabsClosable(count() > 1);
}
