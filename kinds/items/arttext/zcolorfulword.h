#pragma once

#include <QGradientStops>
#include <QImage>
#include <QObject>
#include <QSharedPointer>
#include <QTextLayout>
#include <QVector>
#include <functional>

#include "kinds/items/arttext/zcolorfulwordparam.h"
#include "base/core/zstatemachine.h"
#include "kinds/items/arttext/zswitchanimation.h"
#include "kinds/items/arttext/zwordshadow.h"

namespace ColorfulWord {

// Events of the renderer's machine.
struct ReloadEvent : Event
{
    ZV_EVENT_NAME("ReloadEvent")
};
struct PlayEvent : Event
{
    ZV_EVENT_NAME("PlayEvent")
};
struct SwitchEvent : Event
{
    ZV_EVENT_NAME("SwitchEvent")
};
struct SwitchDoneEvent : Event
{
    ZV_EVENT_NAME("SwitchDoneEvent")
};
struct UpdateEvent : Event
{
    ZV_EVENT_NAME("UpdateEvent")
};

// Turns a styled text into frame pictures: the text's lines one at a time, each switched in by a
// named switch animation and held, or the whole text scrolled from right to left. No timer of its
// own: each update() makes one frame at the time elapsed since the state began. Used by one thread
// at a time (the one that constructed it or the engine's frame thread after it).
class ZV_EXPORT ZColorfulWord : public QObject, public StateMachine
{
    Q_OBJECT

public:
    // Milliseconds of a steady clock; tests give their own.
    using Clock = std::function<qint64()>;

    explicit ZColorfulWord(QObject *parent = nullptr);
    ~ZColorfulWord() override;

    // Every setting, the scroll strip and offset as they are now.
    ZColorfulWordParam param() const;
    // Takes every field (the size held to 1–3840 × 1–2160), a new frame for a new size, then reloads.
    void setParam(const ZColorfulWordParam &param);

    // Each stores the value and reloads, whether or not it changed.
    void setText(const QString &text);
    void setFont(const QFont &font);
    void setAlignment(int flags);
    void setBackgroundColor(const QColor &color);
    void setBrush(const QBrush &brush);
    void setOutlinePen(const QPen &pen);
    void setOutline(bool outline);
    void setUnderline(bool underline);
    void setShadow(const ZWordShadow &shadow);
    // Stored only (the record carries it; painting uses the brush).
    void setTextureImage(const QImage &picture) { m_param.textureImage = picture; }
    QFont font() const { return m_param.font; }
    // A new index is stored and reloads; the stored one does nothing. -1 picks a row at random.
    void setAnimationIndex(int index);
    // A new value is stored and reloads without playing; the stored one does nothing.
    void setScroll(bool scroll);

    // Starts the line sequence (from Stopped).
    void play();
    // Rebuilds the machine with the settings and plays.
    void reload();
    // One frame: true exactly when a switch frame was drawn; false holding, stopped or scrolling.
    bool update();
    // The frame picture (premultiplied ARGB of the size), valid until the next update or setter.
    const QImage &image() const { return m_frame; }
    int lineCount() const { return m_layout.lineCount(); }
    QTextLine currentLine() const { return m_layout.lineAt(m_currentLine); }
    int currentLineIndex() const { return m_currentLine; }
    int previousLineIndex() const { return m_previousLine; }
    // The switch animation in use.
    QSharedPointer<ZSwitchAnimation> switchAnimation() const { return m_switch; }
    // The clock states measure their time by (a steady clock unless set).
    void setClock(Clock clock);

    // Whole degrees 0–359 of a gradient from start to its final stop (0 right, 90 down).
    static int gradientAngle(const QPointF &start, const QPointF &finalStop);
    // A linear gradient with the stops spanning the rectangle along the angle.
    static QLinearGradient makeLinearGradient(const QRect &rect, const QGradientStops &stops, int angle);

    // Line painting (public for the settings panel's preview and the tests).
    using WordHook = std::function<void(QPainter *, int, int, double, ZWordOption &)>;
    using LineHook = std::function<void(QPainter *, double, QRectF &)>;
    // Paints line i onto a painter whose viewport is frame sized.
    void drawLine(QPainter *painter, int line, double t, const WordHook &wordHook, const LineHook &lineHook);
    // The cached still picture of line i.
    const QImage &staticLineImage(int line);
    // Line i for a side of the running switch at t ms; -1 gives a transparent 100 × 100 picture.
    const QImage &lineImage(int line, SwitchSide side, double t);

signals:
    void lineChanged(QTextLine line);

private:
    void buildFactories();
    qint64 now() const;
    void clampSize();
    void ensureFrame();

    void layoutText();
    void chooseAnimation();
    void switchStep(qint64 started, const QSharedPointer<Event> &event);
    void holdStep(qint64 started);
    void renderSwitchFrame(double t);
    void paintStill(bool withBackground);
    void paintWithShadow(QPainter &painter, const QImage &picture);
    void buildScrollStrip();
    void scrollStep();
    // The strip picture of the text (line feeds removed) for scrolling.
    QImage paintStrip(const QString &text);

    ZColorfulWordParam m_param;
    QImage m_frame;
    QTextLayout m_layout;
    int m_previousLine = -1;
    int m_currentLine = 0;
    QVector<QImage> m_lineCache;
    QImage m_scratch[2];
    QImage m_missingLine;
    QSharedPointer<ZSwitchAnimation> m_switch;
    Clock m_clock;

    StateFactory m_root;
    StateFactory m_lineMode;
    StateFactory m_marquee;
    StateFactory m_stopped;
    StateFactory m_playing;
    StateFactory m_switching;
    StateFactory m_holding;
};

} // namespace ColorfulWord

Q_DECLARE_METATYPE(QTextLine)
