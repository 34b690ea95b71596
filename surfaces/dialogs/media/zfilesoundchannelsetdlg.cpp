#include "surfaces/dialogs/media/zfilesoundchannelsetdlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "surfaces/audiopanels/zchanneltablewidget.h"

ZFileSoundChannelSetDlg::ZFileSoundChannelSetDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZFileSoundChannelSetDlg"));
    setWindowTitle(tr("ZFileSoundChannelSetDlg"));
    resize(594, 370);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    auto *left = new QVBoxLayout;
    left->setSpacing(6);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFixedSize(560, 348);
    m_scroll->setStyleSheet(QStringLiteral("background-color: rgb(42, 42, 44);\nborder : none;"));
    m_scroll->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setStyleSheet(QStringLiteral("border:none;"));
    auto *grid = new QVBoxLayout(contents);
    auto *top = new QHBoxLayout;
    m_table = new ZChannelTableWidget(contents);
    m_table->setObjectName(QStringLiteral("soundChannelTable"));
    m_table->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_table->setStyleSheet(QStringLiteral("border:none;"));
    top->addWidget(m_table, 0, Qt::AlignLeft | Qt::AlignTop);
    top->addStretch();
    grid->addLayout(top);
    grid->addStretch();
    m_scroll->setWidget(contents);
    left->addWidget(m_scroll);
    auto *input = new QFrame(this);
    input->setObjectName(QStringLiteral("frame"));
    input->setFrameShape(QFrame::StyledPanel);
    input->setFrameShadow(QFrame::Raised);
    auto *inputRow = new QHBoxLayout(input);
    inputRow->addWidget(new QLabel(tr("输入"), input));
    left->addWidget(input);
    row->addLayout(left);

    auto *output = new QFrame(this);
    output->setObjectName(QStringLiteral("frame_2"));
    output->setFrameShape(QFrame::StyledPanel);
    output->setFrameShadow(QFrame::Raised);
    auto *outputColumn = new QVBoxLayout(output);
    outputColumn->addWidget(new QLabel(tr("输出"), output));
    outputColumn->addStretch();
    row->addWidget(output);
}

ZFileSoundChannelSetDlg::~ZFileSoundChannelSetDlg() = default;

void ZFileSoundChannelSetDlg::setFileItem(ZProgramFileItemBase *file)
{
    // The grid takes its own size; the area scrolls when it is larger
    m_table->setFileItem(file);
}

QBitArray ZFileSoundChannelSetDlg::soundChannels() const
{
    return m_table->channels();
}
