#include "pagehost.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDesktopWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "base/common/widgets/borderadjustfilter.h"
#include "tabwidget.h"
#include "urllineedit.h"
#include "webpage.h"
#include "webview.h"
#include "platform/zorvaneres/zorvaneres.h"
#include "zfilelogger.h"
#include "kinds/bridge/zpagesegment.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace pagehostwindow {
QString text(const char *source)
{
    return QCoreApplication::translate("PageHostClass", source);
}

ZUILIB::ZToolButton *toolButton(QWidget *parent, const char *name, int side, const QString &label)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(side, side);
    button->setText(label);
    return button;
}

QFrame *bar(QWidget *parent, const char *name, const char *layoutName, int height)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFixedHeight(height);
    auto *layout = new QHBoxLayout(frame);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setSpacing(15);
    layout->setContentsMargins(10, 0, 15, 0);
    return frame;
}

const char *const PageSizes[] = {"3840*2160", "2560*1600", "2560*1440", "2048*1536", "2048*1280", "1920*2160", "1920*1440",
                                 "1920*1200", "1920*1080", "1768*992",  "1680*1050", "1600*1200", "1600*1024", "1600*900",
                                 "1366*768",  "1360*768",  "1280*1024", "1280*960",  "1280*800",  "1280*768",  "1280*720",
                                 "1176*664",  "1152*864",  "1024*768",  "800*600"};
} // namespace pagehostwindow

PageHost::PageHost(const BrowserParams &params, QWidget *parent)
    : QWidget(parent), m_initial(params), m_segment(params.key), m_keepRaised(new QTimer(this)),
      m_snapshotRetry(new QTimer(this))
{
    // A window that bypasses the window manager has no stacking of its own on X11: while the
    // operator edits in it, it stays above the windows that are raised later, and a click gives
    // it the keys.
    m_keepRaised->setInterval(KeepRaisedMs);
    m_snapshotRetry->setSingleShot(true);
    connect(m_keepRaised, &QTimer::timeout, this, [this] { raise(); });
    qApp->installEventFilter(this);
    // The window's pictures are the application's resources
    ZorvaneRes::init();
    buildForm();
    m_defaultMode->hide();
    m_defaultMode->setCurrentIndex(m_tabs->viewKind() - 1);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint);
    applyParams(params);
    createFrameSegment();
    wire();
}

PageHost::~PageHost() = default;

void PageHost::buildForm()
{
    using namespace pagehostwindow;
    setObjectName(QStringLiteral("PageHostClass"));
    setWindowTitle(text("PageHost"));
    resize(957, 635);
    auto *vertical = new QVBoxLayout(this);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);

    m_titleBar = bar(this, "widget", "horizontalLayout_2", 32);
    m_titleBar->setStyleSheet(QStringLiteral("background-color: rgb(52, 114, 194);"));
    m_title = new QLabel(text("网站编辑"), m_titleBar);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);"));
    m_max = toolButton(m_titleBar, "max", 24, QString());
    m_ok = toolButton(m_titleBar, "ok", 24, QString());
    auto *titleLayout = static_cast<QHBoxLayout *>(m_titleBar->layout());
    titleLayout->addWidget(m_title);
    titleLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    titleLayout->addWidget(m_max);
    titleLayout->addWidget(m_ok);
    vertical->addWidget(m_titleBar);

    m_header = bar(this, "header", "horizontalLayout", 38);
    m_back = toolButton(m_header, "back", 20, text("back"));
    m_forward = toolButton(m_header, "forward", 20, text("forward"));
    m_urlEdit = new UrlLineEdit(m_header);
    m_urlEdit->setObjectName(QStringLiteral("urlEdit"));
    m_urlEdit->setFixedHeight(28);
    m_reload = toolButton(m_header, "reload", 20, text("reload"));
    m_sizeLabel = new QLabel(text("网页尺寸"), m_header);
    m_sizeLabel->setObjectName(QStringLiteral("label"));
    m_sizeLabel->setFixedWidth(m_sizeLabel->sizeHint().width());
    m_sizes = new QComboBox(m_header);
    m_sizes->setObjectName(QStringLiteral("comboBox"));
    m_sizes->setEditable(true);
    m_sizes->setMaximumWidth(100);
    for (const char *size : PageSizes)
        m_sizes->addItem(QLatin1String(size));
    m_sizes->setCurrentText(QStringLiteral("3840*2160"));
    m_defaultMode = new QComboBox(m_header);
    m_defaultMode->setObjectName(QStringLiteral("defaultMode"));
    m_defaultMode->setMaximumWidth(80);
    m_defaultMode->addItems({QStringLiteral("Qt"), QStringLiteral("Mini")});
    auto *headerLayout = static_cast<QHBoxLayout *>(m_header->layout());
    for (QWidget *widget : {static_cast<QWidget *>(m_back), static_cast<QWidget *>(m_forward),
                            static_cast<QWidget *>(m_urlEdit), static_cast<QWidget *>(m_reload),
                            static_cast<QWidget *>(m_sizeLabel), static_cast<QWidget *>(m_sizes),
                            static_cast<QWidget *>(m_defaultMode)})
        headerLayout->addWidget(widget);
    vertical->addWidget(m_header);

    m_tabs = new TabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabWidget"));
    vertical->addWidget(m_tabs);
    m_urlEdit->setTabWidget(m_tabs);
}

