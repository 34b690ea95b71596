#include "kinds/items/arttext/zcolorfulword.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <cstdlib>

#include "kinds/items/arttext/zswitchanimations.h"

namespace ColorfulWord {

namespace zcolorfulword {
constexpr int LargestWidth = 3840;
constexpr int LargestHeight = 2160;

qint64 steadyMs()
{
    static QElapsedTimer started;
    static const bool begun = (started.start(), true);
    Q_UNUSED(begun)
    return started.elapsed();
}

// The start time a timed state keeps as its data.
qint64 startOf(const QSharedPointer<State> &state)
{
    const qint64 *started = std::any_cast<qint64>(&state->data);
    return started ? *started : 0;
}
} // namespace zcolorfulword

ZColorfulWord::ZColorfulWord(QObject *parent) : QObject(parent)
{
    static const bool once = [] {
        qRegisterMetaType<QTextLine>("QTextLine");
        // The art text's default face is no face of this system: the CJK serif stands in
        QFont::insertSubstitution(QCoreApplication::translate("ColorfulWord", "方正舒体"),
                                  QStringLiteral("Noto Serif CJK SC"));
        return true;
    }();
    Q_UNUSED(once)
    m_frame = QImage(m_param.size, QImage::Format_ARGB32_Premultiplied);
    m_frame.fill(Qt::transparent);
    buildFactories();
    init(m_root);
    reload();
}

ZColorfulWord::~ZColorfulWord() = default;

void ZColorfulWord::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

qint64 ZColorfulWord::now() const
{
    return m_clock ? m_clock() : zcolorfulword::steadyMs();
}

void ZColorfulWord::buildFactories()
{
    m_root = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addTransition(ReloadEvent::Name, m_root);
        state->addSubMachine(m_param.scroll ? m_marquee : m_lineMode);
        return state;
    };
    m_lineMode = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { layoutText(); };
        state->addSubMachine(m_stopped);
        return state;
    };
    m_marquee = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { buildScrollStrip(); };
        state->addTransition(UpdateEvent::Name, stayInState, [this](QSharedPointer<State>, QSharedPointer<Event>) {
            scrollStep();
        });
        return state;
    };
    m_stopped = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { paintStill(false); };
        state->addTransition(PlayEvent::Name, m_playing);
        return state;
    };
    m_playing = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->addSubMachine(m_switching);
        return state;
    };
    m_switching = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->data = now();
        state->addTransition(UpdateEvent::Name, stayInState,
                             [this](QSharedPointer<State> from, QSharedPointer<Event> event) {
                                 switchStep(zcolorfulword::startOf(from), event);
                             });
        state->addTransition(SwitchDoneEvent::Name, m_holding);
        return state;
    };
    m_holding = [this](QSharedPointer<State>, QSharedPointer<Event>) {
        auto state = QSharedPointer<State>::create();
        state->onEntry = [this] { paintStill(true); };
        state->data = now();
        state->addTransition(UpdateEvent::Name, stayInState,
                             [this](QSharedPointer<State> from, QSharedPointer<Event>) {
                                 holdStep(zcolorfulword::startOf(from));
                             });
        state->addTransition(SwitchEvent::Name, m_switching);
        return state;
    };
}

ZColorfulWordParam ZColorfulWord::param() const
{
    return m_param;
}

void ZColorfulWord::clampSize()
{
    m_param.size = QSize(qBound(1, m_param.size.width(), zcolorfulword::LargestWidth),
                         qBound(1, m_param.size.height(), zcolorfulword::LargestHeight));
}

void ZColorfulWord::ensureFrame()
{
    if (m_frame.size() == m_param.size)
        return;
    m_frame = QImage(m_param.size, QImage::Format_ARGB32_Premultiplied);
    m_frame.fill(Qt::transparent);
}

void ZColorfulWord::setParam(const ZColorfulWordParam &param)
{
    m_param = param;
    clampSize();
    ensureFrame();
    reload();
}

void ZColorfulWord::setText(const QString &text)
{
    m_param.text = text;
    reload();
}

void ZColorfulWord::setFont(const QFont &font)
{
    m_param.font = font;
    reload();
}

void ZColorfulWord::setAlignment(int flags)
{
    m_param.alignment = flags;
    reload();
}

void ZColorfulWord::setBackgroundColor(const QColor &color)
{
    m_param.backgroundColor = color;
    reload();
}

void ZColorfulWord::setBrush(const QBrush &brush)
{
    m_param.brush = brush;
    reload();
}

void ZColorfulWord::setOutlinePen(const QPen &pen)
{
    m_param.outlinePen = pen;
    reload();
}

void ZColorfulWord::setOutline(bool outline)
{
    m_param.outline = outline;
    reload();
}

void ZColorfulWord::setUnderline(bool underline)
{
    m_param.underline = underline;
    reload();
}

void ZColorfulWord::setShadow(const ZWordShadow &shadow)
{
    m_param.shadow = shadow.enabled;
    m_param.shadowOffsetX = shadow.offsetX;
    m_param.shadowOffsetY = shadow.offsetY;
    m_param.shadowRadius = shadow.radius;
    m_param.shadowColor = shadow.color;
    reload();
}

void ZColorfulWord::setAnimationIndex(int index)
{
    if (index == m_param.animationIndex)
        return;
    m_param.animationIndex = index;
    reload();
}

void ZColorfulWord::setScroll(bool scroll)
{
    if (scroll == m_param.scroll)
        return;
    m_param.scroll = scroll;
    postEvent(QSharedPointer<ReloadEvent>::create());
}

