#include "surfaces/timeline/widgets/ztimeprogramwidget.h"

#include "surfaces/timeline/effects/ztimeeffectview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QTime>
#include <QVBoxLayout>

#include "base/common/widgets/zadaptivefilter.h"
#include "platform/zconfig/zconfiger.h"
#include "base/common/widgets/zdragline.h"
#include "surfaces/shell/freelayout/zfreelayoutitem.h"
#include "surfaces/shell/freelayout/zfreelayoutwidget.h"
#include "base/common/widgets/zitemdelegate.h"
#include "base/common/widgets/zlistitemdragline.h"
#include "base/common/widgets/zmaskwidget.h"
#include "base/common/widgets/zmenu.h"
#include "base/common/zobjectseeker.h"
#include "surfaces/timeline/widgets/ztimecellitem.h"
#include "surfaces/timeline/widgets/ztimecontrolitem.h"
#include "surfaces/timeline/effects/ztimeeffect.h"
#include "surfaces/timeline/widgets/ztimefileitem.h"
#include "surfaces/timeline/widgets/ztimelayeritem.h"
#include "surfaces/timeline/effects/ztimeline.h"
#include "surfaces/timeline/widgets/ztimelinebuttons.h"
#include "drivers/timeline/ztimelinefile.h"
#include "surfaces/timeline/widgets/ztimelineheader.h"
#include "drivers/timeline/ztimelinecontrol.h"
#include "drivers/timeline/ztimelinelayer.h"
#include "drivers/timeline/ztimelineprogram.h"
#include "surfaces/timeline/widgets/ztimelinewidget.h"
#include "surfaces/timeline/widgets/ztimepointer.h"
#include "base/toolkit/uilib/ztoolbutton.h"

namespace {
int columnWidth()
{
    return ZConfiger::instance()->getConfigInt(QStringLiteral("TimeLineWidth"));
}

QString clockText(qint64 ms, const QString &format)
{
    return QTime(0, 0).addMSecs(int(qBound<qint64>(0, ms, 86399999))).toString(format);
}

ZUILIB::ZToolButton *toolButton(QWidget *parent, const char *name, int side, const QString &tip)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(side, side);
    button->setToolTip(tip);
    return button;
}

QLabel *label(QWidget *parent, const char *name, const QString &style, const QString &text)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(QLatin1String(name));
    result->setStyleSheet(style);
    result->setAttribute(Qt::WA_TranslucentBackground);
    return result;
}
} // namespace

