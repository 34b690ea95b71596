#include "surfaces/mediapanels/zexcelclipper.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "base/toolkit/uilib/zbuttoncolor.h"
#include "kinds/bridge/excel/zexcelmediaitem.h"
#include "kinds/bridge/excel/zexcelpagemaker.h"
#include "base/common/widgets/zimageviewer.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zexcelclipper {
constexpr int ScrollTickMs = 16;

ZUILIB::ZToolButton *toolButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    return button;
}

// A section heading followed by its one-pixel grey line.
QWidget *heading(QWidget *parent, const char *name, const QString &text)
{
    auto *block = new QWidget(parent);
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *label = new QLabel(text, block);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("font-weight:bold;"));
    column->addWidget(label);
    auto *line = new QWidget(block);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background-color:rgb(153,153,153);"));
    column->addWidget(line);
    return block;
}
} // namespace zexcelclipper

QSpinBox *ZExcelClipper::spinBox(const char *name, int minimum, int maximum)
{
    auto *box = new QSpinBox(this);
    box->setObjectName(QLatin1String(name));
    box->setRange(minimum, maximum);
    box->setMinimumWidth(64);
    return box;
}

ZExcelClipper::ZExcelClipper(const ExcelPageCache &sheet, const ExcelPageSetting &settings, ZExcelMediaItem *item,
                             QWidget *parent)
    : QWidget(parent), m_sheet(sheet), m_item(item)
{
    using namespace zexcelclipper;
    resize(1007, 587);
    auto *column = new QWidget(this);
    column->setObjectName(QStringLiteral("aaa_2"));
    column->setFixedWidth(320);
    auto *form = new QVBoxLayout(column);

    form->addWidget(heading(column, "label_25", tr("基础设置")));
    auto *size = new QHBoxLayout;
    size->addWidget(new QLabel(tr("页面尺寸："), column));
    size->addWidget(new QLabel(tr("宽："), column));
    m_width = spinBox("width", ExcelPageContentMin, ExcelPageContentMax);
    size->addWidget(m_width);
    size->addWidget(new QLabel(tr("高："), column));
    m_height = spinBox("height", ExcelPageContentMin, ExcelPageContentMax);
    size->addWidget(m_height);
    m_pickWidth = toolButton(column, "pickWidth", QString());
    m_pickWidth->setToolTip(tr("获取其画布上的大小"));
    m_pickWidth->setFixedSize(18, 18);
    ZUILIB::setButtonImageFile(m_pickWidth, QStringLiteral(":/dialog/Resources/dialog/btn_yijianhuoqu_dis_nor_hot_pre.png"));
    size->addWidget(m_pickWidth);
    form->addLayout(size);
    m_invert = toolButton(column, "invert", tr("反色"));
    m_invert->setCheckable(true);
    ZUILIB::setCheckBoxStyle(m_invert);
    form->addWidget(m_invert);

    form->addWidget(heading(column, "label_24", tr("播放设置")));
    auto *modes = new QHBoxLayout;
    m_turn = toolButton(column, "turn", tr("翻页"));
    m_scroll = toolButton(column, "scroll", tr("滚动"));
    for (ZUILIB::ZToolButton *mode : {m_turn, m_scroll}) {
        mode->setCheckable(true);
        ZUILIB::setRadioStyle(mode);
        modes->addWidget(mode);
    }
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_turn);
    group->addButton(m_scroll);
    m_turn->setChecked(true);
    form->addLayout(modes);
    m_turnPage = new QWidget(column);
    m_turnPage->setObjectName(QStringLiteral("turnPage"));
    auto *turnRow = new QHBoxLayout(m_turnPage);
    m_checkPlay = toolButton(m_turnPage, "checkPlay", tr("自动翻页,间隔"));
    m_checkPlay->setCheckable(true);
    ZUILIB::setCheckBoxStyle(m_checkPlay);
    turnRow->addWidget(m_checkPlay);
    m_space = spinBox("space", 1, 10000);
    turnRow->addWidget(m_space);
    turnRow->addWidget(new QLabel(tr("秒"), m_turnPage));
    form->addWidget(m_turnPage);
    m_scrollPage = new QWidget(column);
    m_scrollPage->setObjectName(QStringLiteral("scrollPage"));
    auto *scrollRow = new QGridLayout(m_scrollPage);
    scrollRow->addWidget(new QLabel(tr("速度"), m_scrollPage), 0, 0);
    m_speed = spinBox("speed", 1, 1000);
    scrollRow->addWidget(m_speed, 0, 1);
    scrollRow->addWidget(new QLabel(tr("点/帧"), m_scrollPage), 0, 2);
    scrollRow->addWidget(new QLabel(tr("首尾衔接"), m_scrollPage), 1, 0);
    m_endLength = spinBox("endLength", 0, 1000);
    scrollRow->addWidget(m_endLength, 1, 1);
    scrollRow->addWidget(new QLabel(tr("像素"), m_scrollPage), 1, 2);
    form->addWidget(m_scrollPage);

    form->addWidget(heading(column, "label_12", tr("页边距")));
    auto *margins = new QGridLayout;
    m_top = spinBox("top", ExcelPageMarginMin, ExcelPageMarginMax);
    m_bottom = spinBox("bottom", ExcelPageMarginMin, ExcelPageMarginMax);
    m_left = spinBox("left", ExcelPageMarginMin, ExcelPageMarginMax);
    m_right = spinBox("right", ExcelPageMarginMin, ExcelPageMarginMax);
    margins->addWidget(new QLabel(tr("上："), column), 0, 0);
    margins->addWidget(m_top, 0, 1);
    margins->addWidget(new QLabel(tr("下："), column), 0, 2);
    margins->addWidget(m_bottom, 0, 3);
    margins->addWidget(new QLabel(tr("左："), column), 1, 0);
    margins->addWidget(m_left, 1, 1);
    margins->addWidget(new QLabel(tr("右："), column), 1, 2);
    margins->addWidget(m_right, 1, 3);
    form->addLayout(margins);
    auto *colour = new QHBoxLayout;
    colour->addWidget(new QLabel(tr("颜色:"), column));
    m_backColor = toolButton(column, "backColor", QString());
    m_backColor->setMaximumSize(26, 22);
    ZUILIB::setColorButton(m_backColor, Qt::white);
    colour->addWidget(m_backColor);
    colour->addStretch();
    form->addLayout(colour);
    form->addStretch();
    auto *pages = new QHBoxLayout;
    pages->addStretch();
    m_currPage = spinBox("currPage", 1, 1);
    pages->addWidget(m_currPage);
    m_totalPage = new QLabel(tr("/0页"), column);
    m_totalPage->setObjectName(QStringLiteral("totalPage"));
    pages->addWidget(m_totalPage);
    form->addLayout(pages);

    m_preview = new ZImageViewer(this);
    m_preview->setObjectName(QStringLiteral("widget"));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(column);
    layout->addWidget(m_preview, 1);

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setInterval(ScrollTickMs);
    connect(m_scrollTimer, &QTimer::timeout, this, [this] { scrollTick(); });

    m_left->setValue(settings.m1);
    m_right->setValue(settings.m3);
    m_top->setValue(settings.m2);
    m_bottom->setValue(settings.m4);
    m_width->setValue(settings.pageSize.width());
    m_height->setValue(settings.pageSize.height());
    (settings.turnPages ? m_turn : m_scroll)->setChecked(true);
    m_speed->setValue(settings.scrollStep());
    m_endLength->setValue(settings.endGap());
    ZUILIB::setButtonColor(m_backColor, settings.colour);
    if (m_item) {
        m_checkPlay->setChecked(m_item->autoPlay());
        m_space->setValue(m_item->timeInterval() / 1000);
        m_invert->setChecked(m_item->inverted());
    }
    m_turnPage->setVisible(settings.turnPages);
    m_scrollPage->setVisible(!settings.turnPages);
    resplitImage();
    if (!settings.turnPages)
        m_scrollTimer->start();

    connect(m_turn, &QAbstractButton::toggled, this, &ZExcelClipper::slot_turn_toggled);
    connect(m_currPage, qOverload<int>(&QSpinBox::valueChanged), this, &ZExcelClipper::slot_currPage_valueChanged);
    for (QSpinBox *box : {m_endLength, m_width, m_height, m_top, m_bottom, m_left, m_right})
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this, [this] { resplitImage(); });
    connect(m_backColor, &ZUILIB::ZToolButton::colorChanged, this, [this] { resplitImage(); });
    connect(m_invert, &QAbstractButton::toggled, this, [this] { resplitImage(); });
    connect(m_pickWidth, &QAbstractButton::clicked, this, &ZExcelClipper::on_pickWidth_clicked);
}

