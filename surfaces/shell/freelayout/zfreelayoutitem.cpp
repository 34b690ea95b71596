#include "surfaces/shell/freelayout/zfreelayoutitem.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QVBoxLayout>

#include "surfaces/shell/freelayout/zfreelayoutitemevents.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "base/core/zstate.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zfreelayoutitem {

template <typename E>
QSharedPointer<Event> itemEvent(std::any payload = {})
{
    auto event = QSharedPointer<E>::create();
    event->payload = std::move(payload);
    return event;
}

const char *const kFreeAttribute = "__freeAttribute";

} // namespace zfreelayoutitem

ZFreeLayoutItem::ZFreeLayoutItem(QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
    , m_content(content)
{
    buildForm();
    if (m_content) {
        m_ui->verticalLayout_2->addWidget(m_content);
        m_content->show();
        m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_content->installEventFilter(this);
    }
    for (QWidget *widget : {m_ui->header, static_cast<QWidget *>(m_ui->label)}) {
        widget->setAttribute(Qt::WA_TranslucentBackground);
        widget->setMouseTracking(true);
    }
    m_ui->label->setStyleSheet(QStringLiteral("color:#EEEEEE"));
    for (QWidget *widget : {static_cast<QWidget *>(m_ui->pin), static_cast<QWidget *>(m_ui->close), static_cast<QWidget *>(this)})
        widget->setFocusPolicy(Qt::ClickFocus);
    connect(m_ui->pin, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked)
            postEvent(zfreelayoutitem::itemEvent<FreeItemLeaveEvent>());
    });
    ZUILIB::setCheckedImages(m_ui->pin,
                             ZUILIB::sharedImage(QStringLiteral(":/project/Resources/project/btn_noding_dis_nor_hot_pre.png")),
                             ZUILIB::sharedImage(QStringLiteral(":/project/Resources/project/btn_ding_dis_nor_hot_pre.png")));
    ZUILIB::setButtonImage(m_ui->close,
                           ZUILIB::sharedImage(QStringLiteral(":/project/Resources/project/btn_tanclose_dis_nor_hot_pre.png")));
    setMouseTracking(true);
    initStateMachine();
    // The item paints its own fill. No translucent background: an item that turns native (beside a
    // video window) would get an alpha visual the main window's pictures cannot be copied to, and
    // stay unpainted without a compositor
    setAttribute(Qt::WA_NoSystemBackground);
    setMinimumSize(100, 100);
}

ZFreeLayoutItem::ZFreeLayoutItem(const QString &title, QWidget *content, QWidget *parent)
    : ZFreeLayoutItem(content, parent)
{
    setTitle(title);
    m_ui->pin->hide();
    m_ui->close->hide();
    setProperty(zfreelayoutitem::kFreeAttribute, true);
}

ZFreeLayoutItem::~ZFreeLayoutItem()
{
    m_clip.release();
    if (m_content)
        m_content->removeEventFilter(this);
    delete m_ui;
}

void ZFreeLayoutItem::buildForm()
{
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ZFreeLayoutItem"));
    setWindowTitle(QStringLiteral("ZFreeLayoutItem"));
    resize(362, 241);
    ui.verticalLayout = new QVBoxLayout(this);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(3);
    ui.verticalLayout->setContentsMargins(3, 3, 3, 3);

    ui.header = new QWidget(this);
    ui.header->setObjectName(QStringLiteral("header"));
    ui.header->setMaximumSize(16777215, HeaderHeight);
    ui.horizontalLayout = new QHBoxLayout(ui.header);
    ui.horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui.horizontalLayout->setSpacing(4);
    ui.horizontalLayout->setContentsMargins(6, 0, 6, 0);
    ui.label = new QLabel(QStringLiteral("title"), ui.header);
    ui.label->setObjectName(QStringLiteral("label"));
    ui.horizontalLayout->addWidget(ui.label);
    ui.tabs = new QTabBar(ui.header);
    ui.tabs->setObjectName(QStringLiteral("tabs"));
    ui.tabs->setDrawBase(false);
    ui.tabs->setExpanding(false);
    ui.tabs->setDocumentMode(true);
    ui.tabs->setFocusPolicy(Qt::NoFocus);
    ui.tabs->setFixedHeight(HeaderHeight);
    ui.tabs->setStyleSheet(QStringLiteral("QTabBar::tab{color:#9A9A9A;background:transparent;border:0px;padding:0px 8px;"
                                          "height:18px;}QTabBar::tab:selected{color:#EEEEEE;border-bottom:2px solid #EEEEEE;}"));
    ui.tabs->hide();
    ui.horizontalLayout->addWidget(ui.tabs);
    ui.horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui.pin = new ZUILIB::ZToolButton(ui.header);
    ui.pin->setObjectName(QStringLiteral("pin"));
    ui.pin->setFixedSize(16, 16);
    ui.pin->setCheckable(true);
    ui.horizontalLayout->addWidget(ui.pin);
    ui.close = new ZUILIB::ZToolButton(ui.header);
    ui.close->setObjectName(QStringLiteral("close"));
    ui.close->setFixedSize(16, 16);
    ui.horizontalLayout->addWidget(ui.close);
    ui.verticalLayout->addWidget(ui.header);

    ui.frame = new QFrame(this);
    ui.frame->setObjectName(QStringLiteral("frame"));
    ui.frame->setStyleSheet(QStringLiteral(".QFrame{background:#1D1D1D;\nborder:0px;}"));
    ui.frame->setFrameShape(QFrame::NoFrame);
    ui.frame->setFrameShadow(QFrame::Raised);
    ui.horizontalLayout_2 = new QHBoxLayout(ui.frame);
    ui.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.horizontalLayout_2->setSpacing(0);
    ui.horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    ui.verticalLayout_2 = new QVBoxLayout;
    ui.verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui.verticalLayout_2->setSpacing(6);
    const QMargins standard = ui.verticalLayout_2->contentsMargins();
    ui.verticalLayout_2->setContentsMargins(standard.left(), 1, standard.right(), standard.bottom());
    ui.horizontalLayout_2->addLayout(ui.verticalLayout_2);
    ui.verticalLayout->addWidget(ui.frame);
    QMetaObject::connectSlotsByName(this);
}

