#include "surfaces/dialogs/panels/zmakevideopage.h"

#include <QPointer>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QPolygonF>
#include <QRegularExpression>
#include <QSpinBox>

#include "surfaces/dialogs/settings/st_producevideostru.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/core/zpointrect.h"
#include "surfaces/dialogs/settings/zproducevideodlg.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogrammanager.h"
#include "model/rects/zrenderrectbase.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "model/stage/zstageobjects.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/project/document/zvideorecordmanager.h"
#include "base/core/zmessageids.h"
#include "base/core/zmsgengine.h"

namespace {

bool parseSize(const QString &text, int *width, int *height)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,5})\\s*\\*\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    *width = match.captured(1).toInt();
    *height = match.captured(2).toInt();
    return *width > 0 && *height > 0 && *width <= 8192 && *height <= 8192;
}

} // namespace

ZMakeVideoPage::ZMakeVideoPage(QWidget *parent)
    : QWidget(parent)
    , m_record(QSharedPointer<st_ProduceVideoStru>::create())
{
    setObjectName(QStringLiteral("ZMakeVideoPage"));
    setStyleSheet(QStringLiteral("QWidget#ZMakeVideoPage{background:#1e1e20;} QLabel{color:#d8dde3;}"));
    auto *form = new QFormLayout(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("editName"));
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("editPath"));
    m_size = new QLineEdit(this);
    m_size->setObjectName(QStringLiteral("editSize"));
    m_region = new QComboBox(this);
    m_region->setObjectName(QStringLiteral("comboRegion"));
    m_region->addItem(tr("整个输出"));
    m_region->addItem(tr("指定区域"));
    m_region->addItem(tr("所选对象"));
    m_position = new QLineEdit(this);
    m_position->setObjectName(QStringLiteral("editPosition"));
    m_position->setPlaceholderText(QStringLiteral("x,y,w,h"));
    m_seconds = new QSpinBox(this);
    m_seconds->setObjectName(QStringLiteral("spinDuration"));
    m_seconds->setRange(1, 24 * 3600);
    m_seconds->setSuffix(tr(" 秒"));
    m_picture = new QCheckBox(tr("图片"), this);
    m_picture->setObjectName(QStringLiteral("checkPicture"));
    m_start = new QPushButton(tr("合成"), this);
    m_start->setObjectName(QStringLiteral("btnBeginRecord"));
    form->addRow(tr("名称"), m_name);
    form->addRow(tr("路径"), m_folder);
    form->addRow(tr("分辨率"), m_size);
    form->addRow(tr("区域"), m_region);
    form->addRow(tr("位置"), m_position);
    form->addRow(tr("时长"), m_seconds);
    form->addRow(QString(), m_picture);
    form->addRow(QString(), m_start);
    connect(m_region, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int choice) { m_position->setEnabled(choice == TypedRegion); });
    connect(m_start, &QPushButton::clicked, this, &ZMakeVideoPage::onBeginRecord);
    m_seconds->setValue(10);
    refresh();
    // The settings belong to the project: the form follows the one loaded
    for (int id : {ZMsg::ProjectOpened, ZMsg::ProjectClosed})
        ZMsgEngine::instance()->subscribe(this, id);
}

ZMakeVideoPage::~ZMakeVideoPage()
{
    ZMsgEngine::instance()->removeReceiver(this);
    delete m_dialog;
}

void ZMakeVideoPage::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::ProjectOpened || id == ZMsg::ProjectClosed) {
        refresh();
        return;
    }
    QWidget::customEvent(event);
}

void ZMakeVideoPage::refresh()
{
    const st_VideoRecordStru &stored = *ZVideoRecordManager::instance()->settings();
    m_name->setText(stored.name);
    m_folder->setText(stored.path);
    m_size->setText(stored.size);
    m_picture->setChecked(stored.recordType == 2);
    m_region->setCurrentIndex(stored.recordRegion >= WholeOutput && stored.recordRegion <= SelectedItem ? stored.recordRegion
                                                                                                       : WholeOutput);
    m_position->setText(stored.position);
    m_position->setEnabled(m_region->currentIndex() == TypedRegion);
}

void ZMakeVideoPage::store()
{
    st_VideoRecordStru &stored = *ZVideoRecordManager::instance()->settings();
    stored.name = m_name->text().trimmed();
    stored.path = m_folder->text().trimmed();
    stored.size = m_size->text().trimmed();
    stored.recordType = m_picture->isChecked() ? 2 : 1;
    stored.recordRegion = m_region->currentIndex();
    stored.position = m_position->text().trimmed();
}

