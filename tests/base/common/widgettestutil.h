#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable gtest output for the Qt value types the widget tests compare.
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << "," << r.y() << " " << r.width() << "x" << r.height() << ")";
}
inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "QPoint(" << p.x() << "," << p.y() << ")";
}
inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << "QSize(" << s.width() << "x" << s.height() << ")";
}
inline void PrintTo(const QColor &c, std::ostream *os)
{
    *os << "QColor(" << c.red() << "," << c.green() << "," << c.blue() << "," << c.alpha() << ")";
}
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QLatin1Char(',')).toStdString() << ']';
}

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace widgettest {
// Sends a mouse event with explicit button state straight to a widget (through its filters).
inline void mouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}
inline void press(QWidget *w, QPoint pos) { mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton); }
inline void drag(QWidget *w, QPoint pos) { mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton); }
inline void hover(QWidget *w, QPoint pos) { mouse(w, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
inline void release(QWidget *w, QPoint pos) { mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton); }
inline void doubleClick(QWidget *w, QPoint pos)
{
    mouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
}
inline void wheel(QWidget *w, QPoint pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}
} // namespace widgettest
