#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QTabWidget>
#include <QUrl>

class QMenu;
class WebView;

// The tabs of PageHost, one view each: the page size of every view, the kind of new views, the
// current view whose reports become signals, the tab menu, and whole frames written into a frame
// buffer. Its own operations never leave it without a tab. Main thread.
class TabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit TabWidget(QWidget *parent = nullptr);

    WebView *currentWebView() const;
    // Null for an index without a tab.
    WebView *webView(int index) const;
    QStringList urls() const;
    // Needs a current view.
    QString currentUrl() const;
    void setPageSize(const QSize &size);
    QSize pageSize() const { return m_pageSize; }
    int viewKind() const { return m_viewKind; }
    // The current view's pixels at the page size (ARGB32, stride width × 4); nothing without a view.
    void drawCurrentView(uchar *pixels);

    // What the views report.
    bool isCurrentView(const WebView *view) const;
    void setViewTitle(WebView *view, const QString &title);
    void setViewUrl(WebView *view, const QString &url);
    void setViewIcon(WebView *view, const QIcon &icon);
    void setViewProgress(WebView *view, int percent);
    void setViewActionEnabled(WebView *view, int action, bool enabled);
    // A new current tab of the view's kind for a page that opens a window.
    WebView *openWindowFor(WebView *view);
    void announceTotalUpdate() { emit totalUpdate(); }
    void announceLoadFinished(bool ok) { emit loadFinished(ok); }

    // The tab menu at a tab bar position (owned by the caller); shown by the context menu request.
    QMenu *buildContextMenu(const QPoint &pos);

signals:
    void loadProgress(int progress);
    void titleChanged(QString title);
    void urlChanged(QUrl url);
    void favIconChanged(QIcon icon);
    void loadFinished(bool success);
    void actionEnableChanged(int action, bool enable);
    void currentViewChanged(WebView *currentView);
    void viewUpdate(int x, int y, QImage image);
    void totalUpdate();

public slots:
    void setUrl(const QUrl &url);
    WebView *createTab();
    WebView *newTab(int mode);
    void closeTab(int index);
    void nextTab();
    void previousTab();
    void forward();
    void back();
    void reload();

private slots:
    void handleCurrentChanged(int index);
    void handleContextMenuRequested(const QPoint &pos);
    void cloneTab(int index);
    void closeOtherTabs(int index);
    void reloadAllTabs();
    void reloadTab(int index);

protected:
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    int tabOf(const WebView *view) const;

    QSize m_pageSize;
    int m_viewKind = 1;
};