void ZFreeLayoutItem::initStateMachine()
{
    using zfreelayoutitem::itemEvent;
    m_noneFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::ArrowCursor); };
        state->addTransition(FreeBoundEvent::Name, m_boundFactory);
        state->addTransition(FreeHeaderEvent::Name, m_headerFactory);
        return state;
    };
    m_boundFactory = [this](QSharedPointer<State>, QSharedPointer<Event> event) {
        auto state = makeEdgeState(
            event, {FreeBoundEvent::Name, FreeNoneEvent::Name, FreeItemDragEvent::Name},
            [this](int edges) { setEdgeCursor(edges); },
            [this](const QPoint &global, int edges) { resizeTo(global, edges); }, m_noneFactory);
        state->addTransition(FreeHeaderEvent::Name, m_headerFactory);
        if (limitsMouse())
            state->addTransition(FreeItemPressEvent::Name, stayInState,
                                 [this](QSharedPointer<State>, QSharedPointer<Event>) { confineCursor(); });
        return state;
    };
    m_headerFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this]() { setCursor(Qt::ArrowCursor); };
        state->addTransition(FreeNoneEvent::Name, m_noneFactory);
        state->addTransition(FreeBoundEvent::Name, m_boundFactory);
        const bool confine = limitsMouse();
        state->addTransition(FreeItemPressEvent::Name, stayInState,
                             [this, confine](QSharedPointer<State> from, QSharedPointer<Event> e) {
                                 from->data = e->payload;
                                 if (confine)
                                     confineCursor();
                             });
        state->addTransition(FreeItemDragEvent::Name, stayInState,
                             [this](QSharedPointer<State> from, QSharedPointer<Event> e) {
                                 // Only a drag that started with a press on the header moves
                                 if (const QPoint *grab = std::any_cast<QPoint>(&from->data))
                                     moveTo(std::any_cast<QPoint>(e->payload), *grab);
                             });
        return state;
    };
    m_outerFactory = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(m_noneFactory);
        state->addTransition(FreeItemMoveEvent::Name, stayInState,
                             [this](QSharedPointer<State>, QSharedPointer<Event> e) {
                                 classify(std::any_cast<QPoint>(e->payload));
                             });
        state->addTransition(FreeItemLeaveEvent::Name, m_outerFactory);
        return state;
    };
    init(m_outerFactory);
}

bool ZFreeLayoutItem::limitsMouse() const
{
    ZFreeLayoutWidget *layout = freeLayoutWidget();
    return layout && layout->limitMouse();
}

void ZFreeLayoutItem::classify(const QPoint &pos)
{
    using zfreelayoutitem::itemEvent;
    if (isLock())
        return;
    QRect inner = rect().adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    if (inner.contains(pos)) {
        inner.setTop(inner.top() + HeaderHeight);
        if (inner.contains(pos))
            postEvent(itemEvent<FreeNoneEvent>());
        else
            postEvent(itemEvent<FreeHeaderEvent>());
        return;
    }
    int edges = 0;
    if (pos.x() <= inner.left())
        edges |= EdgeLeft;
    if (pos.x() >= inner.right())
        edges |= EdgeRight;
    if (pos.y() <= inner.top())
        edges |= EdgeTop;
    if (pos.y() >= inner.bottom())
        edges |= EdgeBottom;
    postEvent(itemEvent<FreeBoundEvent>(edges));
}

void ZFreeLayoutItem::setEdgeCursor(int edges)
{
    showEdgeCursor(this, edges);
}

