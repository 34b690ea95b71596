#include "base/toolkit/dialogs/ztipdlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QVariant>

namespace {

const char *const iconProperty = "__icon__";

const QMap<int, QString> &iconPictures()
{
    static const QMap<int, QString> pictures{
        {ZTipDlg::NoIcon, QString()},
        {ZTipDlg::Question, QStringLiteral(":/dialog/Resources/dialog/icon_xunwen.png")},
        {ZTipDlg::Information, QStringLiteral(":/dialog/Resources/dialog/icon_info.png")},
        {ZTipDlg::Warning, QStringLiteral(":/dialog/Resources/dialog/icon_jinggao.png")},
        {ZTipDlg::Critical, QStringLiteral(":/dialog/Resources/dialog/icon_cuowu.png")},
    };
    return pictures;
}

} // namespace

ZTipDlg::ZTipDlg(QWidget *parent)
    : ZFrameDialog(parent)
{
    QFont boxFont = font();
    boxFont.setFamily(tr("微软雅黑"));
    boxFont.setPixelSize(12);
    setFont(boxFont);
    auto *body = new QWidget;
    auto *layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    iconLabel = new QLabel(body);
    iconLabel->setFixedSize(36, 36);
    textLabel = new QLabel(body);
    textLabel->setWordWrap(true);
    textLabel->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(iconLabel);
    layout->addWidget(textLabel);
    setCentralWidget(body, false);
    setResizeFlags(ResizeFlags());
}

ZTipDlg::ZTipDlg(Icon icon, const QString &title, const QString &text, StandardButtons buttons, QWidget *parent)
    : ZTipDlg(parent)
{
    setIcon(icon);
    setWindowTitle(title);
    setText(text);
    addButtons(buttons);
}

ZTipDlg::~ZTipDlg() = default;

ZFrameDialog::StandardButton ZTipDlg::run(Icon icon, QWidget *parent, const QString &title, const QString &text,
                                          StandardButtons buttons, StandardButton defaultButton)
{
    ZTipDlg box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return StandardButton(box.exec(nullptr, false));
}

ZFrameDialog::StandardButton ZTipDlg::information(QWidget *parent, const QString &title, const QString &text,
                                                  StandardButtons buttons, StandardButton defaultButton)
{
    return run(Information, parent, title, text, buttons, defaultButton);
}

ZFrameDialog::StandardButton ZTipDlg::question(QWidget *parent, const QString &title, const QString &text,
                                               StandardButtons buttons, StandardButton defaultButton)
{
    return run(Question, parent, title, text, buttons, defaultButton);
}

ZFrameDialog::StandardButton ZTipDlg::warning(QWidget *parent, const QString &title, const QString &text,
                                              StandardButtons buttons, StandardButton defaultButton)
{
    return run(Warning, parent, title, text, buttons, defaultButton);
}

ZFrameDialog::StandardButton ZTipDlg::critical(QWidget *parent, const QString &title, const QString &text,
                                               StandardButtons buttons, StandardButton defaultButton)
{
    return run(Critical, parent, title, text, buttons, defaultButton);
}

void ZTipDlg::setIcon(Icon icon)
{
    iconLabel->setProperty(iconProperty, int(icon));
    const QString path = iconPictures().value(int(icon));
    iconLabel->setPixmap(path.isEmpty() ? QPixmap() : QPixmap(path));
}

void ZTipDlg::setIconPixmap(const QPixmap &pixmap)
{
    iconLabel->setPixmap(pixmap);
    iconLabel->setProperty(iconProperty, 0);
}

ZTipDlg::Icon ZTipDlg::icon() const
{
    return Icon(iconLabel->property(iconProperty).toInt());
}

QPixmap ZTipDlg::iconPixmap() const
{
    return iconLabel->pixmap(Qt::ReturnByValue);
}

void ZTipDlg::setText(const QString &text)
{
    textLabel->setText(text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QFontMetrics metrics(font());
    int w = 150;
    for (const QString &line : lines)
        w = qMax(w, metrics.horizontalAdvance(line));
    const int h = qMax(lines.size() * (metrics.height() + 8), 38);
    resize(w + 92, h + 97);
}

QString ZTipDlg::text() const
{
    return textLabel->text();
}

void ZTipDlg::setTextFormat(Qt::TextFormat format)
{
    textLabel->setTextFormat(format);
}

Qt::TextFormat ZTipDlg::textFormat() const
{
    return textLabel->textFormat();
}
