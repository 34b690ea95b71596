// The main window's own frame: the nine-cell background, the title-bar and tool-bar pictures,
// and moving, resizing and maximising with the mouse.

#include <QFrame>
#include <QMouseEvent>
#include <QShowEvent>

#include "sidekicker.h"
#include "ztoolbutton.h"
#include "ztoolbuttonlooks.h"
#include "zvideoinfodisplay.h"

namespace {
constexpr int kBorder = 3;
constexpr int kHeaderBand = 40;
constexpr int kCornerWidth = 250;
constexpr int kCornerHeight = 80;

QImage picture(const char *name)
{
    return ZUILIB::sharedImage(QStringLiteral(":/Sidekicker/Resources/") + QLatin1String(name));
}

Qt::CursorShape cursorFor(int edges, bool *known)
{
    *known = true;
    switch (edges) {
    case 1: case 2: return Qt::SizeHorCursor;
    case 4: case 8: return Qt::SizeVerCursor;
    case 5: case 10: return Qt::SizeFDiagCursor;
    case 6: case 9: return Qt::SizeBDiagCursor;
    default: *known = false; return Qt::ArrowCursor;
    }
}
} // namespace

QRect Sidekicker::backgroundRect(int cell, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int xs[3] = {0, kCornerWidth, w - kCornerWidth};
    const int ws[3] = {kCornerWidth, w - 2 * kCornerWidth, kCornerWidth};
    const int ys[3] = {0, kCornerHeight, h - kCornerHeight};
    const int hs[3] = {kCornerHeight, h - 2 * kCornerHeight, kCornerHeight};
    if (cell < 0 || cell > 8)
        return QRect();
    // Cells run down each column: 0-2 left, 3-5 middle, 6-8 right
    const int column = cell / 3;
    const int row = cell % 3;
    return QRect(xs[column], ys[row], ws[column], hs[row]);
}

void Sidekicker::initButtonPictures()
{
    const QImage textStrip = picture("btn_btnbg_dis_nor_hot_press.png");
    for (ZUILIB::ZToolButton *button : {m_btnAdd, m_btnSet, m_btnUp, m_btnDown, m_btnDelete})
        ZUILIB::setButtonImageWithLayout(button, textStrip, {}, {});
    setBeginLook(m_running);
    ZUILIB::setButtonImage(m_btnClose, picture("btn_close_dis_nor_hot_press.png"));
    ZUILIB::setButtonImage(m_btnSetting, picture("btn_set_dis_nor_hot_press.png"));
    ZUILIB::setButtonImage(m_btnMin, picture("btn_narrow_dis_nor_hot_press.png"));
    ZUILIB::setCheckedImages(m_btnMax, picture("btn_max_dis_nor.png"), picture("btn_zoom_dis_nor_hot_press.png"));
    m_btnSetting->setToolTip(tr("默认参数设置"));
    setStyleSheet(QStringLiteral("QToolTip{border: 1px solid #000000;background:rgb(24, 28, 37);color:white;}"));
}

void Sidekicker::setBeginLook(bool running)
{
    ZUILIB::setButtonImageWithLayout(
        m_btnBegin, picture(running ? "btn_stopbg_dis_nor_hot_press.png" : "btn_startbg_dis_nor_hot_press.png"), {}, {});
    m_btnBegin->setText(running ? tr("停止") : tr("开始"));
}

Sidekicker::FrameSpot Sidekicker::frameSpotAt(const QPoint &pos, int *edges) const
{
    *edges = 0;
    QRect inner = rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
    if (inner.contains(pos)) {
        inner.setTop(inner.top() + kHeaderBand);
        return inner.contains(pos) ? FrameSpot::Inner : FrameSpot::Header;
    }
    if (pos.x() <= inner.left())
        *edges |= 1;
    if (pos.x() >= inner.right())
        *edges |= 2;
    if (pos.y() <= inner.top())
        *edges |= 4;
    if (pos.y() >= inner.bottom())
        *edges |= 8;
    return *edges ? FrameSpot::Border : FrameSpot::Inner;
}

void Sidekicker::frameEnter(int state, int edges)
{
    const auto next = FrameState(state);
    // A new state starts without data; the border keeps only its flags
    if (next != m_frameState)
        m_hasGrab = false;
    m_frameState = next;
    m_edgeFlags = next == FrameState::Border ? edges : 0;
    bool known = false;
    const Qt::CursorShape shape = cursorFor(m_edgeFlags, &known);
    if (next != FrameState::Border)
        setCursor(Qt::ArrowCursor);
    else if (known)
        setCursor(shape);
}

void Sidekicker::frameInner()
{
    if (m_frameState != FrameState::Idle)
        frameEnter(int(FrameState::Idle), 0);
}

void Sidekicker::frameMove(const QPoint &pos)
{
    int edges = 0;
    switch (frameSpotAt(pos, &edges)) {
    case FrameSpot::Border:
        frameEnter(int(FrameState::Border), edges);
        break;
    case FrameSpot::Header:
        if (m_frameState != FrameState::Header)
            frameEnter(int(FrameState::Header), 0);
        break;
    case FrameSpot::Inner:
        frameInner();
        break;
    }
}

void Sidekicker::framePress(const QPoint &pos)
{
    if (m_frameState == FrameState::Header) {
        m_grab = pos;
        m_hasGrab = true;
    }
}

void Sidekicker::frameDrag(const QPoint &q)
{
    if (m_frameState == FrameState::Border) {
        // Each dragged edge stops where the window reaches its minimum size
        QRect r = geometry();
        const QSize minimum = minimumSize().expandedTo(minimumSizeHint());
        if (m_edgeFlags & 1)
            r.setLeft(qMin(q.x(), r.right() - minimum.width() + 1));
        if (m_edgeFlags & 2)
            r.setRight(qMax(q.x(), r.left() + minimum.width() - 1));
        if (m_edgeFlags & 4)
            r.setTop(qMin(q.y(), r.bottom() - minimum.height() + 1));
        if (m_edgeFlags & 8)
            r.setBottom(qMax(q.y(), r.top() + minimum.height() - 1));
        setGeometry(r);
        return;
    }
    if (m_frameState != FrameState::Header || !m_hasGrab)
        return;
    if (m_btnMax->isChecked()) {
        // Restored first; the grab keeps its share of the title's width on the smaller window
        m_grab = QPoint(m_normalRect.width() * q.x() / qMax(1, width()), m_grab.y());
        m_btnMax->setChecked(false);
        return;
    }
    move(q - m_grab);
}

void Sidekicker::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    framePress(event->pos());
    bool onRow = false;
    for (ZVideoInfoDisplay *row : taskRows())
        onRow = onRow || QRect(row->mapToGlobal(QPoint()), row->size()).contains(event->globalPos());
    if (!onRow) {
        clearSelection();
        updateSelectionButtons();
    }
}

void Sidekicker::mouseMoveEvent(QMouseEvent *event)
{
    if ((event->buttons() & Qt::LeftButton) && m_pressed)
        frameDrag(event->globalPos());
    else
        frameMove(event->pos());
}

void Sidekicker::mouseReleaseEvent(QMouseEvent *)
{
    m_pressed = false;
}

void Sidekicker::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_head->geometry().contains(event->pos()))
        m_btnMax->setChecked(!m_btnMax->isChecked());
}

void Sidekicker::leaveEvent(QEvent *)
{
    frameEnter(int(FrameState::Idle), 0);
}

void Sidekicker::showEvent(QShowEvent *)
{
    m_normalRect = normalGeometry();
}