void ZColorfulWord::play()
{
    postEvent(QSharedPointer<PlayEvent>::create());
}

void ZColorfulWord::reload()
{
    postEvent(QSharedPointer<ReloadEvent>::create());
    postEvent(QSharedPointer<PlayEvent>::create());
}

bool ZColorfulWord::update()
{
    bool rendered = false;
    auto event = QSharedPointer<UpdateEvent>::create();
    event->callback = [&rendered] { rendered = true; };
    postEvent(event);
    // Handled before the post returns unless a dispatch further up runs it later
    event->callback = nullptr;
    return rendered;
}

void ZColorfulWord::layoutText()
{
    m_previousLine = -1;
    m_currentLine = 0;
    QString text = m_param.text;
    for (QChar &each : text) {
        if (each == QChar(13))
            each = QChar(32);
        else if (each == QChar(10))
            each = QChar(0x2028);
    }
    m_layout.setText(text);
    m_layout.setFont(m_param.font);
    QTextOption option = m_layout.textOption();
    option.setAlignment(Qt::Alignment(m_param.alignment));
    m_layout.setTextOption(option);
    m_layout.clearLayout();
    m_layout.beginLayout();
    for (;;) {
        QTextLine line = m_layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(m_frame.width());
        line.setPosition(QPointF(0, 0));
    }
    m_layout.endLayout();
    m_lineCache = QVector<QImage>(m_layout.lineCount());
    chooseAnimation();
    emit lineChanged(m_layout.lineAt(m_currentLine));
}

void ZColorfulWord::chooseAnimation()
{
    registerSwitchAnimations();
    const QList<ZSwitchAnimationEntry> &list = switchAnimations();
    int row = m_param.animationIndex;
    if (row == -1)
        row = std::rand() % list.size();
    if (row < 0 || row >= list.size())
        row = 0;
    m_switch = list.at(row).factory();
    m_switch->setDuration(m_param.switchDuration);
    m_switch->prepare(m_frame);
}

void ZColorfulWord::switchStep(qint64 started, const QSharedPointer<Event> &event)
{
    const qint64 t = now() - started;
    renderSwitchFrame(double(t));
    if (t >= m_switch->duration()) {
        postEvent(QSharedPointer<SwitchDoneEvent>::create());
        if (m_param.animationIndex == -1)
            chooseAnimation();
    }
    if (event && event->callback)
        event->callback();
}

void ZColorfulWord::holdStep(qint64 started)
{
    if (now() - started < m_param.holdDuration)
        return;
    const int count = qMax(1, m_layout.lineCount());
    m_previousLine = m_currentLine;
    m_currentLine = (m_currentLine + 1) % count;
    postEvent(QSharedPointer<SwitchEvent>::create());
    emit lineChanged(m_layout.lineAt(m_currentLine));
}

void ZColorfulWord::renderSwitchFrame(double t)
{
    QImage out = lineImage(m_previousLine, OutSide, t);
    if (m_switch->level(OutSide) & FillLevel)
        m_switch->drawFill(out, t, OutSide);
    QImage in = lineImage(m_currentLine, InSide, t);
    if (m_switch->level(InSide) & FillLevel)
        m_switch->drawFill(in, t, InSide);
    QImage composed(m_frame.size(), QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    {
        QPainter painter(&composed);
        m_switch->drawCompose(&painter, t, out, OutSide);
        m_switch->drawCompose(&painter, t, in, InSide);
    }
    m_frame.fill(m_param.backgroundColor);
    QPainter painter(&m_frame);
    paintWithShadow(painter, composed);
}

void ZColorfulWord::paintWithShadow(QPainter &painter, const QImage &picture)
{
    if (m_param.shadow)
        drawShadow(&painter, picture, QPoint(int(m_param.shadowOffsetX), int(m_param.shadowOffsetY)),
                   m_param.shadowRadius, m_param.shadowColor);
    else
        painter.drawImage(0, 0, picture);
}

void ZColorfulWord::paintStill(bool withBackground)
{
    const QImage &still = staticLineImage(m_currentLine);
    if (withBackground) {
        m_frame.fill(m_param.backgroundColor);
        QPainter painter(&m_frame);
        paintWithShadow(painter, still);
        return;
    }
    if (m_param.shadow) {
        m_frame.fill(Qt::transparent);
        QPainter painter(&m_frame);
        paintWithShadow(painter, still);
        return;
    }
    m_frame = still;
}

void ZColorfulWord::buildScrollStrip()
{
    m_param.scrollOffset = 0;
    QString text = m_param.text;
    text.remove(QChar(10));
    const QImage strip = paintStrip(text);
    if (strip.isNull()) {
        m_param.scrollImage = QImage();
        return;
    }
    QImage scrolled(strip.size(), QImage::Format_ARGB32_Premultiplied);
    scrolled.fill(m_param.backgroundColor);
    {
        QPainter painter(&scrolled);
        paintWithShadow(painter, strip);
    }
    m_param.scrollImage = scrolled;
}

void ZColorfulWord::scrollStep()
{
    const int width = m_param.scrollImage.width();
    m_frame.fill(Qt::transparent);
    // An empty strip keeps the offset and leaves the frame clear
    if (width <= 0)
        return;
    m_param.scrollOffset = (m_param.scrollOffset + m_param.scrollStep) % width;
    QBrush tiles(m_param.scrollImage);
    tiles.setTransform(QTransform::fromTranslate(-m_param.scrollOffset, 0));
    QPainter painter(&m_frame);
    painter.fillRect(m_frame.rect(), tiles);
}

} // namespace ColorfulWord