ZTimeProgramWidget::ZTimeProgramWidget(ZTimeLineProgram *program, QWidget *parent)
    : QWidget(parent), m_program(program)
{
    buildForm();
    setFocusPolicy(Qt::StrongFocus);
    m_timeLine = program->timeLine();
    m_ruler->setTimeLine(m_timeLine);
    const int w = columnWidth();
    m_pointer = new ZTimePointer(m_timeLine, QMargins(w, 36, -18, -26), this);
    m_pointer->setProperty("__mark", true);
    m_snapOverlay = new ZMaskWidget(w, 0, -18, -4, m_layers);
    m_snapOverlay->setProperty("__mark", true);
    m_effectOverlay = new ZMaskWidget(w, 0, -18, 0, m_effectArea);
    m_effectOverlay->setProperty("__mark", true);
    m_selectionOverlay = new ZMaskWidget(0, 0, 0, 0, m_layers);
    for (ZMaskWidget *mask : {m_snapOverlay, m_effectOverlay, m_selectionOverlay}) {
        mask->show();
        mask->raise();
    }
    m_pointer->raise();
    m_layers->setItemDelegate(ZItemDelegate::create());
    m_layers->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    if (program->isMain()) {
        ztimelinebuttons::setImage(m_close, QStringLiteral("icon_clearchabo_stop.png"), QStringLiteral("✖"));
        m_close->setToolTip(tr("停止所有插播"));
        m_chabo->hide();
        m_out->hide();
    }
    m_bottomLine->setDeltaAdjuster([this](int &delta) {
        const int height = m_listItem ? m_listItem->sizeHint().height() : this->height();
        if (height + delta < 100)
            delta = 100 - height;
    });
    connect(m_bottomLine, &ZDragLine::dragDown, this, [this](int delta) {
        if (m_listItem)
            m_listItem->setSizeHint(QSize(100, m_listItem->sizeHint().height() + delta));
    });
    connect(m_layers, &QListWidget::currentItemChanged, this, &ZTimeProgramWidget::changeLayer);
    if (m_timeLine) {
        connect(m_scrollBar, &QScrollBar::valueChanged, m_timeLine, &ZTimeLine::setCurrentTime);
        connect(m_timeLine, &ZTimeLine::currentTimeChanged, m_scrollBar, &QScrollBar::setValue);
        connect(m_timeLine, &ZTimeLine::rangeRanged, this, &ZTimeProgramWidget::updateScrollRange);
        connect(m_timeLine, &ZTimeLine::spacingChanged, this, &ZTimeProgramWidget::updateScrollRange);
        connect(m_timeLine, &ZTimeLine::pointTimeChanged, this, &ZTimeProgramWidget::updateTimeLabels);
        // Rows follow scrolls and zooms of the scale
        const auto repaintRows = [this] {
            for (ZTimeLayerItem *row : rows())
                row->updateTimePart();
            m_effectOverlay->update();
        };
        connect(m_timeLine, &ZTimeLine::currentTimeChanged, this, repaintRows);
        connect(m_timeLine, &ZTimeLine::spacingChanged, this, repaintRows);
    }
    connect(this, &ZTimeProgramWidget::cellRegionChanged, this, &ZTimeProgramWidget::onCellRegionRange);
    updateScrollRange();
    m_splitRatio = 0.5;
    layoutCenter();
    for (QWidget *watched : {static_cast<QWidget *>(m_layers->viewport()), static_cast<QWidget *>(m_name), m_splitter,
                             m_header})
        watched->installEventFilter(this);
    if (program->isMain())
        m_offsetTime->hide();
    else
        m_offsetTime->setText(clockText(program->insertOffset(), QStringLiteral("hh:mm:ss.zzz")));
    m_columnLine = new ZDragLine(Qt::Vertical, m_body);
    m_columnLine->setObjectName(QStringLiteral("__dragLine"));
    m_columnLine->setLineWidth(2);
    m_columnLine->setStyleSheet(QStringLiteral("background-color: rgb(11, 11, 11)"));
    auto *adaptive = new ZAdaptiveFilter(m_columnLine);
    adaptive->setCallback([this](QWidget *, QSize size) { m_columnLine->setFixedHeight(size.height()); });
    for (QWidget *left : {m_timeLeft, m_downLeft, static_cast<QWidget *>(m_title)})
        left->setProperty("__time_left", true);
    m_columnLine->move(w - 2, 0);
    m_columnLine->raise();
    m_columnLine->setDeltaAdjuster([this](int &delta) {
        const int x = m_columnLine->x() + delta;
        delta = qBound(60, x, 400) - m_columnLine->x();
    });
    connect(m_columnLine, &ZDragLine::dragDown, this, &ZTimeProgramWidget::changeTimeLineWidth);
    updateName();
    setPlaying(program->isProgramPlaying());
    connectMirror();
}

ZTimeProgramWidget *ZTimeProgramWidget::of(const ZTimeLineProgram *program)
{
    return program ? qobject_cast<ZTimeProgramWidget *>(program->panelWidget()) : nullptr;
}

void ZTimeProgramWidget::connectMirror()
{
    connect(m_program, &ZTimeLineProgram::layerAdded, this, &ZTimeProgramWidget::addLayerRow);
    connect(m_program, &ZTimeLineProgram::layerRemoved, this,
            [this](ZTimeLineLayer *layer) { removeLayerRow(ZTimeLayerItem::of(layer)); });
    connect(m_program, &ZTimeLineProgram::layerSelected, this,
            [this](ZTimeLineLayer *layer) { selectLayerRow(ZTimeLayerItem::of(layer)); });
    connect(m_program, &ZTimeLineProgram::playingChanged, this, &ZTimeProgramWidget::setPlaying);
    connect(m_program, &ZTimeLineProgram::currentItemChanged, this, &ZTimeProgramWidget::showCurrentItem);
    connect(m_program, &ZTimeLineProgram::durationChanged, this, [this] {
        updateScrollRange();
        updateTimeLabels();
    });
    connect(m_program, &ZTimeLineProgram::nameChanged, this, &ZTimeProgramWidget::updateName);
}

void ZTimeProgramWidget::addLayerRow(ZTimeLineLayer *layer, int layerIndex, int height)
{
    auto *row = new ZTimeLayerItem(layer);
    layer->setRowWidget(row);
    insertLayerRow(layerIndex, row, height);
}

void ZTimeProgramWidget::showCurrentItem(ZTimeLineFile *file, ZTimeLineControl *control)
{
    if (file)
        setCurrentCell(file->cell());
    else if (control)
        setCurrentCell(control->cell());
    else
        setCurrentCell(nullptr);
}

ZTimeProgramWidget::~ZTimeProgramWidget()
{
    // The window still names this panel as its content: it goes first, without taking the panel
    if (m_outWindow) {
        setParent(nullptr);
        delete m_outWindow.data();
    }
}

