#include "urllineedit.h"

#include <QApplication>
#include <QCompleter>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "tabwidget.h"
#include "webview.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ExLineEdit::ExLineEdit(QWidget *parent) : QFrame(parent, Qt::WindowFlags()), m_lineEdit(new QLineEdit(this))
{
    setFocusPolicy(m_lineEdit->focusPolicy());
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(m_lineEdit->sizePolicy());
    setBackgroundRole(m_lineEdit->backgroundRole());
    setMouseTracking(true);
    setAcceptDrops(true);
    setAttribute(Qt::WA_MacShowFocusRect, true);
    QPalette palette = m_lineEdit->palette();
    setPalette(palette);

    m_lineEdit->setFrame(false);
    m_lineEdit->setFocusProxy(this);
    m_lineEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_lineEdit->setTextMargins(25, 0, 0, 0);
    QPalette clearPalette = m_lineEdit->palette();
    clearPalette.setColor(QPalette::Base, Qt::transparent);
    m_lineEdit->setPalette(clearPalette);

    m_hint = new QLabel(tr("按Enter键结束输入"), this);
    m_hint->setPalette(clearPalette);
    m_hint->setAlignment(Qt::AlignCenter);
    m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hint->setAttribute(Qt::WA_TranslucentBackground);
    m_hint->setStyleSheet(QStringLiteral("color : gray"));

    m_clearButton = new ZUILIB::ZToolButton(this);
    ZUILIB::setButtonImageFile(m_clearButton, QStringLiteral(":/PageHost/Resources/btn_cachu_dis_nor_hot_pre.png"));
    m_clearButton->setFixedSize(20, 20);
    m_clearButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_clearButton->setToolTip(tr("清除"));
    connect(m_clearButton, &QPushButton::clicked, m_lineEdit, &QLineEdit::clear);
}

void ExLineEdit::setLeftWidget(QWidget *widget)
{
    m_leftWidget = widget;
    updateGeometries();
}

QRect ExLineEdit::contentsRectangle() const
{
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = contentsRect();
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (m_lineEdit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
}

void ExLineEdit::updateGeometries()
{
    const int w = width();
    const int h = height();
    m_lineEdit->setGeometry(4, 0, w - 28, h);
    m_clearButton->move(w - 24, 4);
    const QRect contents = contentsRectangle();
    int leftRight = 0;
    int leftWidth = 0;
    if (m_leftWidget) {
        const QSize size = m_leftWidget->size();
        m_leftWidget->move(contents.x() + 8, contents.y() + (contents.height() - size.height()) / 2);
        leftWidth = size.width();
        leftRight = m_leftWidget->x() + leftWidth;
    }
    const int stripWidth = contents.width() - h - leftWidth;
    m_hint->setGeometry(leftRight + stripWidth - 120, 0, 120, h);
}

void ExLineEdit::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateGeometries();
}

QSize ExLineEdit::sizeHint() const
{
    m_lineEdit->setFrame(true);
    const QSize size = m_lineEdit->sizeHint();
    m_lineEdit->setFrame(false);
    return size;
}

void ExLineEdit::focusInEvent(QFocusEvent *event)
{
    static_cast<QObject *>(m_lineEdit)->event(event);
    QFrame::focusInEvent(event);
}

void ExLineEdit::focusOutEvent(QFocusEvent *event)
{
    static_cast<QObject *>(m_lineEdit)->event(event);
    if (QCompleter *completer = m_lineEdit->completer()) {
        connect(completer, QOverload<const QString &>::of(&QCompleter::activated), m_lineEdit, &QLineEdit::setText);
        connect(completer, QOverload<const QString &>::of(&QCompleter::highlighted), m_lineEdit,
                [this](const QString &text) { m_lineEdit->setText(text); });
    }
    QFrame::focusOutEvent(event);
}

// The inner edit's own handler: through the application a key it leaves comes back to its parent,
// this frame, and round again.
void ExLineEdit::keyPressEvent(QKeyEvent *event)
{
    static_cast<QObject *>(m_lineEdit)->event(event);
    event->accept();
}

void ExLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    static_cast<QObject *>(m_lineEdit)->event(event);
}

QVariant ExLineEdit::inputMethodQuery(Qt::InputMethodQuery property) const
{
    return m_lineEdit->inputMethodQuery(property);
}

bool ExLineEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride)
        return static_cast<QObject *>(m_lineEdit)->event(event);
    return QFrame::event(event);
}

UrlIconLabel::UrlIconLabel(QWidget *parent) : QLabel(parent)
{
    setMinimumSize(16, 16);
}

void UrlIconLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->pos();
    QLabel::mousePressEvent(event);
}

void UrlIconLabel::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton
        || (event->pos() - m_pressPos).manhattanLength() <= QApplication::startDragDistance() || !m_tabs)
        return;
    WebView *view = m_tabs->currentWebView();
    if (!view)
        return;
    auto *drag = new QDrag(this);
    auto *data = new QMimeData;
    const QString url = view->url();
    data->setText(url);
    data->setUrls({QUrl(url, QUrl::TolerantMode)});
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}

UrlLineEdit::UrlLineEdit(QWidget *parent) : ExLineEdit(parent), m_iconLabel(new UrlIconLabel(this))
{
    setFrameShape(QFrame::NoFrame);
    setObjectName(QStringLiteral("UrlLineEdit"));
    setStyleSheet(QStringLiteral(
        "QLabel,QPushButton,QLineEdit{background:transparent;color:#333333;border:none;}"
        "#UrlLineEdit{background:#ffffff;border-radius:3px;border:1px solid #b6b6b6;}"));
    m_iconLabel->setFixedSize(16, 16);
    m_iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLeftWidget(m_iconLabel);
}

void UrlLineEdit::setTabWidget(TabWidget *tabs)
{
    m_tabs = tabs;
    connect(tabs, &TabWidget::loadProgress, this, &UrlLineEdit::setProgress);
    connect(tabs, &TabWidget::urlChanged, this, &UrlLineEdit::webViewUrlChanged);
    connect(tabs, &TabWidget::favIconChanged, this, &UrlLineEdit::webViewIconChanged);
    connect(tabs, &TabWidget::loadProgress, this, QOverload<>::of(&QWidget::update));
    auto follow = [this](WebView *view) {
        if (!view)
            return;
        lineEdit()->setText(view->url());
        m_iconLabel->setPixmap(view->icon().pixmap(16, 16));
    };
    connect(tabs, &TabWidget::currentViewChanged, this, follow);
    m_iconLabel->setTabWidget(tabs);
    follow(tabs->currentWebView());
}

void UrlLineEdit::webViewUrlChanged(const QUrl &url)
{
    // A page's own address never overwrites one being typed; in the focused field it comes
    // selected, so the next key replaces it rather than writing in front of it.
    if (hasFocus() && lineEdit()->isModified())
        return;
    lineEdit()->setText(url.toDisplayString(QUrl::RemovePassword));
    if (hasFocus())
        lineEdit()->selectAll();
    else
        lineEdit()->setCursorPosition(0);
}

void UrlLineEdit::webViewIconChanged(const QIcon &icon)
{
    m_iconLabel->setPixmap(icon.pixmap(16, 16));
}

void UrlLineEdit::setProgress(int progess)
{
    m_progress = progess;
}

int UrlLineEdit::tintWidth(int contentsWidth, int progress)
{
    return int(float(contentsWidth) / 100.0f * float(progress));
}

void UrlLineEdit::paintEvent(QPaintEvent *event)
{
    ExLineEdit::paintEvent(event);
    if (hasFocus())
        return;
    QPainter painter(this);
    const QRect contents = contentsRectangle();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#F1F9FF")));
    painter.drawRect(QRect(contents.left(), contents.top(), tintWidth(contents.width(), m_progress), contents.height()));
}

void UrlLineEdit::focusOutEvent(QFocusEvent *event)
{
    if (lineEdit()->text().isEmpty() && m_tabs)
        if (WebView *view = m_tabs->currentWebView())
            lineEdit()->setText(view->url());
    ExLineEdit::focusOutEvent(event);
}
