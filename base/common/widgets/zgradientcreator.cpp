#include "base/common/widgets/zgradientcreator.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMetaType>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "base/common/widgets/zsubcolordialog.h"

namespace GCS = GradientCreatorspace;

namespace {
const QImage &gradientCreatorArrow()
{
    static const QImage arrow(QStringLiteral(":/subtitledialog/Resources/subtitledialog/btn_gradientarrow_dis_nor_hot_pre.png"));
    return arrow;
}
} // namespace

ZGradientCreator::ZGradientCreator(QWidget *parent)
    : QWidget(parent)
{
    // changed() carries the list through queued connections and signal spies too
    qRegisterMetaType<QGradientStops>("QGradientStops");
    setFixedHeight(32);
    m_stops = {{0.0, QColor(Qt::white)}, {1.0, QColor(Qt::black)}};
    m_selectedStop = -1;
    setMouseTracking(true);

    auto action = [this](void (ZGradientCreator::*method)(const QPoint &)) {
        return [this, method](QSharedPointer<State>, QSharedPointer<Event> e) {
            (this->*method)(std::any_cast<QPoint>(e->payload));
        };
    };

    idleState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(GCS::MoveGradientEvent::Name, overBarState);
        state->addTransition(GCS::MoveCursorEvent::Name, overStopState);
        return state;
    };
    overBarState = [this, action](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(GCS::MoveIdleEvent::Name, idleState);
        state->addTransition(GCS::MoveCursorEvent::Name, overStopState);
        state->addTransition(GCS::MouseClickedEvent::Name, stayInState, action(&ZGradientCreator::addStop));
        return state;
    };
    overStopState = [this, action](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(GCS::MoveIdleEvent::Name, idleState);
        state->addTransition(GCS::MoveGradientEvent::Name, overBarState);
        state->addTransition(GCS::DragMoveEvent::Name, stayInState, action(&ZGradientCreator::moveStop));
        state->addTransition(GCS::MouseClickedEvent::Name, stayInState,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { editStopColor(); });
        state->addTransition(GCS::DeleteEvent::Name, idleState,
                             [this](QSharedPointer<State>, QSharedPointer<Event>) { removeStop(); });
        return state;
    };
    buttonUpState = [this, action](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(GCS::MouseMoveEvent::Name, stayInState, action(&ZGradientCreator::classifyPointer));
        state->addTransition(GCS::MousePressEvent::Name, buttonDownState);
        return state;
    };
    buttonDownState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(GCS::MouseMoveEvent::Name, stayInState, [this](QSharedPointer<State>, QSharedPointer<Event> e) {
            post<GCS::DragMoveEvent>(e->payload);
        });
        state->addTransition(GCS::MouseReleaseEvent::Name, buttonUpState);
        return state;
    };
    rootState = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(idleState);
        state->addSubMachine(buttonUpState);
        return state;
    };
    init(rootState);
}

template <class E>
void ZGradientCreator::post(std::any payload)
{
    auto event = QSharedPointer<E>::create();
    event->payload = std::move(payload);
    postEvent(event);
}

void ZGradientCreator::setGradientStops(const QGradientStops &stops)
{
    m_stops = stops;
}

QGradientStops ZGradientCreator::gradientStops() const
{
    return m_stops;
}

QRect ZGradientCreator::barRect() const
{
    return QRect(4, 0, width() - 9, 15);
}

QRect ZGradientCreator::barZone() const
{
    return rect().adjusted(4, 0, -5, -15);
}

QRect ZGradientCreator::markerRect(double position) const
{
    const int c = int((width() - 9) * position + 4);
    return QRect(c - 4, height() - 15, 9, 15);
}

double ZGradientCreator::barPosition(int x) const
{
    const int span = width() - 9;
    // A widget too narrow for a bar has every point at its start
    if (span <= 0)
        return 0.0;
    return double(x - 4) / double(span);
}

bool ZGradientCreator::hasSelection() const
{
    return m_selectedStop >= 0 && m_selectedStop < m_stops.size();
}

void ZGradientCreator::classifyPointer(const QPoint &p)
{
    if (barZone().contains(p))
        post<GCS::MoveGradientEvent>();
    else if (hitStop(p))
        post<GCS::MoveCursorEvent>();
    else
        post<GCS::MoveIdleEvent>();
}