void ZTimeProgramWidget::buildForm()
{
    setObjectName(QStringLiteral("ZTimeProgramWidget"));
    resize(919, 650);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(QStringLiteral("background-color:rgb(11,11,11);\n"));
    auto *column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_3"));
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);

    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setFixedHeight(36);
    m_header->setStyleSheet(QStringLiteral("background-color: #282828;\ncolor: rgb(255, 255, 255);"));
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setSpacing(0);
    headerRow->setContentsMargins(0, 0, 0, 0);
    const int w = columnWidth();
    m_title = new QFrame(m_header);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setFixedWidth(w);
    m_title->setAttribute(Qt::WA_TranslucentBackground);
    auto *titleRow = new QHBoxLayout(m_title);
    titleRow->setSpacing(4);
    titleRow->setContentsMargins(6, 0, 0, 0);
    m_extend = toolButton(m_title, "extend", 14, QString());
    ztimelinebuttons::setChecked(m_extend, QStringLiteral("btn_downjiemu_dis_nor_hot_pre.png"), QStringLiteral("▾"),
                                 QStringLiteral("btn_upjiemu_dis_nor_hot_pre.png"), QStringLiteral("▸"));
    m_chabo = label(m_title, "chabo", QStringLiteral("font: 14px \"微软雅黑\";\ncolor: #e8c740;"), tr("[插播]"));
    m_name = label(m_title, "name", QStringLiteral("font: 14px \"微软雅黑\";\ncolor: #ffffff"), tr("预案名称"));
    m_name->setFixedWidth(150);
    titleRow->addWidget(m_extend);
    titleRow->addWidget(m_chabo);
    titleRow->addWidget(m_name);
    titleRow->addStretch();
    headerRow->addWidget(m_title);
    auto *controls = new QHBoxLayout;
    controls->setSpacing(10);
    controls->setContentsMargins(0, 0, 6, 0);
    auto *playPlane = new QWidget(m_header);
    playPlane->setObjectName(QStringLiteral("playplane"));
    playPlane->setFixedWidth(92);
    auto *playRow = new QHBoxLayout(playPlane);
    playRow->setSpacing(16);
    playRow->setContentsMargins(0, 0, 0, 0);
    m_play = toolButton(playPlane, "play", 18, tr("播放"));
    ztimelinebuttons::setChecked(m_play, QStringLiteral("btn_zanting_dis_nor_hot_pre.png"), QStringLiteral("❚❚"),
                                 QStringLiteral("btn_tingzhibofang_dis_nor_hot_pre.png"), QStringLiteral("▶"));
    m_play->setChecked(true);
    m_stop = toolButton(playPlane, "stop", 18, tr("停止"));
    ztimelinebuttons::setImage(m_stop, QStringLiteral("btn_tingzhi_dis_nor_hot_pre.png"), QStringLiteral("■"));
    m_close = toolButton(playPlane, "close", 18, tr("停止插播"));
    ztimelinebuttons::setImage(m_close, QStringLiteral("icon_selchabo_stop.png"), QStringLiteral("✕"));
    for (QWidget *button : {m_play, m_stop, m_close})
        playRow->addWidget(button);
    playRow->addStretch();
    controls->addWidget(playPlane);
    auto *times = new QHBoxLayout;
    times->setSpacing(20);
    const QString beginStyle = QStringLiteral("font: 15px \"微软雅黑\";\ncolor: #eeeeee;");
    m_beginTime = label(m_header, "beginTime", beginStyle, QStringLiteral("00:00:00:000"));
    m_endTime = label(m_header, "endTime", QStringLiteral("font: 15px \"微软雅黑\";\ncolor: #999999;"),
                      QStringLiteral("00:00:00:000"));
    times->addWidget(m_beginTime);
    times->addWidget(m_endTime);
    controls->addLayout(times);
    controls->addStretch();
    m_offsetTime = label(m_header, "offsetTime", beginStyle, QStringLiteral("00:00:00:000"));
    controls->addWidget(m_offsetTime);
    m_out = toolButton(m_header, "out", 14, tr("弹出"));
    ztimelinebuttons::setChecked(m_out, QStringLiteral("btn_tanchu_dis_nor_hot_pre.png"), QStringLiteral("⇱"),
                                 QStringLiteral("btn_tanhui_dis_nor_hot_pre.png"), QStringLiteral("⇲"));
    controls->addWidget(m_out);
    headerRow->addLayout(controls, 1);
    column->addWidget(m_header);

    m_body = new QFrame(this);
    m_body->setObjectName(QStringLiteral("body"));
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setSpacing(1);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    auto *ccc = new QWidget(m_body);
    ccc->setObjectName(QStringLiteral("ccc"));
    ccc->setFixedHeight(32);
    ccc->setStyleSheet(QStringLiteral("background-color: #1d1d1d ;"));
    auto *rulerRow = new QHBoxLayout(ccc);
    rulerRow->setSpacing(0);
    rulerRow->setContentsMargins(0, 0, 0, 0);
    m_timeLeft = new QWidget(ccc);
    m_timeLeft->setObjectName(QStringLiteral("timeLeft"));
    m_timeLeft->setFixedWidth(w);
    auto *leftRow = new QHBoxLayout(m_timeLeft);
    leftRow->setSpacing(10);
    leftRow->setContentsMargins(20, 0, 10, 0);
    auto *addLayer = toolButton(m_timeLeft, "addLayer", 18, tr("添加图层"));
    ztimelinebuttons::setImage(addLayer, QStringLiteral("btn_tianjiatuceng_dis_nor_hot_pre.png"), QStringLiteral("+"));
    auto *insertLayer = toolButton(m_timeLeft, "insertLayer", 18, tr("插入图层"));
    ztimelinebuttons::setImage(insertLayer, QStringLiteral("btn_charutuceng_dis_nor_hot_pre.png"), QStringLiteral("↑"));
    auto *removeLayer = toolButton(m_timeLeft, "removeLayer", 18, tr("删除图层"));
    ztimelinebuttons::setImage(removeLayer, QStringLiteral("btn_delete_dis_nor_hot_pre.png"), QStringLiteral("−"));
    auto *setting = toolButton(m_timeLeft, "setting", 18, tr("设置"));
    ztimelinebuttons::setImage(setting, QStringLiteral("btn_set_dis_nor_hot_pre.png"), QStringLiteral("⚙"));
    leftRow->addWidget(addLayer);
    leftRow->addWidget(insertLayer);
    leftRow->addWidget(removeLayer);
    leftRow->addStretch();
    leftRow->addWidget(setting);
    rulerRow->addWidget(m_timeLeft);
    m_ruler = new ZTimeLineHeader(ccc);
    m_ruler->setObjectName(QStringLiteral("timeLine"));
    rulerRow->addWidget(m_ruler, 1);
    auto *zoom = new QWidget(ccc);
    zoom->setObjectName(QStringLiteral("widget_2"));
    zoom->setFixedWidth(18);
    auto *zoomColumn = new QVBoxLayout(zoom);
    zoomColumn->setSpacing(0);
    zoomColumn->setContentsMargins(3, 0, 3, 0);
    auto *large = toolButton(zoom, "large", 12, tr("放大时间间隔[+]"));
    ztimelinebuttons::setImage(large, QStringLiteral("btn_fangda_dis_nor_hot_pre.png"), QStringLiteral("+"));
    auto *little = toolButton(zoom, "little", 12, tr("缩小时间间隔[-]"));
    ztimelinebuttons::setImage(little, QStringLiteral("btn_suoxiao_dis_nor_hot_pre.png"), QStringLiteral("−"));
    zoomColumn->addWidget(large);
    zoomColumn->addWidget(little);
    rulerRow->addWidget(zoom);
    bodyColumn->addWidget(ccc);

    m_center = new QWidget(m_body);
    m_center->setObjectName(QStringLiteral("center"));
    auto *centerColumn = new QVBoxLayout(m_center);
    centerColumn->setSpacing(0);
    centerColumn->setContentsMargins(0, 0, 0, 0);
    m_layers = new QListWidget(m_center);
    m_layers->setObjectName(QStringLiteral("layer"));
    m_layers->setFrameShape(QFrame::NoFrame);
    m_layers->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_layers->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_layers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_layers->setStyleSheet(QStringLiteral("QScrollBar:vertical {background: rgb(44, 45, 46);}"));
    m_layers->setFocusPolicy(Qt::NoFocus);
    m_splitter = new QWidget(m_center);
    m_splitter->setObjectName(QStringLiteral("splitter"));
    m_splitter->setFixedHeight(12);
    m_splitter->setCursor(Qt::SplitVCursor);
    m_effectArea = new QWidget(m_center);
    m_effectArea->setObjectName(QStringLiteral("effectW"));
    auto *effectRow = new QHBoxLayout(m_effectArea);
    effectRow->setSpacing(0);
    effectRow->setContentsMargins(0, 0, 0, 0);
    centerColumn->addWidget(m_layers);
    centerColumn->addWidget(m_splitter);
    centerColumn->addWidget(m_effectArea);
    bodyColumn->addWidget(m_center, 1);

    auto *ddd = new QWidget(m_body);
    ddd->setObjectName(QStringLiteral("ddd"));
    ddd->setFixedHeight(22);
    ddd->setStyleSheet(QStringLiteral("background-color: #2c2d2e"));
    auto *bottomRow = new QHBoxLayout(ddd);
    bottomRow->setSpacing(0);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    m_downLeft = new QWidget(ddd);
    m_downLeft->setObjectName(QStringLiteral("downLeft"));
    m_downLeft->setFixedWidth(w);
    auto *downRow = new QHBoxLayout(m_downLeft);
    downRow->setSpacing(14);
    downRow->setContentsMargins(14, 0, 14, 0);
    downRow->addStretch();
    m_addEffect = toolButton(m_downLeft, "addEffect", 18, tr("添加效果"));
    ztimelinebuttons::setImage(m_addEffect, QStringLiteral("btn_add_dis_nor_hot_pre.png"), QStringLiteral("+"));
    m_addEffect->setEnabled(false);
    downRow->addWidget(m_addEffect);
    bottomRow->addWidget(m_downLeft);
    m_scrollBar = new QScrollBar(Qt::Horizontal, ddd);
    m_scrollBar->setObjectName(QStringLiteral("horizontalScrollBar"));
    bottomRow->addWidget(m_scrollBar, 1);
    auto *corner = new QLabel(ddd);
    corner->setObjectName(QStringLiteral("label_2"));
    corner->setFixedWidth(18);
    bottomRow->addWidget(corner);
    bodyColumn->addWidget(ddd);
    column->addWidget(m_body, 1);

    m_bottomLine = new ZHorizontalDragLine(this);
    m_bottomLine->setObjectName(QStringLiteral("dragLine"));
    m_bottomLine->setFixedHeight(4);
    m_bottomLine->setStyleSheet(QStringLiteral("background-color: rgb(11, 11, 11);"));
    column->addWidget(m_bottomLine);
    QMetaObject::connectSlotsByName(this);
}

