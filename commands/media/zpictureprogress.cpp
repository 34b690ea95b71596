#include "zpictureprogress.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "zframedialog.h"
#include "zimagemediaitem.h"
#include "zpictureoptimize.h"

ZPictureProgress::ZPictureProgress(QWidget *parent) : ZDialogContentBase(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_label = new QLabel(tr("素材优化"), this);
    m_bar = new QProgressBar(this);
    m_bar->setRange(0, 0);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    m_timer.setInterval(PollMs);
    connect(&m_timer, &QTimer::timeout, this, &ZPictureProgress::poll);
}

void ZPictureProgress::setParam(void *param)
{
    const auto *record = static_cast<const st_PictureProgressParam *>(param);
    if (!record)
        return;
    ZPictureOptimize *optimizer = ZPictureOptimize::instance();
    if (record->all && record->optimise) {
        optimizer->optimizeAllImage(record->width, record->height);
    } else if (record->all) {
        optimizer->cancelImageOptimize();
    } else if (record->item && record->optimise) {
        record->item->setOptSize(record->width, record->height);
        optimizer->optimizeOneImage(record->item, record->width, record->height);
    } else if (record->item) {
        optimizer->cancelOptimize(record->item);
    }
    m_timer.start();
}

void ZPictureProgress::poll()
{
    if (ZPictureOptimize::instance()->activeJobs() > 0)
        return;
    m_timer.stop();
    m_finished = true;
    m_bar->setRange(0, 1);
    m_bar->setValue(1);
    done(1);
}

void ZPictureProgress::onCancel()
{
    m_timer.stop();
    m_finished = true;
}

void ZPictureProgress::setLabelText(const QString &text)
{
    m_label->setText(text);
}

QString ZPictureProgress::labelText() const
{
    return m_label->text();
}

void ZPictureProgress::runDialog(const st_PictureProgressParam &param, const QString &label)
{
    auto *content = new ZPictureProgress;
    if (!label.isEmpty())
        content->setLabelText(label);
    ZFrameDialog dialog(tr("素材优化"), content, ZFrameDialog::Ok | ZFrameDialog::Cancel);
    dialog.updateButtonMask(ZFrameDialog::Cancel);
    st_PictureProgressParam copy = param;
    dialog.initDialog(&copy);
    dialog.exec();
}