bool ZGradientCreator::hitStop(const QPoint &p)
{
    if (m_stops.isEmpty()) {
        m_selectedStop = -1;
        return false;
    }
    const double t = barPosition(p.x());
    QGradientStops byDistance = m_stops;
    std::stable_sort(byDistance.begin(), byDistance.end(), [t](const QGradientStop &a, const QGradientStop &b) {
        return std::abs(a.first - t) < std::abs(b.first - t);
    });
    const QGradientStop nearest = byDistance.first();
    if (markerRect(nearest.first).contains(p)) {
        m_selectedStop = m_stops.indexOf(nearest);
        return true;
    }
    m_selectedStop = -1;
    return false;
}

QColor ZGradientCreator::stopAt(double t)
{
    if (m_stops.isEmpty())
        return QColor(Qt::white);
    std::stable_sort(m_stops.begin(), m_stops.end(),
                     [](const QGradientStop &a, const QGradientStop &b) { return a.first < b.first; });
    int i = 0;
    while (i < m_stops.size() && m_stops.at(i).first <= t)
        ++i;
    if (i == 0)
        return m_stops.first().second;
    if (i == m_stops.size())
        return m_stops.last().second;
    const QGradientStop &a = m_stops.at(i - 1);
    const QGradientStop &b = m_stops.at(i);
    const double f = (t - a.first) / (b.first - a.first);
    auto mix = [f](int x, int y) { return int(x * (1 - f) + y * f); };
    return QColor(mix(a.second.red(), b.second.red()), mix(a.second.green(), b.second.green()),
                  mix(a.second.blue(), b.second.blue()), mix(a.second.alpha(), b.second.alpha()));
}

void ZGradientCreator::addStop(const QPoint &p)
{
    const double t = barPosition(p.x());
    const QColor colour = stopAt(t);
    m_stops.append({t, colour});
    emit changed(m_stops);
    update();
}

void ZGradientCreator::moveStop(const QPoint &p)
{
    if (!hasSelection())
        return;
    m_stops[m_selectedStop].first = qBound(0.0, barPosition(p.x()), 1.0);
    emit changed(m_stops);
    update();
}

void ZGradientCreator::editStopColor()
{
    if (!hasSelection())
        return;
    const int index = m_selectedStop;
    const QGradientStop before = m_stops.at(index);
    QPointer<ZGradientCreator> self(this);
    ZUILIB::ZSubColorDialog dialog(this);
    dialog.setColor(before.second);
    dialog.setOptions(dialog.options() | QColorDialog::ShowAlphaChannel);
    const int result = dialog.exec();
    // The list may have been replaced while the dialog ran
    if (!self || result != QDialog::Accepted || index >= m_stops.size() || m_stops.at(index) != before)
        return;
    m_stops[index].second = dialog.selectedColor();
    emit changed(m_stops);
    update();
}

void ZGradientCreator::removeStop()
{
    if (m_stops.size() <= 1 || !hasSelection())
        return;
    m_stops.removeAt(m_selectedStop);
    m_selectedStop = -1;
    emit changed(m_stops);
    update();
}

void ZGradientCreator::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    post<GCS::MousePressEvent>(event->pos());
}

void ZGradientCreator::mouseReleaseEvent(QMouseEvent *event)
{
    post<GCS::MouseReleaseEvent>(event->pos());
}

void ZGradientCreator::mouseMoveEvent(QMouseEvent *event)
{
    post<GCS::MouseMoveEvent>(event->pos());
}

void ZGradientCreator::mouseDoubleClickEvent(QMouseEvent *event)
{
    post<GCS::MouseClickedEvent>(event->pos());
}

void ZGradientCreator::leaveEvent(QEvent *)
{
    post<GCS::MoveIdleEvent>();
}

void ZGradientCreator::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete)
        post<GCS::DeleteEvent>();
    event->accept();
}

void ZGradientCreator::contextMenuEvent(QContextMenuEvent *event)
{
    post<GCS::MenuEvent>(event->pos());
}

void ZGradientCreator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QGradientStops stops = m_stops;
    QLinearGradient gradient(QPointF(4, 0), QPointF(width() - 5, 0));
    gradient.setStops(stops);
    if (!stops.isEmpty())
        painter.fillRect(barRect(), QBrush(gradient));
    const QImage &arrow = gradientCreatorArrow();
    for (const QGradientStop &stop : stops) {
        const QRect marker = markerRect(stop.first);
        painter.fillRect(marker.adjusted(1, 4, -1, -1), stop.second);
        if (!arrow.isNull())
            painter.drawImage(marker, arrow);
    }
}
