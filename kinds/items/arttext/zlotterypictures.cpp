// The prize draw's pictures: the idle artwork, a person in the decorative frame, and the winner
// lists of the current award and of all awards.
#include <QMutexLocker>
#include <QPainter>

#include "platform/zconfig/zconfiger.h"
#include "kinds/items/arttext/zlotterymediaitem.h"

namespace zlotterypictures {
const QColor TitleColour(QStringLiteral("#F6D18F"));
const QColor CountColour(QStringLiteral("#FFFFFF"));
const QColor WinnerColour(QStringLiteral("#F5E9B5"));
const QColor PersonNameColour(QStringLiteral("#FCF1C2"));
constexpr int TopMargin = 36;
constexpr int NameHeight = 68;
constexpr int RowStep = 134;

// The idle artwork, loaded once with the language of that moment.
const QImage &idleArtwork()
{
    static const QImage artwork = [] {
        const bool english = ZConfiger::instance()->getConfigString(QStringLiteral("Language")) == QLatin1String("en");
        return QImage(QStringLiteral(":/control/Resources/control/icon_img_choujiang")
                      + (english ? QStringLiteral("EN.png") : QStringLiteral(".png")));
    }();
    return artwork;
}

int columnsFor(int width)
{
    return qMax(1, int((width - 20) / (NameHeight * 4.5)));
}

QString shownName(const QString &key)
{
    const int dot = key.indexOf(QLatin1Char('.'));
    return dot < 0 ? key : key.left(dot);
}
} // namespace zlotterypictures

using namespace zlotterypictures;

void ZLotteryMediaItem::paintIdle(QImage &picture) const
{
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWindow(0, 0, 960, 600);
    painter.drawImage(QPoint(104, 0), idleArtwork());
}

void ZLotteryMediaItem::paintPerson(QImage &picture, const QString &key) const
{
    picture.fill(Qt::transparent);
    const QSize photo = photoSize();
    // Without a photo size there is nothing to lay out
    if (photo.width() <= 0 || photo.height() <= 0)
        return;
    const int a = picture.width(), b = picture.height();
    const int pw = photo.width(), ph = photo.height();
    const int c = a - 238, d = b - 248;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (pw < c && ph < d) {
        QRect viewport;
        if (qint64(pw) * d < qint64(ph) * c) {
            const int w = pw * d / ph;
            viewport = QRect((c - w) / 2, 0, w + 238, b);
        } else {
            const int h = ph * c / pw;
            viewport = QRect(0, (d - h) / 2, a, h + 248);
        }
        painter.setViewport(viewport);
        painter.setWindow(0, 0, viewport.width(), viewport.height());
    } else {
        const int w = pw + 238, h = ph + 248;
        if (qint64(b) * w < qint64(a) * h) {
            const int vw = b * w / h;
            painter.setViewport((a - vw) / 2, 0, vw, b);
        } else {
            const int vh = a * h / w;
            painter.setViewport(0, (b - vh) / 2, a, vh);
        }
        painter.setWindow(0, 0, w, h);
    }
    paintPersonFrame(painter, key);
}

