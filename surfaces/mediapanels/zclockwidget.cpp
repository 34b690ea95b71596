#include "surfaces/mediapanels/zclockwidget.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "kinds/items/simclock/simulateclockwidget.h"
#include "base/toolkit/uilib/zcolorselectbtn.h"
#include "base/core/zfileinimanager.h"
#include "base/common/widgets/zsubcolordialog.h"
#include "surfaces/mediapanels/ztextformatrow.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const QString kClockPictures = QStringLiteral(":/subtitledialog/Resources/subtitledialog/");

QLabel *clockGap(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setMinimumWidth(10);
    return label;
}

QLabel *clockCaption(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

ZClockWidget::ZClockWidget(const Look &look, QWidget *parent) : ZDialogContentBase(parent)
{
    buildForm();
    QMetaObject::connectSlotsByName(this);

    ZUILIB::setCheckedImageFiles(m_bold, kClockPictures + QStringLiteral("btn_wenzijiacu_dis_nor_hot_pre.png"),
                                 kClockPictures + QStringLiteral("btn_selwenzijiacu_dis_nor_hot_pre.png"));
    ZUILIB::setCheckedImageFiles(m_italic, kClockPictures + QStringLiteral("btn_wenzixieti_dis_nor_hot_pre.png"),
                                 kClockPictures + QStringLiteral("btn_selwenzixieti_dis_nor_hot_pre.png"));
    ZUILIB::setCheckedImageFiles(m_underline, kClockPictures + QStringLiteral("btn_wenzixiahuaxian_dis_nor_hot_pre.png"),
                                 kClockPictures + QStringLiteral("btn_selwenzixiahuaxian_dis_nor_hot_pre.png"));
    m_fontColor->setImage(kClockPictures + QStringLiteral("FColor.png"), 4);
    m_backColor->setImage(kClockPictures + QStringLiteral("icon_bgcolor.png"), 4);

    // The lunar option is hidden in the other language; the record's bit stays as it is
    if (ZFileIniManager::getValue(QStringLiteral("Language"), 0).toInt() == 1)
        m_checkLuar->hide();

    m_fontSize->addItems({"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "32", "48",
                          "72"});
    m_fontSize->setValidator(new QIntValidator(1, 100, m_fontSize));
    setWindowTitle(tr("模拟时钟"));
    m_preview->setClockInfo(look);
    loadControls();
}

const ZClockWidget::Look &ZClockWidget::clockInfo() const
{
    return m_preview->clockInfo();
}

QPushButton *ZClockWidget::colourButton(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

void ZClockWidget::buildForm()
{
    setObjectName(QStringLiteral("ZClockWidget"));
    resize(747, 558);
    auto *root = new QVBoxLayout(this);
    root->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("bbb"));
    auto *rows = new QVBoxLayout(panel);
    rows->setObjectName(QStringLiteral("verticalLayout"));
    m_preview = new SimulateClockWidget(this);
    m_preview->setObjectName(QStringLiteral("widget"));
    m_preview->setMinimumSize(200, 200);
    root->addWidget(panel, 3);
    root->addWidget(m_preview, 7);

    // Font, size, style, back and text colours
    auto *row3 = new QHBoxLayout;
    row3->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto *fontRow = new QHBoxLayout;
    fontRow->setObjectName(QStringLiteral("horizontalLayout"));
    m_font = new QFontComboBox(panel);
    m_font->setObjectName(QStringLiteral("font"));
    m_fontSize = new QComboBox(panel);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setEditable(true);
    m_fontSize->setMinimumWidth(70);
    fontRow->addWidget(m_font, 7);
    fontRow->addWidget(m_fontSize, 3);
    auto *styleRow = new QHBoxLayout;
    styleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_bold = ztextformatrow::styleButton(panel, QStringLiteral("bold"), ztextformatrow::Bold);
    m_italic = ztextformatrow::styleButton(panel, QStringLiteral("italic"), ztextformatrow::Italic);
    m_underline = ztextformatrow::styleButton(panel, QStringLiteral("underline"), ztextformatrow::Underline);
    m_backColor = ztextformatrow::colourButton(panel, QStringLiteral("backColor"));
    styleRow->addWidget(m_bold);
    styleRow->addWidget(m_italic);
    styleRow->addWidget(m_underline);
    styleRow->addWidget(clockCaption(QStringLiteral("label"), tr("背景颜色"), panel));
    styleRow->addWidget(m_backColor);
    m_fontColor = ztextformatrow::colourButton(panel, QStringLiteral("fontColor"));
    row3->addLayout(fontRow);
    row3->addLayout(styleRow);
    row3->addWidget(clockCaption(QStringLiteral("label_8"), tr("字体颜色"), panel));
    row3->addWidget(m_fontColor);
    row3->addStretch();
    rows->addLayout(row3);

    // Ticks and hands
    auto *row4 = new QHBoxLayout;
    row4->setObjectName(QStringLiteral("horizontalLayout_4"));
    auto plain = [panel](const QString &name) {
        auto *button = new QPushButton(panel);
        button->setObjectName(name);
        button->setFixedSize(20, 20);
        return button;
    };
    m_minitePoint = plain(QStringLiteral("minitePoint"));
    m_secondPoint = plain(QStringLiteral("secondPoint"));
    m_hourHand = plain(QStringLiteral("hourHand"));
    m_miniteHand = plain(QStringLiteral("miniteHand"));
    m_secondHand = plain(QStringLiteral("secondHand"));
    const QList<QPair<QLabel *, QPushButton *>> pairs{
        {clockCaption(QStringLiteral("label_5"), tr("分标"), panel), m_minitePoint},
        {clockCaption(QStringLiteral("label_6"), tr("秒标"), panel), m_secondPoint},
        {clockCaption(QStringLiteral("label_2"), tr("时针"), panel), m_hourHand},
        {clockCaption(QStringLiteral("label_3"), tr("分针"), panel), m_miniteHand},
        {clockCaption(QStringLiteral("label_4"), tr("秒针"), panel), m_secondHand}};
    for (int i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            row4->addWidget(clockGap(QStringLiteral("label_%1").arg(8 + i), panel));
        row4->addWidget(pairs.at(i).first);
        row4->addWidget(pairs.at(i).second);
    }
    row4->addStretch();
    rows->addLayout(row4);

    auto *row6 = new QHBoxLayout;
    row6->setObjectName(QStringLiteral("horizontalLayout_6"));
    m_fixedText = new QLineEdit(panel);
    m_fixedText->setObjectName(QStringLiteral("fixedText"));
    row6->addWidget(clockCaption(QStringLiteral("label_7"), tr("固定文字"), panel));
    row6->addWidget(m_fixedText);
    row6->addStretch();
    rows->addLayout(row6);

    auto *row7 = new QHBoxLayout;
    row7->setObjectName(QStringLiteral("horizontalLayout_7"));
    auto option = [panel](const QString &name, const QString &text) {
        auto *button = new ZUILIB::ZToolButton(panel);
        button->setObjectName(name);
        button->setText(text);
        return button;
    };
    m_checkDate = option(QStringLiteral("checkDate"), tr("日期"));
    m_checkWeek = option(QStringLiteral("checkWeek"), tr("星期"));
    m_checkLuar = option(QStringLiteral("checkLuar"), tr("阴历"));
    m_checkMult = option(QStringLiteral("checkMult"), tr("多行"));
    m_checkMult->setMinimumWidth(100);
    const QList<ZUILIB::ZToolButton *> options{m_checkDate, m_checkWeek, m_checkLuar, m_checkMult};
    for (int i = 0; i < options.size(); ++i) {
        if (i > 0)
            row7->addWidget(clockGap(QStringLiteral("label_%1").arg(12 + i), panel));
        row7->addWidget(options.at(i));
    }
    row7->addStretch();
    rows->addLayout(row7);
}

void ZClockWidget::applyChange(const std::function<void(Look &)> &change)
{
    Look look = m_preview->clockInfo();
    change(look);
    m_preview->setClockInfo(look);
}

void ZClockWidget::pickColor(QColor Look::*field, QPushButton *button)
{
    ZUILIB::ZSubColorDialog dialog;
    dialog.setColor(m_preview->clockInfo().*field);
    if (dialog.exec() == 1) {
        const QColor picked = dialog.selectedColor();
        applyChange([field, picked](Look &look) { look.*field = picked; });
    }
    showColor(button, m_preview->clockInfo().*field);
}

void ZClockWidget::showColor(QPushButton *button, const QColor &colour)
{
    if (auto *bar = qobject_cast<ZUILIB::ZColorSelectBtn *>(button)) {
        bar->setColor(colour);
        return;
    }
    button->setStyleSheet(QStringLiteral("background-color:rgba(%1,%2,%3);")
                              .arg(colour.red())
                              .arg(colour.green())
                              .arg(colour.blue()));
}

void ZClockWidget::setStateBit(int bit, bool on)
{
    applyChange([bit, on](Look &look) { look.state = on ? (look.state | bit) : (look.state & ~bit); });
}

void ZClockWidget::loadControls()
{
    const Look look = m_preview->clockInfo();
    m_font->setCurrentText(look.font.family());
    m_fontSize->setCurrentText(QString::number(look.font.pointSize()));
    m_bold->setChecked(look.font.bold());
    m_italic->setChecked(look.font.italic());
    m_underline->setChecked(look.font.underline());
    showColor(m_backColor, look.backColor);
    showColor(m_fontColor, look.fontColor);
    showColor(m_miniteHand, look.minuteHandColor);
    showColor(m_secondHand, look.secondHandColor);
    showColor(m_hourHand, look.hourHandColor);
    showColor(m_minitePoint, look.minutePointColor);
    showColor(m_secondPoint, look.secondPointColor);
    m_fixedText->setText(look.fixedText);
    const QImage unchecked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_notcheck_dis_nor_hot_pre.png"));
    const QImage checked = ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_check_dis_nor_hot_pre.png"));
    const QList<QPair<ZUILIB::ZToolButton *, int>> options{
        {m_checkDate, 1}, {m_checkWeek, 2}, {m_checkLuar, 4}, {m_checkMult, 8}};
    for (const auto &option : options) {
        ZUILIB::setIndicatorImages(option.first, unchecked, checked);
        option.first->setChecked(look.state & option.second);
    }
    // The slots re-applied what was read: the record is the one loaded (a font the box does not
    // offer keeps its family)
    m_preview->setClockInfo(look);
    update();
}

void ZClockWidget::on_font_currentTextChanged(const QString &text)
{
    applyChange([text](Look &look) { look.font.setFamily(text); });
}

void ZClockWidget::on_fontSize_currentTextChanged(const QString &text)
{
    bool ok = false;
    const int size = text.toInt(&ok);
    // A font takes only positive sizes: an emptied field keeps the size
    if (ok && size > 0)
        applyChange([size](Look &look) { look.font.setPointSize(size); });
}

void ZClockWidget::on_bold_toggled(bool on)
{
    applyChange([on](Look &look) { look.font.setBold(on); });
}

void ZClockWidget::on_italic_toggled(bool on)
{
    applyChange([on](Look &look) { look.font.setItalic(on); });
}

void ZClockWidget::on_underline_toggled(bool on)
{
    applyChange([on](Look &look) { look.font.setUnderline(on); });
}

void ZClockWidget::on_backColor_clicked()
{
    pickColor(&Look::backColor, m_backColor);
}

void ZClockWidget::on_fontColor_clicked()
{
    pickColor(&Look::fontColor, m_fontColor);
}

void ZClockWidget::on_minitePoint_clicked()
{
    pickColor(&Look::minutePointColor, m_minitePoint);
}

void ZClockWidget::on_secondPoint_clicked()
{
    pickColor(&Look::secondPointColor, m_secondPoint);
}

void ZClockWidget::on_hourHand_clicked()
{
    pickColor(&Look::hourHandColor, m_hourHand);
}

void ZClockWidget::on_miniteHand_clicked()
{
    pickColor(&Look::minuteHandColor, m_miniteHand);
}

void ZClockWidget::on_secondHand_clicked()
{
    pickColor(&Look::secondHandColor, m_secondHand);
}

void ZClockWidget::on_checkDate_toggled(bool on)
{
    setStateBit(1, on);
}

void ZClockWidget::on_checkWeek_toggled(bool on)
{
    setStateBit(2, on);
}

void ZClockWidget::on_checkLuar_toggled(bool on)
{
    setStateBit(4, on);
}

void ZClockWidget::on_checkMult_toggled(bool on)
{
    setStateBit(8, on);
}

void ZClockWidget::on_fixedText_textChanged(const QString &text)
{
    applyChange([text](Look &look) { look.fixedText = text; });
}
