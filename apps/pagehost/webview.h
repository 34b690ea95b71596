#pragma once

#include <QIcon>
#include <QMap>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

class QTimer;
class TabWidget;
class WebPage;

// The content of one tab: a page behind fourteen operations. Made by kind through the registry;
// parented to its tab container, which it reports to. Main thread.
class WebView : public QScrollArea
{
    Q_OBJECT

public:
    // Navigation actions as the program numbers them.
    enum Action { Forward = 0, Back = 1, Reload = 2, Stop = 3 };

    explicit WebView(TabWidget *tabs);

    // The kind the view's creator is registered under.
    virtual int kind() const = 0;
    virtual QString url() const = 0;
    virtual void setUrl(const QString &url) = 0;
    virtual QIcon icon() const = 0;
    virtual void forward() = 0;
    virtual void back() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void resizePage(const QSize &size) = 0;
    // False for numbers outside 0 to 3.
    virtual bool isActionEnabled(int action) const = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;
    // Draws the whole page into caller-owned ARGB32 pixels of the container's page size (rows of
    // width x 4 bytes, no padding).
    virtual void grabFrame(uchar *pixels) = 0;
    virtual QString title() const = 0;

    TabWidget *tabs() const { return m_tabs; }

private:
    TabWidget *m_tabs;
};

using WebViewCreator = std::function<WebView *(TabWidget *)>;
// The creators of the view kinds, filled by static initialisers.
QMap<int, WebViewCreator> &webViewCreators();

// The engine's own widget with the program's context menu and new-window handling.
class ZEngineView : public QWebEngineView
{
    Q_OBJECT

public:
    using WindowHandler = std::function<QWebEngineView *(QWebEnginePage::WebWindowType)>;
    explicit ZEngineView(QWidget *parent = nullptr);

    void setWindowHandler(const WindowHandler &handler) { m_windowHandler = handler; }
    // The menu of the last context-menu event (deleted when closed); for inspection.
    QMenu *lastMenu() const { return m_lastMenu; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    WindowHandler m_windowHandler;
    QMenu *m_lastMenu = nullptr;
};

// Kind 1: the browser engine's view on the default profile, a 30 ms frame clock.
class ZWebView_Qt : public WebView
{
    Q_OBJECT

public:
    static constexpr int Kind = 1;
    explicit ZWebView_Qt(TabWidget *tabs);

    int kind() const override { return Kind; }
    QString url() const override;
    void setUrl(const QString &url) override;
    QIcon icon() const override;
    void forward() override;
    void back() override;
    void reload() override;
    void stop() override;
    void resizePage(const QSize &size) override;
    bool isActionEnabled(int action) const override;
    bool isMuted() const override;
    void setMuted(bool muted) override;
    void grabFrame(uchar *pixels) override;
    QString title() const override;

    ZEngineView *engineView() const { return m_view; }
    WebPage *page() const { return m_page; }
    // The render process ended: asks to reload (settings position) or reloads at once, at most
    // once per 10 s (play position).
    void renderProcessEnded(int status, int exitCode);
    // The title of the prompt of a render-process end status.
    static QString renderEndTitle(int status);

private:
    void refreshIcon();

    ZEngineView *m_view;
    QTimer *m_clock;
    WebPage *m_page;
    qint64 m_lastAutoReload = 0;
    // The address last asked for, until the engine reports the one it shows
    QString m_requestedUrl;
};

// Start-up hook: JavaScript and plug-ins on in the engine's global and default settings.
void applyWebEngineSettings();
