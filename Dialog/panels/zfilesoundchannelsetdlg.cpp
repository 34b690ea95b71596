#include "zfilesoundchannelsetdlg.h"

#include <QHBoxLayout>

#include "zchanneltablewidget.h"

ZFileSoundChannelSetDlg::ZFileSoundChannelSetDlg(QWidget *parent)
    : QWidget(parent), m_table(new ZChannelTableWidget(this))
{
    setObjectName(QStringLiteral("ZFileSoundChannelSetDlg"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(m_table, 0, Qt::AlignCenter);
}

void ZFileSoundChannelSetDlg::setFileItem(ZProgramFileItemBase *file)
{
    m_table->setFileItem(file);
}

QBitArray ZFileSoundChannelSetDlg::channelBits() const
{
    return m_table->channels();
}