int ZTimeProgramWidget::duration() const
{
    return m_program->duration();
}

void ZTimeProgramWidget::insertLayerRow(int layerIndex, ZTimeLayerItem *row, int height)
{
    auto *item = new QListWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(100, QVariant::fromValue(row));
    m_layers->insertItem(qBound(0, m_layers->count() - layerIndex, m_layers->count()), item);
    auto *wrapper = new ZListItemDragLine(item, row, QColor(11, 11, 11), 1, Qt::Vertical);
    wrapper->setObjectName(QStringLiteral("layerWidget"));
    wrapper->inHotZone = [this](int, int h, QPoint pos) { return canResizeRow(h, pos); };
    item->setSizeHint(QSize(100, qBound(32, height, 100) + 1));
    m_layers->setItemWidget(item, wrapper);
    row->setListItem(item);
}

void ZTimeProgramWidget::removeLayerRow(ZTimeLayerItem *row)
{
    QListWidgetItem *item = row ? row->listItem() : nullptr;
    if (!item)
        return;
    if (m_layers->currentItem() == item) {
        const int at = m_layers->row(item);
        if (m_layers->count() == 1)
            m_layers->setCurrentRow(-1);
        else
            m_layers->setCurrentRow(at + 1 < m_layers->count() ? at + 1 : at - 1);
    }
    // The row goes with its layer mirror, not with the list
    if (QWidget *wrapper = m_layers->itemWidget(item)) {
        row->setParent(nullptr);
        m_layers->removeItemWidget(item);
        Q_UNUSED(wrapper)
    }
    row->setListItem(nullptr);
    delete item;
}

