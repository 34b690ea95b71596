#include "zavpropertydlg.h"

#include <QFormLayout>
#include <QLabel>
#include <QTime>

#include "zmediaitembase.h"

ZAVPropertyDlg::ZAVPropertyDlg(QWidget *parent) : ZDialogContentBase(parent), m_form(new QFormLayout(this))
{
    setFixedSize(460, 180);
}

void ZAVPropertyDlg::setParam(void *param)
{
    const auto *item = static_cast<const ZMediaItemBase *>(param);
    if (!item)
        return;
    const st_MediaInfoStru &info = item->info();
    const QString length = QTime(0, 0).addMSecs(int(qBound<qint64>(0, item->duration(), 86399999))).toString(
        QStringLiteral("hh:mm:ss.zzz"));
    const QList<QPair<QString, QString>> rows = {
        {tr("名称"), item->name()},
        {tr("类型"), item->typeName()},
        {tr("分辨率"), QStringLiteral("%1x%2").arg(info.width).arg(info.height)},
        {tr("时长"), length},
        {tr("路径"), item->path()},
    };
    for (const auto &row : rows) {
        auto *value = new QLabel(row.second, this);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        m_form->addRow(row.first, value);
    }
}

QStringList ZAVPropertyDlg::values() const
{
    QStringList texts;
    for (int row = 0; row < m_form->rowCount(); ++row) {
        if (auto *label = qobject_cast<QLabel *>(m_form->itemAt(row, QFormLayout::FieldRole)->widget()))
            texts.append(label->text());
    }
    return texts;
}