void ZLotteryMediaItem::paintPersonFrame(QPainter &painter, const QString &key) const
{
    QMutexLocker lock(&m_lock);
    const LotteryPerson *person = m_data.persons.find(key);
    if (!person)
        return;
    const QRect window = painter.window();
    const QRect r = window.adjusted(0, 0, 0, -36);
    const int w = r.width(), h = r.height();
    painter.setPen(QPen(QColor(252, 234, 186, 255), 4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawLine(0, h - 40, w / 3, h - 40);
    painter.drawLine(60, h - h / 2, 60, h);
    painter.drawLine(w - w / 3, 30, w, 30);
    painter.drawLine(w - 30, 0, w - 30, h / 2);
    painter.drawRect(r.adjusted(90, 60, -64, -78));
    const QRect box = window.adjusted(130, 100, -108, -148);
    const QImage &photo = person->picture;
    if (!photo.isNull() && box.width() > 0 && box.height() > 0) {
        QRect target;
        if (qint64(photo.width()) * box.height() < qint64(photo.height()) * box.width()) {
            const int width = photo.width() * box.height() / qMax(1, photo.height());
            target = QRect(box.left() + (box.width() - width) / 2, box.top(), width, box.height());
        } else {
            const int height = photo.height() * box.width() / qMax(1, photo.width());
            target = QRect(box.left(), box.top() + (box.height() - height) / 2, box.width(), height);
        }
        painter.drawImage(target, photo);
    }
    QFont font;
    font.setPixelSize(48);
    painter.setFont(font);
    painter.setPen(PersonNameColour);
    painter.drawText(window, Qt::AlignHCenter | Qt::AlignBottom, person->displayName);
}

bool ZLotteryMediaItem::beginList(QPainter &painter, QImage &picture)
{
    picture.fill(Qt::transparent);
    if (picture.width() <= 20 || picture.height() <= 40)
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect viewport = painter.viewport();
    if (viewport.width() <= 500)
        painter.setWindow(0, 0, 500, viewport.height() * 500 / qMax(1, viewport.width()));
    return true;
}

int ZLotteryMediaItem::scrollOffset(int height, int content, qint64 ms)
{
    const qint64 span = qint64(height) + content;
    if (span <= 0)
        return 0;
    return int((height + ms / 10) % span) - height;
}

void ZLotteryMediaItem::paintAwardBlock(QPainter &painter, const QString &award, int offset) const
{
    QMutexLocker lock(&m_lock);
    const QRect window = painter.window();
    const int width = window.width(), height = window.height();
    const int y = -offset;
    if (y >= height)
        return;
    painter.save();
    painter.translate(0, y + TopMargin);
    if (y + TopMargin < height) {
        const QStringList keys = m_awardWinners.value(award);
        const int n = keys.size();
        if (80 + y + TopMargin >= 0) {
            painter.setFont(m_titleFont);
            painter.setPen(TitleColour);
            const QRect title = painter.boundingRect(QRect(0, 0, width, 100), Qt::AlignHCenter | Qt::AlignTop, award);
            painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop, award);
            if (n > 0) {
                painter.setFont(m_countFont);
                painter.setPen(CountColour);
                painter.drawText(QRect(title.right() + 30, 0, 200, title.height()), Qt::AlignLeft | Qt::AlignBottom,
                                 tr("%1名").arg(n));
            }
        }
        if (n > 0) {
            painter.translate(0, 80 + NameHeight - 2);
            if (y + 182 < height)
                paintWinnerGrid(painter, qMin(columnsFor(width), n), y + 182, keys);
        }
    }
    painter.restore();
}

void ZLotteryMediaItem::paintWinnerGrid(QPainter &painter, int columns, int top, const QStringList &keys) const
{
    const QRect window = painter.window();
    painter.setFont(m_nameFont);
    painter.setPen(WinnerColour);
    const int columnWidth = (window.width() - 20) / qMax(1, columns);
    const int rows = (keys.size() - 1) / qMax(1, columns) + 1;
    int b = top;
    for (int row = 0; row < rows; ++row) {
        if (b + NameHeight > 0) {
            for (int j = 0; j < columns && row * columns + j < keys.size(); ++j)
                painter.drawText(QRect(10 + j * columnWidth, 0, columnWidth, NameHeight), Qt::AlignHCenter | Qt::AlignTop,
                                 shownName(keys.at(row * columns + j)));
        }
        b += RowStep;
        if (b >= window.height())
            break;
        painter.translate(0, RowStep);
    }
}

void ZLotteryMediaItem::paintAllAwards(QPainter &painter, int offset) const
{
    QMutexLocker lock(&m_lock);
    for (const LotteryAward &award : m_data.awards) {
        const int height = awardBlockHeight(award.name, 2);
        if (height == 0)
            continue;
        paintAwardBlock(painter, award.name, offset);
        offset -= height;
    }
}

int ZLotteryMediaItem::awardBlockHeight(const QString &award, int layer) const
{
    QMutexLocker lock(&m_lock);
    const int n = m_awardWinners.value(award).size();
    if (n == 0)
        return 0;
    const int width = m_layers[qBound(0, layer, 2)].wanted.width();
    const int rows = (n - 1) / columnsFor(width) + 1;
    return 80 + NameHeight + rows * RowStep - 2;
}

int ZLotteryMediaItem::allAwardsHeight() const
{
    QMutexLocker lock(&m_lock);
    int sum = 0;
    for (const LotteryAward &award : m_data.awards)
        sum += awardBlockHeight(award.name, 2);
    return sum;
}