void ZTimeProgramWidget::selectLayerRow(ZTimeLayerItem *row)
{
    if (!row || !row->listItem())
        return;
    m_layerChangeGuard = true;
    m_layers->setCurrentItem(row->listItem());
    m_layers->scrollToItem(row->listItem());
    m_layerChangeGuard = false;
}

void ZTimeProgramWidget::updateName()
{
    m_name->setText(m_program->name());
}

void ZTimeProgramWidget::setPlaying(bool playing)
{
    m_play->setChecked(!playing);
}

void ZTimeProgramWidget::setActive(bool active)
{
    m_name->setStyleSheet(active ? QStringLiteral("font-family: MicrosoftYaHei;font-size: 14px;font-weight: normal; color: #2687fe;")
                                 : QStringLiteral("font-family: MicrosoftYaHei;font-size: 14px;font-weight: normal;color: #ffffff;"));
}

void ZTimeProgramWidget::setCloseButtonVisible(bool visible)
{
    m_close->setVisible(visible);
}

void ZTimeProgramWidget::setOutWindowVisible(bool visible)
{
    if (m_outWindow)
        m_outWindow->setVisible(visible);
}

void ZTimeProgramWidget::updateRowState()
{
    if (!m_program->isMain() || !m_listItem || !m_listItem->listWidget())
        return;
    QListWidget *canvas = m_listItem->listWidget();
    const int n = canvas->count();
    m_extend->setVisible(n != 1);
    m_bottomLine->setVisible(n != 1);
    if (n == 1) {
        m_listItem->setSizeHint(QSize(100, canvas->viewport()->height()));
        m_extend->setChecked(false);
        if (!m_canvasListFilter) {
            m_canvasListFilter = canvas;
            canvas->installEventFilter(this);
        }
    } else if (m_canvasListFilter) {
        canvas->removeEventFilter(this);
        m_canvasListFilter = nullptr;
    }
}

