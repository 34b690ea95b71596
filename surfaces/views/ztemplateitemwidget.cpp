#include "surfaces/views/ztemplateitemwidget.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPolygonF>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "model/stage/st_monitorinfostru.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "model/project/document/ztemplatemanager.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace ztemplateitem {
const char kFrameStyle[] = "QFrame{background:#2c2c2c;border-bottom-left-radius:4px;border-bottom-right-radius:4px;}";
const char kFrameHoverStyle[] = "QFrame{background:#3f4040;border-bottom-left-radius:4px;border-bottom-right-radius:4px;}";
} // namespace ztemplateitem

ZTemplateItemWidget::ZTemplateItemWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
{
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ZTemplateItemWidget"));
    resize(200, 200);
    setWindowTitle(QStringLiteral("ZTemplateItemWidget"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    ui.frame_2 = new QFrame(this);
    ui.frame_2->setObjectName(QStringLiteral("frame_2"));
    ui.frame_2->setStyleSheet(
        QStringLiteral("background:#000000;border-top-left-radius:4px;border-top-right-radius:4px;"));
    ui.frame_2->setFrameShape(QFrame::StyledPanel);
    ui.frame_2->setFrameShadow(QFrame::Raised);
    auto *thumbLayout = new QVBoxLayout(ui.frame_2);
    thumbLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    thumbLayout->setSpacing(6);
    thumbLayout->setContentsMargins(25, 20, 25, 20);
    ui.label_thumb = new QLabel(ui.frame_2);
    ui.label_thumb->setObjectName(QStringLiteral("label_thumb"));
    ui.label_thumb->setStyleSheet(QStringLiteral("background:#000000;color:#333333;"));
    QFont thumbFont(QStringLiteral("微软雅黑"));
    thumbFont.setPixelSize(24);
    ui.label_thumb->setFont(thumbFont);
    thumbLayout->addWidget(ui.label_thumb);
    column->addWidget(ui.frame_2);

    ui.frame = new QFrame(this);
    ui.frame->setObjectName(QStringLiteral("frame"));
    ui.frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui.frame->setMinimumHeight(40);
    ui.frame->setStyleSheet(QString::fromLatin1(ztemplateitem::kFrameStyle));
    ui.frame->setFrameShape(QFrame::StyledPanel);
    ui.frame->setFrameShadow(QFrame::Raised);
    auto *nameRow = new QHBoxLayout(ui.frame);
    nameRow->setObjectName(QStringLiteral("horizontalLayout"));
    nameRow->setSpacing(6);
    nameRow->setContentsMargins(10, 0, 10, 0);
    ui.label_name = new QLabel(tr("模板名称"), ui.frame);
    ui.label_name->setObjectName(QStringLiteral("label_name"));
    nameRow->addWidget(ui.label_name);
    ui.btn_delete = new ZUILIB::ZToolButton(ui.frame);
    ui.btn_delete->setObjectName(QStringLiteral("btn_delete"));
    ui.btn_delete->setFixedSize(14, 14);
    nameRow->addWidget(ui.btn_delete);
    column->addWidget(ui.frame);

    setMouseTracking(true);
    ZUILIB::setButtonImageFile(ui.btn_delete,
                               QStringLiteral(":/monitoredit/Resources/monitoredit/btn_deleteping_dis_nor_hot_pre.png"));
    ui.label_thumb->installEventFilter(this);
    ui.frame->installEventFilter(this);
    connect(ui.btn_delete, &QAbstractButton::clicked, this, &ZTemplateItemWidget::onDeleteTemplate);
}

ZTemplateItemWidget::~ZTemplateItemWidget()
{
    delete m_ui;
}

const QList<QColor> &ZTemplateItemWidget::thumbnailPalette()
{
    static const QList<QColor> palette{QColor(0x00, 0xff, 0xd3), QColor(0x29, 0x81, 0xef), QColor(0xf8, 0x35, 0xfe),
                                       QColor(0xef, 0xe3, 0x5f), QColor(0x00, 0xde, 0xff), QColor(0xff, 0x48, 0x8d),
                                       QColor(0xff, 0xb8, 0x5c)};
    return palette;
}

void ZTemplateItemWidget::setTemplate(const QString &name)
{
    const st_TemplateInfoStru record = ZTemplateManager::instance()->templateInfo(name);
    if (record.name.isEmpty())
        return;
    m_screenRects.clear();
    const ZDataPack screens =
        record.layout.childByName(QStringLiteral("Zorvane")).childByName(QStringLiteral("Screens"));
    for (const ZDataPack &screenPack : screens.children()) {
        st_MonitorInfoStru screen;
        screen.unpack(screenPack);
        m_screenRects.append(screen.position);
    }
    m_ui->btn_delete->setVisible(!record.builtIn);
    m_ui->label_name->setText(record.name);
    m_ui->label_thumb->update();
    m_templateName = record.name;
    setToolTip(record.name);
}

void ZTemplateItemWidget::onDeleteTemplate()
{
    if (ZTipDlg::question(this, tr("删除模板"), tr("是否删除模板?"), ZTipDlg::StandardButtons(ZTipDlg::Yes | ZTipDlg::No))
        == ZTipDlg::Yes)
        ZTemplateManager::instance()->deleteTemplate(m_templateName);
}

void ZTemplateItemWidget::paintThumbnail(QPainter &painter, const QSize &area) const
{
    const QString blank = ZTemplateManager::blankName();
    if (m_templateName == blank) {
        painter.setFont(m_ui->label_thumb->font());
        painter.setPen(m_ui->label_thumb->palette().color(QPalette::WindowText));
        painter.drawText(QRect(QPoint(0, 0), area), Qt::AlignCenter, blank);
        return;
    }
    const PointRect bounds = pointRectBoundingRect(m_screenRects);
    float bw = 0;
    float bh = 0;
    pointRectSize(bounds, &bw, &bh);
    // Screens that span nothing give no scale to draw at
    if (!(bw > 0) || !(bh > 0))
        return;
    const float sx = float(area.width()) / bw;
    const float sy = float(area.height()) / bh;
    const float s = sx < sy ? sx : sy;
    painter.save();
    painter.scale(s, s);
    const int dx = int((float(area.width()) / s - bw) * 0.5f);
    const int dy = int((float(area.height()) / s - bh) * 0.5f);
    painter.translate(dx - bounds.pt[0].x, dy - bounds.pt[0].y);
    painter.setPen(Qt::NoPen);
    const bool threeScreens = m_templateName == ZTemplateManager::threeScreensName();
    const QList<QColor> &palette = thumbnailPalette();
    for (int i = 0; i < m_screenRects.size(); ++i) {
        const PointRect &rect = m_screenRects.at(i);
        painter.setBrush(palette.at(threeScreens ? i % 2 : i % palette.size()));
        QPolygonF outline;
        outline << QPointF(rect.pt[0].x, rect.pt[0].y) << QPointF(rect.pt[1].x, rect.pt[1].y)
                << QPointF(rect.pt[3].x, rect.pt[3].y) << QPointF(rect.pt[2].x, rect.pt[2].y);
        painter.drawPolygon(outline);
    }
    painter.restore();
}

bool ZTemplateItemWidget::eventFilter(QObject *watched, QEvent *event)
{
    Ui &ui = *m_ui;
    if (watched == ui.label_thumb || watched == ui.frame) {
        switch (event->type()) {
        case QEvent::Paint:
            if (watched == ui.label_thumb) {
                QPainter painter(ui.label_thumb);
                paintThumbnail(painter, ui.label_thumb->size());
            }
            break;
        case QEvent::Resize:
            if (watched == ui.label_thumb) {
                const int width = static_cast<QResizeEvent *>(event)->size().width();
                ui.label_name->setText(ui.label_name->fontMetrics().elidedText(m_templateName, Qt::ElideMiddle, width));
            }
            break;
        case QEvent::MouseButtonRelease:
            zmsg::post<ZMsg::NewProjectFromTemplate>(nullptr, m_templateName);
            break;
        case QEvent::Enter:
            ui.frame->setStyleSheet(QString::fromLatin1(ztemplateitem::kFrameHoverStyle));
            break;
        case QEvent::Leave:
            ui.frame->setStyleSheet(QString::fromLatin1(ztemplateitem::kFrameStyle));
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
