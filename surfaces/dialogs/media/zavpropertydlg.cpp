#include "surfaces/dialogs/media/zavpropertydlg.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QLabel>

#include "model/media/zmediaitembase.h"
#include "base/core/zutility.h"

ZAVPropertyDlg::ZAVPropertyDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *form = new QFormLayout(this);
    form->setSpacing(6);
    form->setHorizontalSpacing(5);
    form->setContentsMargins(5, 0, 0, 0);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QList<QPair<QString, QString>> rows = {
        {tr("媒体名称 :  "), QStringLiteral("label_name")},
        {tr("文件位置 :  "), QStringLiteral("label_filepath")},
        {tr("时长 :  "), QStringLiteral("label_length")},
        {tr("编码方式 :  "), QStringLiteral("label_codecfmt")},
        {tr("分辨率 :  "), QStringLiteral("label_resolution")},
        {tr("占用空间 :  "), QStringLiteral("label_filesize")},
    };
    for (const auto &row : rows) {
        auto *caption = new QLabel(row.first, this);
        caption->setFixedWidth(80);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *value = new QLabel(this);
        value->setObjectName(row.second);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, value);
        m_values.append(value);
    }
    resize(290, 188);
}

void ZAVPropertyDlg::setParam(void *param)
{
    const auto *item = static_cast<const ZMediaItemBase *>(param);
    if (!item)
        return;
    const st_MediaInfoStru &info = item->info();
    const QFileInfo file(info.path);
    const QString folder = file.path();
    m_values.at(0)->setText(info.name);
    m_values.at(1)->setText(folder);
    m_values.at(2)->setText(formatDurationMs(info.duration));
    m_values.at(3)->setText(info.formatText);
    m_values.at(4)->setText(QStringLiteral("%1*%2").arg(info.width).arg(info.height));
    m_values.at(5)->setText(formatByteSize(info.size));

    QLabel *folderLabel = m_values.at(1);
    const QFontMetrics metrics(folderLabel->font());
    const int widest = std::max({metrics.horizontalAdvance(folder), metrics.horizontalAdvance(file.fileName()),
                                 metrics.horizontalAdvance(info.formatText)});
    if (folderLabel->width() < widest) {
        folderLabel->setFixedWidth(widest + 100);
        setFixedWidth(widest + 160);
    }
}

QStringList ZAVPropertyDlg::values() const
{
    QStringList texts;
    for (const QLabel *label : m_values)
        texts.append(label->text());
    return texts;
}