void ZTimeProgramWidget::updateScrollRange()
{
    if (!m_timeLine)
        return;
    m_scrollBar->setRange(0, qMax(0, duration() - m_timeLine->visibleSpan()));
    m_scrollBar->setPageStep(m_timeLine->visibleSpan());
    m_scrollBar->setSingleStep(qMax(1, int(10 * m_timeLine->spacing())));
}

void ZTimeProgramWidget::updateTimeLabels()
{
    if (!m_timeLine)
        return;
    m_beginTime->setText(clockText(m_timeLine->pointTime(), QStringLiteral("hh:mm:ss.zzz")));
    m_endTime->setText(clockText(duration() - m_timeLine->pointTime(), QStringLiteral("hh:mm:ss:zzz")));
    m_header->update();
}

void ZTimeProgramWidget::repaintPointer()
{
    m_pointer->update();
}

void ZTimeProgramWidget::addEffectView(QWidget *view)
{
    if (view && m_effectArea->layout())
        m_effectArea->layout()->addWidget(view);
}

void ZTimeProgramWidget::removeEffectView(QWidget *view)
{
    if (!view || !m_effectArea->layout())
        return;
    m_effectArea->layout()->removeWidget(view);
    view->hide();
}

ZTimeEffectView *ZTimeProgramWidget::effectViewOf(ZTimeCellItem *cell)
{
    auto *file = qobject_cast<ZTimeFileItem *>(cell);
    return file && file->file() ? qobject_cast<ZTimeEffectView *>(file->file()->effectView()) : nullptr;
}

void ZTimeProgramWidget::layoutCenter()
{
    const int h = m_center->height() - m_splitter->height();
    const int listHeight = int(h * m_splitRatio);
    m_layers->setFixedHeight(qMax(0, listHeight));
    m_effectArea->setFixedHeight(qMax(0, h - listHeight));
}

void ZTimeProgramWidget::changeTimeLineWidth(int delta)
{
    ZConfiger *config = ZConfiger::instance();
    config->setConfigValue(QStringLiteral("TimeLineWidth"), columnWidth() + delta);
    QList<QWidget *> roots;
    if (QObject *window = ObjectSeeker(this).allAncestors(false).inherits("ZTimeLineWidget").findOne())
        roots.append(static_cast<QWidget *>(window));
    if (QObject *layout = ObjectSeeker(this).allAncestors(false).inherits("ZFreeLayoutWidget").findOne()) {
        for (QWidget *out : static_cast<QWidget *>(layout)->findChildren<QWidget *>(QStringLiteral("__out_timeLine")))
            roots.append(out);
    }
    if (roots.isEmpty())
        roots.append(this);
    for (QWidget *root : roots) {
        for (QWidget *widget : root->findChildren<QWidget *>())
            applyTimeLineWidth(widget);
    }
}

void ZTimeProgramWidget::applyTimeLineWidth(QWidget *widget)
{
    const int w = columnWidth();
    if (auto *row = qobject_cast<ZRenderWidget *>(widget))
        row->setHeaderWidth(w - 2);
    if (widget->objectName() == QLatin1String("__dragLine"))
        widget->move(w - 2, 0);
    if (widget->property("__time_left").toBool())
        widget->setFixedWidth(w);
    if (widget->property("__mark").toBool()) {
        if (auto *mask = qobject_cast<ZMaskWidget *>(widget)) {
            const auto o = mask->offsets();
            mask->setOffsets(w, o[1], o[2], o[3]);
        }
    }
}

bool ZTimeProgramWidget::canResizeRow(int height, const QPoint &pos) const
{
    return pos.y() >= height - 5 && pos.x() <= columnWidth();
}

void ZTimeProgramWidget::on_play_clicked()
{
    m_program->playProgram(!m_program->isProgramPlaying());
}

void ZTimeProgramWidget::on_play_toggled(bool checked)
{
    m_play->setToolTip(checked ? tr("播放") : tr("暂停"));
}

void ZTimeProgramWidget::on_stop_clicked()
{
    m_program->stopProgram();
}

void ZTimeProgramWidget::on_close_clicked()
{
    if (m_program->isMain())
        m_program->removeOtherPrograms();
    else
        m_program->removeProgram();
}

void ZTimeProgramWidget::on_up_clicked()
{
    QListWidget *canvas = m_listItem ? m_listItem->listWidget() : nullptr;
    const int row = canvas ? canvas->row(m_listItem) : -1;
    if (row > 0)
        if (auto *other = canvas->item(row - 1)->data(100).value<ZTimeProgramWidget *>())
            m_program->swapProgram(other->program());
}