void PageHost::wire()
{
    connect(m_tabs, &TabWidget::currentViewChanged, this, [this](WebView *view) {
        if (m_previousView)
            m_previousView->setMuted(true);
        m_previousView = view;
        writeWholeImage();
        // The new page follows the window's mute state, so an unused page stays silent.
        if (view)
            view->setMuted(m_muted);
    });
    connect(m_tabs, &TabWidget::currentViewChanged, this, [this] { writeWholeImage(); });
    connect(m_tabs, &TabWidget::urlChanged, this, &PageHost::vebViewChanged);
    connect(m_tabs, &TabWidget::loadFinished, this, &PageHost::startSnapshot);
    connect(m_snapshotRetry, &QTimer::timeout, this, &PageHost::trySnapshot);
    connect(m_tabs, &TabWidget::favIconChanged, this, &PageHost::iconChanged);
    connect(m_tabs, &TabWidget::viewUpdate, this, &PageHost::writePartialImage);
    // The frame clock's whole frames are drawn under the segment's lock
    connect(m_tabs, &TabWidget::totalUpdate, this, [this] { writeWholeFrame(true); });
    connect(m_urlEdit->lineEdit(), &QLineEdit::returnPressed, this, &PageHost::lineEditReturnPressed);
    connect(m_back, &QPushButton::clicked, m_tabs, &TabWidget::back);
    connect(m_forward, &QPushButton::clicked, m_tabs, &TabWidget::forward);
    connect(m_reload, &QPushButton::clicked, m_tabs, &TabWidget::reload);
    connect(m_max, &QPushButton::toggled, this, [this](bool on) {
        if (on)
            showMaximized();
        else
            showNormal();
    });
    connect(m_ok, &QPushButton::clicked, this, &PageHost::settingDone);
    connect(m_sizes, &QComboBox::currentTextChanged, this, &PageHost::pageSizeChanged);
    ZUILIB::setButtonImageFile(m_back, QStringLiteral(":/PageHost/Resources/btn_houtui_dis_nor_hot_pre.png"));
    ZUILIB::setButtonImageFile(m_forward, QStringLiteral(":/PageHost/Resources/btn_qianjin_dis_nor_hot_pre.png"));
    ZUILIB::setButtonImageFile(m_reload, QStringLiteral(":/PageHost/Resources/btn_shuaxin2_dis_nor_hot_pre.png"));
    ZUILIB::setButtonImageFile(m_ok, QStringLiteral(":/PageHost/Resources/btn_close_dis_nor_hot_pre.png"));
    ZUILIB::setCheckedImageFiles(m_max, QStringLiteral(":/PageHost/Resources/btn_zuidahua_dis_nor_hot_pre.png"),
                                 QStringLiteral(":/PageHost/Resources/btn_huanyuan_dis_nor_hot_pre.png"));
    setMaximumSize(MaxWidth, MaxHeight);
    new BorderAdjustFilter(this, m_titleBar);
    m_wired = true;
}

void PageHost::startSnapshot(bool ok)
{
    // The engine paints a loaded page some frames later, on a busy machine long after the load:
    // the library's thumbnail is the first frame that shows a painted page.
    m_snapshotPending = true;
    m_snapshotOk = ok;
    m_snapshotSince.start();
    m_snapshotRetry->start(SnapshotDelayMs);
}

void PageHost::trySnapshot()
{
    if (!m_snapshotPending)
        return;
    WebView *view = m_tabs->currentWebView();
    if (!view || !pageSize().isValid()) {
        m_snapshotPending = false;
        m_snapshotRetry->stop();
        return;
    }
    QImage image(pageSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view->grabFrame(image.bits());
    // (a page of one such colour is taken at the limit)
    if (isUnpainted(image, view->palette().color(QPalette::Window).rgba()) && m_snapshotSince.elapsed() < SnapshotLimitMs) {
        m_snapshotRetry->start(SnapshotRetryMs);
        return;
    }
    m_snapshotPending = false;
    m_snapshotRetry->stop();
    emit loadFinished(m_snapshotOk, image);
}

bool PageHost::isUnpainted(const QImage &image, QRgb background)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    if (qAlpha(first) != 0 && first != 0xffffffffu && first != background)
        return false;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] != first)
                return false;
    }
    return true;
}

