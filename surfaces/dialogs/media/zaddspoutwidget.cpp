#include "surfaces/dialogs/media/zaddspoutwidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSize>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/spout/SpoutLibrary.h"
#include "model/media/zspoutmediaitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zaddspoutwidget {

constexpr int ShownRows = 6;
constexpr int NameBytes = 256;

QFrame *panel(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setFixedHeight(30);
    return frame;
}

} // namespace zaddspoutwidget

ZAddSpoutWidget::ZAddSpoutWidget(QWidget *parent) : QWidget(parent), m_library(nullptr)
{
    using namespace zaddspoutwidget;
    setObjectName(QStringLiteral("ZAddSpoutWidget"));
    resize(401, 274);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);

    QFrame *nameFrame = panel(this, "frame");
    auto *nameRow = new QHBoxLayout(nameFrame);
    auto *nameLabel = new QLabel(tr("资源名称："), nameFrame);
    nameLabel->setObjectName(QStringLiteral("label"));
    m_name = new QLineEdit(nameFrame);
    m_name->setObjectName(QStringLiteral("lineEdit"));
    m_name->setFixedSize(330, 22);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(m_name);
    nameRow->addStretch(1);
    layout->addWidget(nameFrame);

    QFrame *listFrame = panel(this, "frame_2");
    auto *listRow = new QHBoxLayout(listFrame);
    QMargins margins = listRow->contentsMargins();
    margins.setRight(2);
    listRow->setContentsMargins(margins);
    auto *listLabel = new QLabel(tr("选择设备"), listFrame);
    listLabel->setObjectName(QStringLiteral("label_2"));
    m_refresh = new ZUILIB::ZToolButton(listFrame);
    m_refresh->setObjectName(QStringLiteral("btn_Refresh"));
    m_refresh->setFixedSize(20, 20);
    m_refresh->setToolTip(tr("刷新"));
    ZUILIB::setButtonImageWithLayout(m_refresh,
                                     ZUILIB::sharedImage(QStringLiteral(":/dialog/Resources/dialog/btn_shuaxin_dis_nor_hot_pre.png")),
                                     {}, {});
    listRow->addWidget(listLabel);
    listRow->addStretch(1);
    listRow->addWidget(m_refresh);
    layout->addWidget(listFrame);

    m_table = new QTableWidget(ShownRows, 1, this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    auto *header = new QTableWidgetItem(tr("  名称"));
    header->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setHorizontalHeaderItem(0, header);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setVisible(true);
    m_table->horizontalHeader()->setCascadingSectionResizes(true);
    m_table->horizontalHeader()->setMinimumSectionSize(40);
    m_table->horizontalHeader()->setDefaultSectionSize(400);
    m_table->verticalHeader()->setVisible(false);
    m_table->setStyleSheet(QStringLiteral(
        "QTableWidget { background: #3c3d41; alternate-background-color: #2a2a2c; selection-background-color: rgb(34, 61, 93);"
        " color: rgb(238, 238, 238); border: 1px solid #48494c; }"
        "QHeaderView::section { background: #48494c; border: none; min-height: 25px; }"));
    layout->addWidget(m_table);

    connect(m_refresh, &QAbstractButton::clicked, this, &ZAddSpoutWidget::refreshSenders);
    m_name->setText(ZSpoutMediaItem::defaultName());
    m_library = GetSpout();
    refreshSenders();
}

ZAddSpoutWidget::~ZAddSpoutWidget()
{
    if (m_library)
        m_library->Release();
}

void ZAddSpoutWidget::refreshSenders()
{
    using namespace zaddspoutwidget;
    const int count = m_library ? m_library->GetSenderCount() : 0;
    m_table->setRowCount(0);
    m_table->setRowCount(ShownRows);
    for (int index = 0; index < count; ++index) {
        if (index >= ShownRows)
            m_table->insertRow(index);
        char name[NameBytes] = {};
        if (!m_library->GetSender(index, name, NameBytes))
            name[0] = '\0';
        name[NameBytes - 1] = '\0';
        unsigned int width = 0;
        unsigned int height = 0;
        if (!m_library->GetSenderInfo(name, width, height))
            width = height = 0;
        auto *cell = new QTableWidgetItem(QString::fromUtf8(name));
        cell->setData(Qt::UserRole, QSize(int(width), int(height)));
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_table->setItem(index, 0, cell);
    }
}

st_SpoutSenderStru ZAddSpoutWidget::selectedSender() const
{
    st_SpoutSenderStru sender;
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    if (selected.isEmpty())
        return sender;
    const QTableWidgetItem *cell = selected.first();
    sender.senderName = cell->text();
    const QSize size = cell->data(Qt::UserRole).toSize();
    sender.width = size.width();
    sender.height = size.height();
    sender.name = m_name->text().trimmed();
    if (sender.name.isEmpty())
        sender.name = ZSpoutMediaItem::defaultName();
    return sender;
}