void ZTimeProgramWidget::on_down_clicked()
{
    QListWidget *canvas = m_listItem ? m_listItem->listWidget() : nullptr;
    const int row = canvas ? canvas->row(m_listItem) : -1;
    if (row >= 0 && row + 1 < canvas->count())
        if (auto *other = canvas->item(row + 1)->data(100).value<ZTimeProgramWidget *>())
            m_program->swapProgram(other->program());
}

void ZTimeProgramWidget::on_out_clicked()
{
    if (m_program->isMain())
        return;
    if (m_outWindow) {
        m_out->setToolTip(tr("弹出"));
        QListWidget *canvas = m_listItem ? m_listItem->listWidget() : nullptr;
        QWidget *shell = canvas ? canvas->itemWidget(m_listItem) : nullptr;
        if (shell && shell->layout()) {
            setParent(shell);
            shell->layout()->addWidget(this);
        }
        delete m_outWindow.data();
        m_outWindow = nullptr;
        if (canvas)
            canvas->setRowHidden(canvas->row(m_listItem), false);
        m_extend->show();
        m_bottomLine->show();
        show();
        m_out->setChecked(false);
        return;
    }
    auto *layout = static_cast<QWidget *>(ObjectSeeker(this).allAncestors(false).inherits("ZFreeLayoutWidget").findOne());
    if (!layout) {
        m_out->setChecked(false);
        return; // only the main window's free layout takes a popped-out panel
    }
    m_out->setToolTip(tr("收回"));
    QSize s = size();
    if (!m_body->isVisible()) {
        s = QSize(width(), m_expandedHeight);
        m_extend->setChecked(false);
    }
    const QPoint topLeft = layout->rect().center() - QPoint(s.width() / 2, s.height() / 2) - QPoint(3, 26);
    auto *window = new ZFreeLayoutItem(tr("时间轴-%1").arg(m_program->name()), this, layout);
    window->setObjectName(QStringLiteral("__out_timeLine"));
    window->setGeometry(QRect(topLeft, QSize(s.width() + 6, s.height() + 29)));
    window->show();
    m_outWindow = window;
    m_bottomLine->hide();
    if (QListWidget *canvas = m_listItem ? m_listItem->listWidget() : nullptr)
        canvas->setRowHidden(canvas->row(m_listItem), true);
    m_extend->hide();
}

void ZTimeProgramWidget::on_setting_clicked()
{
    m_program->intputDuration();
}

void ZTimeProgramWidget::on_extend_toggled(bool)
{
    if (m_body->isVisible() || (!isVisible() && !m_body->isHidden())) {
        m_expandedHeight = height();
        m_body->hide();
        m_bottomLine->hide();
        if (m_listItem)
            m_listItem->setSizeHint(QSize(100, m_header->height() + 1));
        setContentsMargins(0, 0, 0, 1);
    } else {
        m_body->show();
        m_bottomLine->show();
        if (m_listItem)
            m_listItem->setSizeHint(QSize(100, m_expandedHeight));
        setContentsMargins(0, 0, 0, 0);
    }
}

void ZTimeProgramWidget::on_expand_clicked()
{
    m_splitRatio = 0.5;
    layoutCenter();
}

void ZTimeProgramWidget::on_shrink_clicked()
{
    m_splitRatio = 1.0;
    layoutCenter();
}

void ZTimeProgramWidget::on_large_clicked()
{
    if (m_timeLine) {
        m_timeLine->setSpacing(m_timeLine->spacing() * 0.5);
        updateScrollRange();
    }
}

void ZTimeProgramWidget::on_little_clicked()
{
    if (m_timeLine) {
        m_timeLine->setSpacing(m_timeLine->spacing() * 2);
        updateScrollRange();
    }
}

void ZTimeProgramWidget::on_addLayer_clicked()
{
    m_program->addLayer(-1);
}

void ZTimeProgramWidget::on_insertLayer_clicked()
{
    if (m_layers->currentRow() >= 0)
        m_program->addLayer(m_layers->count() - m_layers->currentRow() - 1);
}

void ZTimeProgramWidget::on_removeLayer_clicked()
{
    if (ZTimeLayerItem *row = rowOfListRow(m_layers->currentRow()))
        m_program->removeLayer(row->layer());
}

void ZTimeProgramWidget::on_addEffect_clicked()
{
    auto *file = qobject_cast<ZTimeFileItem *>(m_currentCell);
    ZTimeEffect *effects = file && file->file() ? file->file()->timeEffect() : nullptr;
    if (!effects)
        return;
    QMenu *menu = effects->createMenu();
    menu->exec(m_addEffect->mapToGlobal(QPoint(m_addEffect->width(), 0)));
    menu->deleteLater();
}