bool PageHost::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::WindowStateChange)
        m_max->setChecked(isMaximized());
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == this && !isActiveWindow())
        activateWindow();
    return QWidget::eventFilter(watched, event);
}

void PageHost::applyParams(const BrowserParams &params)
{
    while (m_tabs->count() > 0) {
        QWidget *view = m_tabs->widget(0);
        m_tabs->removeTab(0);
        view->deleteLater();
    }
    QSize windowSize = params.windowRect.size();
    if (params.fullScreen) {
        QScreen *screen = QGuiApplication::screenAt(QPoint(1, 1));
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen)
            windowSize = screen->size();
    }
    m_tabs->setPageSize(params.pageSize);
    resize(windowSize);
    m_sizes->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\*\\d*")), m_sizes));
    m_sizes->setCurrentText(QStringLiteral("%1*%2").arg(params.pageSize.width()).arg(params.pageSize.height()));
    m_max->setChecked(params.fullScreen);
    for (const QString &url : params.urls)
        if (WebView *view = m_tabs->createTab())
            view->setUrl(url);
    const int current = params.urls.indexOf(params.url);
    if (current >= 0)
        m_tabs->setCurrentIndex(current);
    setSettingVisible(!params.hidden);
}

BrowserParams PageHost::collectParams() const
{
    BrowserParams params;
    params.fullScreen = m_max->isChecked();
    params.windowRect = QRect(0, 0, width(), height());
    params.pageSize = m_tabs->pageSize();
    params.hidden = true;
    WebView *view = m_tabs->currentWebView();
    params.url = view ? view->url() : QString();
    params.urls = m_tabs->urls();
    return params;
}

void PageHost::setSettingVisible(bool visible)
{
    WebPage::setOperatorPresent(visible);
    if (!visible) {
        m_keepRaised->stop();
        move(HiddenPosition, HiddenPosition);
        writeLog("hide");
        return;
    }
    if (m_max->isChecked()) {
        move(0, 0);
        showMaximized();
    } else {
        const QRect area = QApplication::desktop()->availableGeometry(0);
        move(area.center() - rect().center());
    }
    raise();
    activateWindow();
    m_keepRaised->start();
    writeLog("show");
}

bool PageHost::isMuted() const
{
    WebView *view = m_tabs->currentWebView();
    return view ? view->isMuted() : true;
}

void PageHost::setMuted(bool muted)
{
    m_muted = muted;
    if (WebView *view = m_tabs->currentWebView())
        view->setMuted(muted);
}

QString PageHost::pageTitle() const
{
    WebView *view = m_tabs->currentWebView();
    return view ? view->title() : QString();
}

QString PageHost::currentUrl() const
{
    WebView *view = m_tabs->currentWebView();
    return view ? view->url() : QString();
}

void PageHost::loadUrl(const QUrl &url)
{
    if (WebView *view = m_tabs->currentWebView())
        view->setUrl(url.toString());
}

QSize PageHost::pageSize() const
{
    return m_tabs->pageSize();
}

void PageHost::pageSizeChanged(const QString &text)
{
    if (!m_wired)
        return;
    const QStringList parts = text.split(QLatin1Char('*'));
    if (parts.size() != 2)
        return;
    const int width = parts[0].toInt();
    const int height = parts[1].toInt();
    if (width <= 0 || height <= 0)
        return;
    if (width > MaxWidth || height > MaxHeight) {
        ZTipDlg::information(QApplication::activeWindow(), pagehostwindow::text("提示"),
                             pagehostwindow::text("网站分辨率不能大于%1X%2!").arg(MaxWidth).arg(MaxHeight), ZFrameDialog::Ok);
        return;
    }
    m_tabs->setPageSize(QSize(width, height));
    writeWholeImage();
}

void PageHost::lineEditReturnPressed()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const QUrl url = QUrl::fromUserInput(edit->text());
    // the address is given: the page's own address may show in the field again
    edit->setModified(false);
    if (WebView *view = m_tabs->currentWebView())
        view->setUrl(url.toString());
}

void PageHost::vebViewChanged(const QUrl &url)
{
    if (!url.isValid() || m_completerList.contains(url.toString()))
        return;
    m_completerList << url.toString();
    auto *completer = new QCompleter(m_completerList, m_urlEdit);
    completer->setFilterMode(Qt::MatchContains);
    if (auto *list = qobject_cast<QListView *>(completer->popup()))
        list->setUniformItemSizes(true);
    completer->popup()->setStyleSheet(QStringLiteral(
        "QAbstractItemView{color:#eeeeee;outline:none;border:1px solid darkgray;background:rgb(80,80,83);"
        "selection-background-color:rgb(55,143,252);}"));
    QCompleter *old = m_urlEdit->lineEdit()->completer();
    m_urlEdit->lineEdit()->setCompleter(completer);
    if (old && old != completer)
        old->deleteLater();
}