ExcelPageSetting ZExcelClipper::pageSettings() const
{
    ExcelPageSetting settings;
    settings.m1 = m_left->value();
    settings.m2 = m_top->value();
    settings.m3 = m_right->value();
    settings.m4 = m_bottom->value();
    settings.pageSize = QSize(m_width->value(), m_height->value());
    settings.turnPages = m_turn->isChecked();
    settings.turnInterval = m_speed->value();
    settings.scrollSpeed = m_endLength->value();
    settings.colour = ZUILIB::buttonColor(m_backColor);
    return settings;
}

bool ZExcelClipper::isInverted() const
{
    return m_invert->isChecked();
}

int ZExcelClipper::interval() const
{
    return m_space->value() * 1000;
}

bool ZExcelClipper::isAutoPlay() const
{
    return m_checkPlay->isChecked();
}

int ZExcelClipper::previewPageCount() const
{
    return m_currPage->maximum();
}

void ZExcelClipper::show(const QImage &picture)
{
    m_shown = picture;
    m_preview->setImage(picture);
}

void ZExcelClipper::resplitImage()
{
    const st_ExcelPageSetStru pages = makeExcelPages(m_sheet, pageSettings(), isInverted());
    m_count = pages.count;
    m_producer = pages.producer;
    if (!m_producer)
        return;
    if (m_turn->isChecked()) {
        m_currPage->setMaximum(qMax(1, m_count));
        show(m_producer(m_currPage->value() - 1));
        m_totalPage->setText(tr("/%1页").arg(m_count));
        return;
    }
    const int height = m_height->value();
    const int count = height >= m_count - m_endLength->value() ? 1 : (m_count - 1) / height + 1;
    m_currPage->setMaximum(count);
    m_scrollPosition = (m_currPage->value() - 1) * height;
    show(m_producer(m_scrollPosition));
    m_totalPage->setText(tr("/%1页").arg(count));
}