void ZTimeProgramWidget::changeLayer(QListWidgetItem *current, QListWidgetItem *previous)
{
    ZTimeLayerItem *now = current ? current->data(100).value<ZTimeLayerItem *>() : nullptr;
    if (ZTimeLayerItem *old = previous ? previous->data(100).value<ZTimeLayerItem *>() : nullptr)
        old->setSelected(false);
    if (now)
        now->setSelected(true);
    if (!m_layerChangeGuard)
        m_program->setCurrentLayer(now ? now->layer() : nullptr);
}

void ZTimeProgramWidget::onCellRegionRange(ZTimeCellItem *)
{
    m_effectOverlay->update();
}

ZTimeLayerItem *ZTimeProgramWidget::rowOfListRow(int row) const
{
    QListWidgetItem *item = m_layers->item(row);
    return item ? item->data(100).value<ZTimeLayerItem *>() : nullptr;
}

QList<ZTimeLayerItem *> ZTimeProgramWidget::rows() const
{
    QList<ZTimeLayerItem *> result;
    for (int i = 0; i < m_layers->count(); ++i) {
        if (ZTimeLayerItem *row = rowOfListRow(i))
            result.append(row);
    }
    return result;
}

ZTimeLayerItem *ZTimeProgramWidget::layerRowAt(const QPoint &listPos) const
{
    QListWidgetItem *item = m_layers->itemAt(listPos);
    return item ? item->data(100).value<ZTimeLayerItem *>() : nullptr;
}

bool ZTimeProgramWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvasListFilter && event->type() == QEvent::Resize && m_listItem) {
        m_listItem->setSizeHint(QSize(100, static_cast<QListWidget *>(watched)->viewport()->height()));
        return false;
    }
    if (watched == m_splitter) {
        if (event->type() == QEvent::Paint) {
            QPainter painter(m_splitter);
            painter.fillRect(m_splitter->rect(), QColor(QStringLiteral("#0b0b0b")));
            painter.setPen(QColor(QStringLiteral("#3c3d41")));
            painter.drawLine(0, 6, m_splitter->width(), 6);
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() & Qt::LeftButton) {
                const int h = m_center->height() - m_splitter->height();
                int y = m_center->mapFromGlobal(mouse->globalPos()).y();
                y = qMin(qMax(y, 50), h - 50);
                m_splitRatio = h > 0 ? double(y) / h : 0.5;
                layoutCenter();
            }
        }
    } else if (watched == m_name && event->type() == QEvent::ContextMenu) {
        auto *menu = new ZMenu(QStringList{tr("保存"), tr("另存为")}, nullptr);
        connect(menu, &ZMenu::clicked, this, [this](const QString &text) {
            if (text == tr("保存"))
                m_program->saveProgram();
            else if (text == tr("另存为"))
                m_program->saveProgramAs();
        });
        menu->exec(QCursor::pos());
        menu->deleteLater();
        return true;
    } else if (watched == m_header && event->type() == QEvent::Paint && !m_body->isVisible() && m_timeLine
               && duration() > 0) {
        QPainter painter(m_header);
        painter.fillRect(QRect(0, 0, int(double(m_timeLine->pointTime()) / duration() * m_header->width()),
                               m_header->height()),
                         QColor(QStringLiteral("#323232")));
    } else if (watched == m_layers->viewport() && event->type() == QEvent::Wheel) {
        if (static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier) {
            event->ignore();
            return true;
        }
        m_selectionOverlay->update();
    }
    return QWidget::eventFilter(watched, event);
}

void ZTimeProgramWidget::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ControlModifier) {
        if (event->key() == Qt::Key_C) {
            copySelection();
        } else if (event->key() == Qt::Key_X) {
            copySelection();
            deleteSelection();
        } else if (event->key() == Qt::Key_V) {
            paste(QCursor::pos());
        }
    } else if (mods & Qt::ShiftModifier) {
        if (event->key() == Qt::Key_Delete)
            on_removeLayer_clicked();
        else if (event->key() == Qt::Key_I)
            on_insertLayer_clicked();
    } else if (m_timeLine && event->key() == Qt::Key_Minus) {
        m_timeLine->setSpacing(m_timeLine->spacing() * 2);
    } else if (m_timeLine && event->key() == Qt::Key_Equal) {
        m_timeLine->setSpacing(m_timeLine->spacing() * 0.5);
    } else if (event->key() == Qt::Key_Delete) {
        deleteSelection();
    }
    QWidget::keyPressEvent(event);
}

void ZTimeProgramWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(11, 11, 11));
}

void ZTimeProgramWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutCenter();
}
