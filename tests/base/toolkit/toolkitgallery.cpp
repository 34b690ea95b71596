// Renders a gallery of the toolkit's dialogs and widgets into a PNG: toolkit_gallery OUTPUT.png
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>

#include "base/toolkit/uilib/zbuttoncolor.h"
#include "base/toolkit/uilib/zcardwidget.h"
#include "base/toolkit/widgets/zclickedlabel.h"
#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "base/toolkit/dialogs/zdialogcontentbase.h"
#include "base/toolkit/uilib/zdoubleslider.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zloadingdlg.h"
#include "base/toolkit/widgets/zplayprogressbar.h"
#include "base/toolkit/uilib/zprogresswidget.h"
#include "base/toolkit/widgets/ztextticker.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "zvtestenv.h"

namespace {

QGroupBox *box(const QString &title, QWidget *content)
{
    auto *group = new QGroupBox(title);
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(content);
    return group;
}

QLabel *picture(const QPixmap &pixmap)
{
    auto *label = new QLabel;
    label->setPixmap(pixmap);
    return label;
}

qint64 galleryPosition(void *)
{
    return 41000;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    zvtest::preparePrivateEnvironment();
    QApplication app(argc, argv);

    QWidget window;
    window.setStyleSheet(QStringLiteral("QWidget{background:#2b2d31; color:#e0e0e0;} QGroupBox{font-weight:bold;}"));
    auto *grid = new QGridLayout(&window);

    // A content dialog and a question box, drawn as their frames
    auto *content = new ZDialogContentBase;
    content->resize(300, 90);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->addWidget(new QLabel(QString::fromUtf8("节目名称与时长")));
    ZFrameDialog frame(QString::fromUtf8("节目属性"), content, ZFrameDialog::Ok | ZFrameDialog::Cancel | ZFrameDialog::Apply);
    frame.setNeverNotifyVisible();
    frame.setMaxEnable();
    frame.show();
    grid->addWidget(box(QStringLiteral("ZFrameDialog"), picture(frame.grab())), 0, 0);
    ZTipDlg tip(ZTipDlg::Question, QString::fromUtf8("提示"), QString::fromUtf8("是否保存当前工程?"),
                ZFrameDialog::Yes | ZFrameDialog::No);
    tip.setDefaultButton(ZFrameDialog::Yes);
    tip.show();
    grid->addWidget(box(QStringLiteral("ZTipDlg::question"), picture(tip.grab())), 0, 1);

    // Tool buttons in their looks
    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    auto *close = new ZUILIB::ZToolButton;
    close->setFixedSize(24, 24);
    ZUILIB::setButtonImage(close, ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_close_dis_nor_hot_pre.png")));
    auto *check = new ZUILIB::ZToolButton;
    check->setText(QString::fromUtf8("不再提醒"));
    check->setFixedSize(100, 24);
    ZUILIB::setCheckBoxStyle(check);
    check->setChecked(true);
    auto *radio = new ZUILIB::ZToolButton;
    radio->setText(QString::fromUtf8("单选"));
    radio->setFixedSize(70, 24);
    ZUILIB::setRadioStyle(radio);
    auto *text = new ZUILIB::ZToolButton;
    text->setText(QString::fromUtf8("文字按钮"));
    text->setFixedSize(80, 26);
    ZUILIB::setTextButtonStyle(text);
    auto *iconText = new ZUILIB::ZToolButton;
    iconText->setText(QString::fromUtf8("播放"));
    iconText->setFixedSize(60, 60);
    ZUILIB::setButtonIconText(iconText,
                              ZUILIB::sharedImage(QStringLiteral(":/ProgressWidgetItem/Resources/PlayProgressItem/btn_bofang_dis_nor_hot_press.png")));
    auto *colour = new ZUILIB::ZToolButton;
    colour->setFixedSize(30, 28);
    ZUILIB::setColorButton(colour, QColor("#e5533d"));
    auto *select = new ZUILIB::ZColorSelectBtn;
    select->setFixedSize(26, 24);
    select->setImage(QStringLiteral(":/subtitledialog/Resources/subtitledialog/icon_bgcolor.png"), 4);
    select->setColor(QColor("#37d39d"));
    for (QWidget *w : std::initializer_list<QWidget *>{close, check, radio, text, iconText, colour, select})
        row->addWidget(w);
    grid->addWidget(box(QStringLiteral("ZToolButton looks, colour buttons"), buttons), 1, 0);

    // Slider, card, ticker
    auto *misc = new QWidget;
    auto *miscLayout = new QHBoxLayout(misc);
    auto *sliders = new QWidget;
    auto *sliderLayout = new QVBoxLayout(sliders);
    auto *range = new ZUILIB::ZDoubleSlider;
    range->setRange(0, 100);
    range->setMinValue(20);
    range->setMaxValue(70);
    range->setLabel(QStringLiteral("20 - 70"));
    range->setMinimumWidth(220);
    auto *ticker = new ZTextTicker;
    ticker->setFixedSize(220, 20);
    ticker->setElidedText(QString::fromUtf8("一段很长的节目名称，在标签里放不下，只能省略显示"));
    auto *label = new ZClickedLabel;
    label->setText(QString::fromUtf8("显示器 1"));
    label->setSelected(true);
    sliderLayout->addWidget(range);
    sliderLayout->addWidget(ticker);
    sliderLayout->addWidget(label);
    auto *card = new ZUILIB::ZCardWidget;
    card->setFixedSize(60, 180);
    card->setPortKind(0, 1);
    card->setPortKind(1, 3);
    card->setPortSelected(1, true);
    miscLayout->addWidget(sliders);
    miscLayout->addWidget(card);
    grid->addWidget(box(QStringLiteral("ZDoubleSlider, ZTextTicker, ZClickedLabel, ZCardWidget"), misc), 1, 1);

    // Progress rows and the play progress bar
    auto *rows = new QWidget;
    auto *rowsLayout = new QVBoxLayout(rows);
    QPixmap thumb(48, 28);
    thumb.fill(QColor("#4a6fa5"));
    const QList<std::tuple<qint64, qint64, int>> samples{{60000, 12000, 0}, {60000, 44000, 0}, {60000, 50000, 3}};
    for (const auto &sample : samples) {
        ZUILIB::ProgressInfo info;
        info.name = QString::fromUtf8("片头视频.mp4");
        info.duration = quint64(std::get<0>(sample));
        info.totalTime = info.duration * 3;
        info.repeatCount = std::get<2>(sample);
        info.position = std::get<1>(sample) * (std::get<2>(sample) ? 3 : 1);
        info.icon = &thumb;
        info.framed = std::get<2>(sample) == 3;
        auto *progress = new ZUILIB::ZProgressWidget(info);
        progress->setFixedSize(560, 40);
        rowsLayout->addWidget(progress);
    }
    auto *bar = new ZPlayProgressBar;
    bar->setPositionGetter(&galleryPosition, nullptr);
    bar->setPlayDuration(90000);
    bar->onProgressTimerSlot();
    rowsLayout->addWidget(bar);
    grid->addWidget(box(QStringLiteral("ZProgressWidget, ZPlayProgressBar"), rows), 2, 0);

    // The busy overlay over a panel
    QWidget panel;
    panel.resize(420, 220);
    panel.setStyleSheet(QStringLiteral("background:#3a5f7d;"));
    ZLoadingDlg overlay(nullptr);
    overlay.resize(420, 220);
    QPixmap busy(420, 220);
    {
        QPainter p(&busy);
        p.drawPixmap(0, 0, panel.grab());
    }
    overlay.render(&busy, QPoint(), QRegion(), QWidget::DrawChildren);
    grid->addWidget(box(QStringLiteral("ZLoadingDlg"), picture(busy)), 2, 1);

    window.show();
    QApplication::processEvents();
    const QPixmap shot = window.grab();
    if (shot.isNull() || !shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "could not save %s\n", argv[1]);
        return 1;
    }
    std::printf("%s %dx%d\n", argv[1], shot.width(), shot.height());
    return 0;
}
