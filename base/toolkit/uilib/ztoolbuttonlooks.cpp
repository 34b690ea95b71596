#include "base/toolkit/uilib/ztoolbuttonlooks.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

namespace ZUILIB {

namespace {

const QString checkBoxUnchecked = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_notcheck_dis_nor_hot_pre.png");
const QString checkBoxChecked = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_check_dis_nor_hot_pre.png");
const QString radioUnchecked = QStringLiteral(":/public/Resources/public/btn_notradio_dis_nor_hot_pre.png");
const QString radioChecked = QStringLiteral(":/public/Resources/public/btn_selradio_dis_nor_hot_pre.png");

QRectF viewportRect(QPainter &painter)
{
    return QRectF(painter.viewport());
}

} // namespace

QImage sharedImage(const QString &path)
{
    static QMutex lock;
    static QHash<QString, QImage> images;
    QMutexLocker guard(&lock);
    auto it = images.find(path);
    if (it == images.end())
        it = images.insert(path, QImage(path));
    return it.value();
}

QSize stripFrameSize(const QString &path)
{
    const QImage strip = sharedImage(path);
    return strip.isNull() ? QSize() : QSize(strip.width() / 4, strip.height());
}

QIcon stripIcon(const QString &off, const QString &on)
{
    QIcon icon;
    const QIcon::Mode modes[4] = {QIcon::Disabled, QIcon::Normal, QIcon::Active, QIcon::Selected};
    const auto addStrip = [&icon, &modes](const QString &path, QIcon::State state) {
        const QImage strip = sharedImage(path);
        const int frame = strip.width() / 4;
        if (strip.isNull() || frame <= 0)
            return;
        for (int i = 0; i < 4; ++i)
            icon.addPixmap(QPixmap::fromImage(strip.copy(i * frame, 0, frame, strip.height())), modes[i], state);
    };
    addStrip(off, QIcon::Off);
    if (!on.isEmpty())
        addStrip(on, QIcon::On);
    return icon;
}

void setButtonPainter(ZToolButton *button, StatePainter painter)
{
    button->setPainter(std::move(painter));
}

void setButtonPainterFrom(ZToolButton *button, OptionPainter painter)
{
    button->setPainter([button, painter](QPainter &p, int state) {
        ZToolButton::ToolOption option;
        option.state = state;
        option.text = button->text();
        option.button = button;
        painter(p, option);
    });
}

void setButtonPrePainter(ZToolButton *button, StatePainter painter)
{
    button->setPrePainter(std::move(painter));
}

void setButtonImage(ZToolButton *button, const QImage &strip)
{
    button->setPainter([strip](QPainter &p, int state) { drawStateImage(p, state, viewportRect(p), strip, {}); });
}

namespace {
// A picture of the program's resources decoded once for every button that shows it (a grid of
// thousands of tiles has each button thousands of times); a file on disk is read anew.
QImage buttonPicture(const QString &path)
{
    return path.startsWith(QLatin1String(":/")) ? sharedImage(path) : QImage(path);
}
} // namespace

void setButtonImageFile(ZToolButton *button, const QString &path)
{
    setButtonImage(button, buttonPicture(path));
}

void setButtonImageWithLayout(ZToolButton *button, const QImage &strip, ImageDrawer imageDrawer, TextDrawer textDrawer)
{
    button->setPainter([button, strip, imageDrawer, textDrawer](QPainter &p, int state) {
        drawStateImage(p, state, viewportRect(p), strip, imageDrawer);
        drawButtonText(p, state, button->text(), textDrawer);
    });
}

void setCheckedImages(ZToolButton *button, const QImage &unchecked, const QImage &checked)
{
    button->setCheckable(true);
    button->setPainter([unchecked, checked](QPainter &p, int state) {
        drawStateImage(p, state, viewportRect(p), (state & ZToolButton::Checked) ? checked : unchecked, {});
    });
}

void setCheckedImageFiles(ZToolButton *button, const QString &unchecked, const QString &checked)
{
    setCheckedImages(button, buttonPicture(unchecked), buttonPicture(checked));
}

void setCheckedImagesWithLayout(ZToolButton *button, const QImage &unchecked, const QImage &checked,
                                ImageDrawer imageDrawer, TextDrawer textDrawer)
{
    button->setCheckable(true);
    button->setPainter([button, unchecked, checked, imageDrawer, textDrawer](QPainter &p, int state) {
        drawStateImage(p, state, viewportRect(p), (state & ZToolButton::Checked) ? checked : unchecked, imageDrawer);
        drawButtonText(p, state, button->text(), textDrawer);
    });
}

void setIndicatorImages(ZToolButton *button, const QImage &unchecked, const QImage &checked)
{
    button->setCheckable(true);
    button->setPainter([button, unchecked, checked](QPainter &p, int state) {
        const QRect view = p.viewport();
        const QImage &strip = (state & ZToolButton::Checked) ? checked : unchecked;
        const int s = strip.height();
        drawStateImage(p, state, QRectF(0, (view.height() - s + 1) / 2, s, s), strip, {});
        const QRectF textRect(18, 0, view.width() - 18, view.height());
        drawButtonText(p, state, button->text(), [textRect](QPainter &painter, const QString &text) {
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        });
    });
}

void setCheckBoxStyle(ZToolButton *button)
{
    setIndicatorImages(button, sharedImage(checkBoxUnchecked), sharedImage(checkBoxChecked));
}

void setRadioStyle(ZToolButton *button)
{
    setIndicatorImages(button, sharedImage(radioUnchecked), sharedImage(radioChecked));
}

void setButtonIconText(ZToolButton *button, const QImage &strip)
{
    setButtonPainterFrom(button, [strip](QPainter &p, const ZToolButton::ToolOption &option) {
        const QRect view = p.viewport();
        const int w = view.width();
        const int h = view.height();
        const int fw = strip.width() / 4;
        const int s = strip.height();
        p.setPen(QPen(QColor(28, 32, 42), 2, Qt::SolidLine));
        p.setBrush(QColor(29, 29, 29));
        p.drawRect(view);
        p.setPen(Qt::white);
        drawStateImage(p, option.state, QRectF((w - fw) / 2, (h - s) / 2, fw, s), strip, {});
        p.drawText(QRectF(0, s + 2 + (h - s) / 2, w, h), Qt::AlignHCenter | Qt::AlignTop, option.text);
    });
}

void setTextButtonStyle(ZToolButton *button)
{
    button->setPainter([button](QPainter &p, int state) {
        p.fillRect(p.viewport(), QColor(78, 78, 80));
        QColor pen(171, 175, 178);
        if (state & ZToolButton::Disabled)
            pen = QColor(102, 102, 102);
        else if (state & ZToolButton::Pressed)
            pen = QColor(153, 153, 153);
        else if (state & ZToolButton::Hovered)
            pen = QColor(255, 255, 255);
        p.setPen(pen);
        p.drawText(p.viewport(), Qt::AlignCenter, button->text());
    });
}

void setButtonPlainImageFile(ZToolButton *button, const QString &path)
{
    const QImage picture(path);
    button->setPainter([picture](QPainter &p, int) { p.drawImage(viewportRect(p), picture); });
}

QRectF stateFrame(int state, const QImage &strip)
{
    const qreal w = strip.width() * 0.25;
    const qreal h = strip.height();
    int frame = 1;
    if (state & ZToolButton::Disabled)
        frame = 0;
    else if (state & ZToolButton::Pressed)
        frame = 3;
    else if (state & ZToolButton::Hovered)
        frame = 2;
    return QRectF(frame * w, 0, w, h);
}

void drawStateImage(QPainter &painter, int state, const QRectF &target, const QImage &strip, const ImageDrawer &drawer)
{
    const QRectF source = stateFrame(state, strip);
    if (drawer)
        drawer(painter, target, strip, source);
    else
        painter.drawImage(target, strip, source);
}

void drawButtonText(QPainter &painter, int state, const QString &text, const TextDrawer &drawer)
{
    painter.save();
    if (state & ZToolButton::Disabled)
        painter.setPen(Qt::gray);
    if (drawer)
        drawer(painter, text);
    else
        painter.drawText(QRect(painter.viewport()).adjusted(0, 0, 0, -1), Qt::AlignCenter, text);
    painter.restore();
}

void drawButtonBackground(QPainter &painter, int state, const QRectF &rect, bool highlighted)
{
    QColor fill("#4E4E50");
    if (state & ZToolButton::Pressed)
        fill = QColor("#1666c9");
    else if (highlighted)
        fill = QColor("#2687fe");
    else if (state & ZToolButton::Hovered)
        fill = QColor("#5ea6ff");
    painter.save();
    QPainterPath path;
    path.addRoundedRect(rect, 2, 2);
    painter.fillPath(path, fill);
    painter.restore();
}

ImageDrawer threeSliceDrawer(int cap)
{
    return [cap](QPainter &p, const QRectF &targetF, const QImage &strip, const QRectF &sourceF) {
        const int tl = int(targetF.left()), tw = int(targetF.width()), th = int(targetF.height());
        const int sl = int(sourceF.left()), sw = int(sourceF.width()), sh = int(sourceF.height());
        p.drawImage(QRect(tl, 0, cap, th), strip, QRect(sl, 0, cap, sh));
        p.drawImage(QRect(tl + cap, 0, tw - 2 * cap, th), strip, QRect(sl + cap, 0, sw - 2 * cap, sh));
        p.drawImage(QRect(tl + tw - cap, 0, cap, th), strip, QRect(sl + sw - cap, 0, cap, sh));
    };
}

} // namespace ZUILIB