QRect ZMakeVideoPage::selectedItemRegion()
{
    ZProgramManager *programs = ZProgramManager::instance();
    ZProgramFileItemBase *file = programs ? programs->curSelectFile() : nullptr;
    ZRenderRectBase *rect = file ? file->renderRect() : nullptr;
    // Only an item of the real stage lies on the canvas that is recorded
    if (!rect || !programs->realStagePrograms().contains(file->program()))
        return QRect();
    const PointRect &corners = rect->dstRect();
    QPolygonF outline;
    for (const PointD &corner : corners.pt)
        outline << QPointF(corner.x, corner.y);
    return outline.boundingRect().toAlignedRect();
}

bool ZMakeVideoPage::parseRegion(const QString &text, QRect *region)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(-?\\d{1,5})\\s*,\\s*(-?\\d{1,5})\\s*,\\s*(\\d{1,5})\\s*,\\s*(\\d{1,5})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QRect parsed(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                       match.captured(4).toInt());
    if (parsed.width() <= 0 || parsed.height() <= 0)
        return false;
    *region = parsed;
    return true;
}

bool ZMakeVideoPage::fillRecord()
{
    const QString name = m_name->text().trimmed();
    const QString folder = m_folder->text().trimmed();
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
    int width = 0;
    int height = 0;
    QString problem;
    if (name.isEmpty() || name.contains(forbidden))
        problem = tr("名称不能为空或包含非法字符.");
    else if (folder.isEmpty() || !QDir(folder).exists())
        problem = tr("存储路径不存在.");
    else if (!parseSize(m_size->text(), &width, &height))
        problem = tr("分辨率无效.");
    QRect typed;
    if (problem.isEmpty() && m_region->currentIndex() == TypedRegion && !parseRegion(m_position->text(), &typed))
        problem = tr("区域无效, 请按 x,y,宽,高 填写.");
    if (problem.isEmpty() && m_region->currentIndex() == SelectedItem) {
        typed = selectedItemRegion();
        if (typed.isEmpty())
            problem = tr("请先在画布上选中要录制的对象.");
        else
            m_position->setText(QStringLiteral("%1,%2,%3,%4").arg(typed.x()).arg(typed.y()).arg(typed.width()).arg(typed.height()));
    }
    if (!problem.isEmpty()) {
        ZTipDlg::warning(this, tr("合成"), problem, ZFrameDialog::Ok);
        return false;
    }
    store();
    const st_VideoRecordStru &stored = *ZVideoRecordManager::instance()->settings();
    st_ProduceVideoStru &record = *m_record;
    record.picture = m_picture->isChecked();
    record.path = QDir(folder).filePath(name + (record.picture ? QStringLiteral(".jpg") : QStringLiteral(".mp4")));
    record.size = QStringLiteral("%1*%2").arg(width).arg(height);
    record.duration = qint64(m_seconds->value()) * 1000;
    record.encodeMode = 0;
    record.quality = stored.quality > 0 && stored.quality <= 3 ? stored.quality : 0;
    record.videoBitrate = stored.videoBitrate > 0 ? stored.videoBitrate : 2048;
    record.frameRate = 25.0;
    record.audioBitrate = 128;
    record.audioSampleRate = 44100;
    record.referenceMedia = nullptr;
    // The typed part of the output's canvas, or the whole output stage
    QRectF area(0, 0, 1920, 1080);
    if (ZStageManager *stages = StageManagerGetter()) {
        if (ZStageItem *stage = stages->findStage(ZStageIds::OutputStage); stage && !stage->canvasSize().isEmpty())
            area = QRectF(QPointF(0, 0), QSizeF(stage->canvasSize()));
    }
    if (m_region->currentIndex() != WholeOutput)
        area = QRectF(typed);
    record.region = pointRectFromRect(area);
    record.hasRegion = true;
    return true;
}

void ZMakeVideoPage::onBeginRecord()
{
    if (!fillRecord())
        return;
    if (!m_dialog)
        m_dialog = new ZProduceVideoDlg(m_record);
    auto *frame = new ZFrameDialog(tr("合成"), m_dialog, ZFrameDialog::StandardButtons(ZFrameDialog::Ok | ZFrameDialog::Cancel),
                                   parentWidget());
    if (QAbstractButton *ok = frame->button(ZFrameDialog::Ok)) {
        ok->setText(tr("打开存储路径"));
        ok->setFixedWidth(100);
        ok->hide();
    }
    if (QAbstractButton *cancel = frame->button(ZFrameDialog::Cancel))
        cancel->show();
    frame->initDialog(nullptr);
    // The page's dialog is read afterwards: the page is what the frame runs for
    const QPointer<ZMakeVideoPage> self(this);
    const QPointer<ZProduceVideoDlg> dialog(m_dialog);
    execFrameFor(*frame, this);
    // The frame's close button ends the dialog without Cancel: the same steps run here
    if (dialog && !dialog->isCancelled())
        dialog->onCancel();
    // The frame owns the dialog it hosts; the page keeps it while it lives
    if (self && dialog)
        dialog->setParent(nullptr);
    delete frame;
}