void ZExcelClipper::slot_currPage_valueChanged(int value)
{
    if (!m_producer)
        return;
    if (m_turn->isChecked()) {
        show(m_producer(value - 1));
        return;
    }
    m_scrollPosition = (value - 1) * m_height->value();
    if (m_count > 0)
        m_scrollPosition %= m_count;
    show(m_producer(m_scrollPosition));
}

void ZExcelClipper::slot_turn_toggled(bool checked)
{
    m_scrollPage->setVisible(!checked);
    m_turnPage->setVisible(checked);
    resplitImage();
    if (checked)
        m_scrollTimer->stop();
    else
        m_scrollTimer->start();
}

void ZExcelClipper::scrollTick()
{
    if (!m_producer || m_count <= 0 || m_sheet.image.height() <= m_height->value())
        return;
    m_scrollPosition = (m_scrollPosition + m_speed->value()) % m_count;
    const int page = m_scrollPosition / m_height->value() + 1;
    if (page != m_currPage->value()) {
        m_currPage->setValue(page);
        // The handler moved the position to the page's start; the tick goes on from there.
    }
    show(m_producer(m_scrollPosition));
}

void ZExcelClipper::on_pickWidth_clicked()
{
    if (!m_item)
        return;
    const QSize size = m_item->displaySize();
    if (!size.isValid())
        return;
    m_width->setValue(size.width());
    m_height->setValue(size.height());
}