void ZFreeLayoutItem::resizeTo(const QPoint &global, int edges)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    QRect geometry = this->geometry();
    QPoint at = parent->mapFromGlobal(global);
    at.setX(qMin(at.x(), parent->width() - 1));
    at.setY(qMin(at.y(), parent->height() - 1));
    if (edges & EdgeLeft)
        geometry.setLeft(at.x());
    if (edges & EdgeRight)
        geometry.setRight(at.x());
    if (edges & EdgeTop)
        geometry.setTop(at.y());
    if (edges & EdgeBottom)
        geometry.setBottom(at.y());
    setRegion(geometry, edges);
}

void ZFreeLayoutItem::moveTo(const QPoint &global, const QPoint &grab)
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    QRect geometry = this->geometry();
    geometry.moveTopLeft(parent->mapFromGlobal(global) - grab);
    setRegion(geometry, 0);
}

void ZFreeLayoutItem::confineCursor()
{
    ZFreeLayoutWidget *layout = freeLayoutWidget();
    if (!layout || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // The layout's area in the X server's native pixels, for border and header drags alike
    const QPoint topLeft = layout->mapToGlobal(QPoint(0, 0));
    const float scale = screenScaleFactor();
    const int left = int(float(topLeft.x()) * scale);
    const int top = int(float(topLeft.y()) * scale);
    const int right = int(float(topLeft.x() + layout->width()) * scale);
    const int bottom = int(float(topLeft.y() + layout->height()) * scale);
    m_clip.clip(QRect(left, top, right - left, bottom - top));
}

void ZFreeLayoutItem::setTitle(const QString &title)
{
    m_ui->label->setText(title);
}

QString ZFreeLayoutItem::title() const
{
    return m_ui->label->text();
}

void ZFreeLayoutItem::setSlotTitles(const QStringList &titles, int current)
{
    QTabBar *tabs = m_ui->tabs;
    const QSignalBlocker blocker(tabs);
    if (titles.size() < 2) {
        while (tabs->count() > 0)
            tabs->removeTab(tabs->count() - 1);
        tabs->hide();
        m_ui->label->show();
        return;
    }
    while (tabs->count() > titles.size())
        tabs->removeTab(tabs->count() - 1);
    for (int i = 0; i < titles.size(); ++i) {
        if (i < tabs->count())
            tabs->setTabText(i, titles.at(i));
        else
            tabs->addTab(titles.at(i));
    }
    tabs->setCurrentIndex(current);
    m_ui->label->hide();
    tabs->show();
}

void ZFreeLayoutItem::setLock(bool lock)
{
    m_ui->pin->setChecked(lock);
}

bool ZFreeLayoutItem::isLock() const
{
    return m_ui->pin->isChecked();
}

void ZFreeLayoutItem::setVisible1(bool visible)
{
    m_visible = visible;
    QWidget::setVisible(visible);
    emit visibleChanged(visible);
}

ZFreeLayoutWidget *ZFreeLayoutItem::freeLayoutWidget() const
{
    return qobject_cast<ZFreeLayoutWidget *>(parentWidget());
}

bool ZFreeLayoutItem::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::Enter)
        postEvent(zfreelayoutitem::itemEvent<FreeNoneEvent>());
    return QWidget::eventFilter(watched, event);
}

void ZFreeLayoutItem::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    postEvent(zfreelayoutitem::itemEvent<FreeItemPressEvent>(event->pos()));
}

void ZFreeLayoutItem::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    postEvent(zfreelayoutitem::itemEvent<FreeItemReleaseEvent>(event->pos()));
    m_clip.release();
}

void ZFreeLayoutItem::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressed)
        postEvent(zfreelayoutitem::itemEvent<FreeItemDragEvent>(event->globalPos()));
    else
        postEvent(zfreelayoutitem::itemEvent<FreeItemMoveEvent>(event->pos()));
}

void ZFreeLayoutItem::leaveEvent(QEvent *event)
{
    postEvent(zfreelayoutitem::itemEvent<FreeItemLeaveEvent>());
    QWidget::leaveEvent(event);
}

void ZFreeLayoutItem::paintEvent(QPaintEvent *)
{
    ZFreeLayoutWidget *layout = freeLayoutWidget();
    // The main window is the window the panels live in
    const bool active = QApplication::activeWindow() && QApplication::activeWindow() == window();
    const bool highlighted = active && (!layout || layout->currentItem() == this);
    QPainter painter(this);
    painter.fillRect(rect().adjusted(1, 1, -1, -1), QColor(highlighted ? "#3472c0" : "#2a2a2b"));
}

void ZFreeLayoutItem::on_close_clicked()
{
    if (property(zfreelayoutitem::kFreeAttribute).toBool()) {
        hide();
        return;
    }
    const int answer = ZTipDlg::information(QApplication::activeWindow(), tr("关闭窗口"),
                                            tr("关闭后可通过窗口菜单再次打开。\n确认关闭【%1】？").arg(title()),
                                            ZFrameDialog::Ok | ZFrameDialog::Cancel, ZFrameDialog::Ok);
    if (answer != ZFrameDialog::Ok)
        return;
    m_visible = false;
    hide();
    emit visibleChanged(false);
    close();
}
