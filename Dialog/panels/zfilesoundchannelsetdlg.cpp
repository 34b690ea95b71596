#include "zfilesoundchannelsetdlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "zprogramfileitembase.h"

ZFileSoundChannelSetDlg::ZFileSoundChannelSetDlg(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZFileSoundChannelSetDlg"));
    new QGridLayout(this);
}

void ZFileSoundChannelSetDlg::setFileItem(ZProgramFileItemBase *file)
{
    m_file = file;
    qDeleteAll(m_boxes);
    m_boxes.clear();
    if (!file)
        return;
    const int rows = qMax(1, ZProgramFileItemBase::mediaChannelsOf(file->mediaItem()));
    const QBitArray bits = file->channelMaskFor(file->soundCard(), true);
    m_columns = qMax(1, bits.size() / rows);
    auto *grid = static_cast<QGridLayout *>(layout());
    for (int column = 0; column < m_columns; ++column)
        grid->addWidget(new QLabel(tr("输出%1").arg(column + 1), this), 0, column + 1);
    for (int row = 0; row < rows; ++row) {
        grid->addWidget(new QLabel(tr("声道%1").arg(row + 1), this), row + 1, 0);
        for (int column = 0; column < m_columns; ++column) {
            auto *box = new QCheckBox(this);
            const int bit = row * m_columns + column;
            box->setChecked(bit < bits.size() && bits.testBit(bit));
            grid->addWidget(box, row + 1, column + 1);
            m_boxes.append(box);
        }
    }
}

QBitArray ZFileSoundChannelSetDlg::channelBits() const
{
    QBitArray bits(m_boxes.size());
    for (int i = 0; i < m_boxes.size(); ++i)
        bits.setBit(i, m_boxes.at(i)->isChecked());
    return bits;
}
