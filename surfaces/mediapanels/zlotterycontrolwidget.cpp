#include "surfaces/mediapanels/zlotterycontrolwidget.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "base/common/widgets/zheaderviewer.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "base/common/widgets/zitemdelegate.h"
#include "surfaces/mediapanels/zlotterycomboboxmodel.h"
#include "surfaces/mediapanels/zlotterywinnermodel.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/common/widgets/ztablewidget.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zlotterycontrolwidget {
const char *const PanelStyle = "QFrame#bbb,QFrame#buttonPage,QFrame#ccc{\npadding-left:14px;\nbackground:#1d1d1d;\n"
                               "min-height:34px;\nmax-height:34px;\nborder-bottom:1px solid #000000;\n}";
const char *const ComboStyle = ".QComboBox{min-width:150px; max-width:150px;}";
const char *const PicturePath = ":/settingPanel/Resources/settingPanel/";

// A picture strip of the settings panel, loaded once per process.
const QImage &strip(const char *file)
{
    static QHash<QString, QImage> loaded;
    const QString name = QString::fromLatin1(file);
    auto found = loaded.find(name);
    if (found == loaded.end())
        found = loaded.insert(name, QImage(QString::fromLatin1(PicturePath) + name));
    return found.value();
}

QFrame *bar(const char *name, QVBoxLayout *column, QWidget *owner)
{
    auto *frame = new QFrame(owner);
    frame->setObjectName(QString::fromLatin1(name));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame);
    return frame;
}

QLabel *caption(const QString &text, QFrame *frame)
{
    auto *label = new QLabel(text, frame);
    label->setFixedWidth(70);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    frame->layout()->addWidget(label);
    return label;
}

QComboBox *comboBox(const char *name, QFrame *frame)
{
    auto *box = new QComboBox(frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(152);
    box->setStyleSheet(QString::fromLatin1(ComboStyle));
    frame->layout()->addWidget(box);
    return box;
}

ZUILIB::ZToolButton *button(const char *name, const QString &text, QSize size, QWidget *parent)
{
    auto *made = new ZUILIB::ZToolButton(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setText(text);
    made->setFixedSize(size);
    return made;
}
} // namespace zlotterycontrolwidget

using namespace zlotterycontrolwidget;

ZLotteryControlWidget::ZLotteryControlWidget(QWidget *parent)
    : QWidget(parent)
    , m_awardModel(new ZLotteryComboBoxModel(this))
    , m_winnerModel(new ZLotteryWinnerModel(this))
{
    buildForm();
    initButton();
    initTable();
    QMetaObject::connectSlotsByName(this);
    setEnabled(false);
    ZMsgEngine *engine = ZMsgEngine::instance();
    for (int id : {ZMsg::EditFileSelected, ZMsg::DrawStateChanged, ZMsg::AwardChanged, ZMsg::WinnersChanged,
                   ZMsg::ProjectClosed, ZMsg::LotteryModeChanged, ZMsg::ItemRemoving})
        engine->subscribe(this, id);
}

ZLotteryControlWidget::~ZLotteryControlWidget() = default;

void ZLotteryControlWidget::buildForm()
{
    setStyleSheet(QString::fromLatin1(PanelStyle));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    QFrame *page = bar("buttonPage", column, this);
    caption(tr("当前显示："), page);
    m_showType = comboBox("showType", page);
    m_showType->addItems({tr("显示抽奖过程"), tr("显示当前中奖结果"), tr("显示全部中奖结果")});
    static_cast<QHBoxLayout *>(page->layout())->addStretch();

    QFrame *round = bar("ccc", column, this);
    caption(tr("本轮抽取："), round);
    m_awards = comboBox("awards", round);
    static_cast<QHBoxLayout *>(round->layout())->addStretch();

    QFrame *actions = bar("bbb", column, this);
    auto *row = static_cast<QHBoxLayout *>(actions->layout());
    row->setContentsMargins(0, 0, 10, 0);
    m_pick = button("pick", tr("抽奖(F7)"), QSize(72, 24), actions);
    row->addWidget(m_pick);
    m_info = new QLabel(tr("无可参与人员"), actions);
    m_info->setObjectName(QStringLiteral("info"));
    m_info->setStyleSheet(QStringLiteral("color: #FF4141;"));
    m_info->setAttribute(Qt::WA_TranslucentBackground);
    row->addWidget(m_info);
    row->addStretch();
    m_addOne = button("addOne", tr("名额+1"), QSize(50, 20), actions);
    row->addWidget(m_addOne);
    m_reset = button("reset", tr("重置"), QSize(40, 20), actions);
    row->addWidget(m_reset);

    m_table = new ZTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_table);
}

void ZLotteryControlWidget::initButton()
{
    connect(m_showType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZLotteryControlWidget::onDisplayModeChanged);
    m_info->hide();
    m_awards->setModel(m_awardModel);
    ZUILIB::setButtonImageWithLayout(m_addOne, strip("btn_choujiang_dis_nor_hot_pre.png"), {}, {});
    ZUILIB::setButtonImageWithLayout(m_reset, strip("btn_choujiang_dis_nor_hot_pre.png"), {}, {});
    ZUILIB::setButtonImageWithLayout(m_pick, strip("btn_choujiangbtn_dis_nor_hot_pre.png"), {}, {});
}

void ZLotteryControlWidget::initTable()
{
    m_table->setModel(m_winnerModel);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *header = new ZHeaderViewer(Qt::Horizontal, m_table);
    header->setSectionPainter([header](QPainter *painter, const QRect &rect, int section) {
        painter->fillRect(rect, QColor(QStringLiteral("#3c3d41")));
        QFont bold = painter->font();
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(QPen(Qt::white, 2));
        const QString text = header->model() ? header->model()->headerData(section, Qt::Horizontal).toString() : QString();
        painter->drawText(rect.translated(16, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    });
    m_table->setHorizontalHeader(header);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    ZItemDelegate *rows = ZItemDelegate::create(16);
    rows->setParent(m_table);
    m_table->setItemDelegate(rows);
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);

    m_export = new ZUILIB::ZToolButton(header);
    m_export->setObjectName(QStringLiteral("export"));
    m_export->setToolTip(tr("导出抽奖纪录"));
    const QImage &exportStrip = strip("btn_export_dis_nor_hot_press.png");
    ZUILIB::setButtonImage(m_export, exportStrip);
    m_export->setFixedSize(qMax(1, exportStrip.width() / 4), qMax(1, exportStrip.height()));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 10, 0);
    headerRow->addStretch();
    headerRow->addWidget(m_export);
    connect(m_export, &QPushButton::clicked, this, &ZLotteryControlWidget::exportDrawRecord);

    m_table->viewport()->installEventFilter(makeStripedBackgroundFilter(30, m_table->viewport()));
}
