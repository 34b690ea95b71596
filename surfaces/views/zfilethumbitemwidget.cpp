#include "surfaces/views/zfilethumbitemwidget.h"

#include <QAction>
#include <QBitmap>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "base/common/zcustomeconfiger.h"
#include "model/media/zmedianode.h"
#include "model/project/document/zprojectmanager.h"
#include "base/common/zsystemutils.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

ZFileThumbItemWidget::ZFileThumbItemWidget(const ProjectRecord &record, int index, QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui)
    , m_record(record)
    , m_index(index)
{
    Ui &ui = *m_ui;
    setObjectName(QStringLiteral("ZFileThumbItemWidget"));
    setFixedSize(200, 174);
    setStyleSheet(QStringLiteral("QWidget#ZFileThumbItemWidget{background-color: rgba(255, 255, 255, 0);border-radius: 4px;}"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *inner = new QVBoxLayout;
    inner->setSpacing(0);
    inner->setContentsMargins(1, 1, 1, 1);
    outer->addLayout(inner);

    ui.label_image = new QLabel(this);
    ui.label_image->setObjectName(QStringLiteral("label_image"));
    ui.label_image->setStyleSheet(
        QStringLiteral("border-top-left-radius:4px;border-top-right-radius:4px;background:#000000;"));
    ui.label_image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    inner->addWidget(ui.label_image);

    ui.frame_property = new QFrame(this);
    ui.frame_property->setObjectName(QStringLiteral("frame_property"));
    ui.frame_property->setMinimumHeight(50);
    ui.frame_property->setFrameShape(QFrame::StyledPanel);
    ui.frame_property->setFrameShadow(QFrame::Raised);
    auto *row = new QHBoxLayout(ui.frame_property);
    row->setSpacing(0);
    row->setContentsMargins(10, 2, 10, 2);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    row->addLayout(grid);
    ui.label_name = new QLabel(ui.frame_property);
    ui.label_name->setObjectName(QStringLiteral("label_name"));
    ui.label_name->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255);\nfont: 75 10pt \"微软雅黑\";"));
    ui.label_name->setMinimumWidth(1);
    grid->addWidget(ui.label_name, 0, 0, 1, 4);
    ui.label_time = new QLabel(ui.frame_property);
    ui.label_time->setObjectName(QStringLiteral("label_time"));
    ui.label_time->setStyleSheet(QStringLiteral("color: rgb(172, 172, 172);\nfont: 12px \"微软雅黑\";"));
    grid->addWidget(ui.label_time, 1, 0);
    grid->addItem(new QSpacerItem(110, 13, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    ui.pushButton_open = new ZUILIB::ZToolButton(ui.frame_property);
    ui.pushButton_open->setObjectName(QStringLiteral("pushButton_open"));
    ui.pushButton_open->setFixedSize(16, 14);
    ZUILIB::setButtonImageFile(ui.pushButton_open,
                               QStringLiteral(":/mediaitem/Resources/mediaItem/btn_openpath_delete_dis_nor_hot_press.png"));
    grid->addWidget(ui.pushButton_open, 1, 2);
    inner->addWidget(ui.frame_property);
    setPropertyBackground("#2c2c2c");

    setToolTip(m_record.name);
    ui.label_time->setText(QString(m_record.time).replace(QLatin1Char(' '), QStringLiteral("   ")));
    m_hasCover = hasCover();
    setMouseTracking(true);
    ui.label_name->installEventFilter(this);
    connect(ui.pushButton_open, &QAbstractButton::clicked, this, &ZFileThumbItemWidget::onOpenProject);
}

QMenu *ZFileThumbItemWidget::contextMenu()
{
    if (!m_menu) {
        m_menu = new QMenu(this);
        connect(m_menu->addAction(tr("删除记录")), &QAction::triggered, this, [this] { emit deleteWidget(m_index, false); });
        connect(m_menu->addAction(tr("删除工程")), &QAction::triggered, this, [this] { emit deleteWidget(m_index, true); });
    }
    return m_menu;
}

ZFileThumbItemWidget::~ZFileThumbItemWidget()
{
    delete m_ui;
}

QImage ZFileThumbItemWidget::loadCover() const
{
    QImage cover = ZProjectManager::coverImageOf(m_record.path).toImage();
    ZCustomeConfiger *branding = ZCustomeConfiger::instance();
    if (cover.isNull() && branding->isCustomized())
        cover = branding->projectThumbnail();
    return cover;
}

bool ZFileThumbItemWidget::hasCover() const
{
    // The picture's header only: a card not shown yet holds no cover
    const QString file = ZProjectManager::coverPathOf(m_record.path);
    if (!file.isEmpty() && QFileInfo(file).isFile() && QImageReader(file).canRead())
        return true;
    ZCustomeConfiger *branding = ZCustomeConfiger::instance();
    return branding->isCustomized() && !branding->projectThumbnail().isNull();
}

QImage ZFileThumbItemWidget::cover() const
{
    return m_cover.isNull() && m_hasCover ? loadCover() : m_cover;
}

qint64 ZFileThumbItemWidget::heldPictureBytes() const
{
    const QPixmap shown = m_ui->label_image->pixmap(Qt::ReturnByValue);
    return m_cover.sizeInBytes() + (shown.isNull() ? 0 : qint64(shown.width()) * shown.height() * (shown.depth() / 8));
}

void ZFileThumbItemWidget::setPropertyBackground(const char *colour)
{
    m_ui->frame_property->setStyleSheet(
        QStringLiteral("QFrame#frame_property{background:%1;border-bottom-left-radius:4px;border-bottom-right-radius:4px;}")
            .arg(QLatin1String(colour)));
}

void ZFileThumbItemWidget::onOpenProject()
{
    const QFileInfo file(m_record.path);
    if (file.exists())
        ::revealFile(file.canonicalFilePath());
    else
        ZTipDlg::warning(this, tr("打开目录"), tr("工程文件不存在!"), ZTipDlg::Ok);
}

void ZFileThumbItemWidget::showEvent(QShowEvent *event)
{
    QLabel *image = m_ui->label_image;
    const QPixmap shown = image->pixmap(Qt::ReturnByValue);
    // Shown at this size already: the picture stands; another size is made from the cover again
    if (m_hasCover && !image->size().isEmpty() && (shown.isNull() || shown.size() != image->size())) {
        if (m_cover.isNull())
            m_cover = loadCover();
    }
    if (!m_cover.isNull() && !image->size().isEmpty()) {
        QPixmap scaled = QPixmap::fromImage(m_cover.scaled(image->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QBitmap mask(scaled.size());
        mask.fill(Qt::color0);
        QPainter painter(&mask);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.setPen(Qt::color1);
        painter.setBrush(Qt::color1);
        painter.drawRoundedRect(QRect(QPoint(0, 0), scaled.size()), 4, 4);
        painter.end();
        scaled.setMask(mask);
        image->setPixmap(scaled);
        m_cover = QImage();
    }
    QWidget::showEvent(event);
}

void ZFileThumbItemWidget::enterEvent(QEvent *event)
{
    setPropertyBackground("#3f4040");
    QWidget::enterEvent(event);
}

void ZFileThumbItemWidget::leaveEvent(QEvent *event)
{
    setPropertyBackground("#2c2c2c");
    QWidget::leaveEvent(event);
}

void ZFileThumbItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit openProject(m_record);
    QWidget::mouseReleaseEvent(event);
}

void ZFileThumbItemWidget::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = contextMenu();
    // Let go after its action ran (the action is triggered after the menu hides)
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater, Qt::UniqueConnection);
    menu->popup(event->globalPos());
}

bool ZFileThumbItemWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->label_name && event->type() == QEvent::Resize) {
        const QString fileName = m_record.name.section(QLatin1Char('/'), -1);
        const int width = static_cast<QResizeEvent *>(event)->size().width();
        m_ui->label_name->setText(m_ui->label_name->fontMetrics().elidedText(fileName, Qt::ElideRight, width));
    }
    return QWidget::eventFilter(watched, event);
}
