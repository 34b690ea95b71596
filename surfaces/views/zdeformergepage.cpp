#include "surfaces/views/zdeformergepage.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagewarp.h"
#include "engine/core/ivideoplayercom.h"
#include "model/stage/st_monitoredititem.h"
#include "model/stage/zdeformergemanager.h"
#include "model/stage/zmonitoritem.h"
#include "base/core/zmsgengine.h"
#include "model/projector/zrenderimagemaker.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "model/stage/zrenderwindow.h"
#include "base/core/ishortcutkeys.h"
#include "base/core/zshowengine.h"
#include "base/core/zmessageids.h"
#include "model/stage/zstageitem.h"
#include "model/stage/zstagemanager.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const char *const kStageGuid = "{149E763C-327B-4438-A932-65C8D4131485}";
const char *const kHint = "在输出屏上“Alt+双击”可显示对应屏幕的投影融合窗口";

struct GridColour {
    const char *name;
    int r, g, b;
};
const GridColour kGridColours[] = {{"红", 255, 0, 0},     {"橙", 255, 125, 0},   {"黄", 255, 255, 0}, {"绿", 51, 255, 99},
                                   {"青", 0, 255, 255},   {"蓝", 0, 0, 255},     {"紫", 255, 0, 255}, {"黑", 0, 0, 0},
                                   {"白", 255, 255, 255}, {"灰", 125, 125, 125}};

const QString kPagePictures = QStringLiteral(":/monitoredit/Resources/monitoredit/");
const QString kPageResetPicture = QStringLiteral(":/settingPanel/Resources/settingPanel/btn_huanyuan_dis_nor_hot_pre.png");
const QString kPageDialogPictures = QStringLiteral(":/dialog/Resources/dialog/");
const QString kPageBlendPictures = QStringLiteral(":/deforMerge/Resources/deforMerge/");

// A picture button: the strip's four frames (disabled, normal, hover, pressed); with a checked
// strip, checkable and drawn from that strip while checked
ZUILIB::ZToolButton *pictureButton(QWidget *parent, const char *name, const QString &tip, int side, const QString &strip,
                                   const QString &checkedStrip = QString())
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    button->setFixedSize(side, side);
    button->setFocusPolicy(Qt::NoFocus);
    if (checkedStrip.isEmpty())
        ZUILIB::setButtonImage(button, ZUILIB::sharedImage(strip));
    else
        ZUILIB::setCheckedImages(button, ZUILIB::sharedImage(strip), ZUILIB::sharedImage(checkedStrip));
    return button;
}

// The warp and blend page switch: text on #2a2a2b, the checked one in #2680ed over a 3-px bar
ZUILIB::ZToolButton *pageButton(QWidget *parent, const char *name, const QString &text)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    ZUILIB::setButtonPainterFrom(button, [](QPainter &p, const ZUILIB::ZToolButton::ToolOption &option) {
        const QRect view = p.viewport();
        p.fillRect(view, QColor(0x2a, 0x2a, 0x2b));
        const bool checked = option.state & ZUILIB::ZToolButton::Checked;
        const QColor accent(0x26, 0x80, 0xed);
        p.setPen(checked ? accent : QColor(0xee, 0xee, 0xee));
        p.drawText(view, Qt::AlignCenter, option.text);
        if (checked)
            p.fillRect(QRect(view.left(), view.bottom() - 2, view.width(), 3), accent);
    });
    return button;
}

// The toolkit's check-box look: its indicator pictures at the left, the text after them
ZUILIB::ZToolButton *checkBox(QWidget *parent, const char *name, const QString &text, bool checked)
{
    auto *box = new ZUILIB::ZToolButton(parent);
    box->setObjectName(QLatin1String(name));
    box->setText(text);
    ZUILIB::setCheckBoxStyle(box);
    box->setChecked(checked);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedSize(24 + box->fontMetrics().horizontalAdvance(text), 22);
    return box;
}

QComboBox *comboBox(QWidget *parent, const char *name, const QStringList &items, int width)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    if (width > 0)
        box->setFixedWidth(width);
    return box;
}

QWidget *renderView(QWidget *parent, const char *name)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setAttribute(Qt::WA_NativeWindow);
    view->setAttribute(Qt::WA_PaintOnScreen);
    view->setAttribute(Qt::WA_NoSystemBackground);
    view->setStyleSheet(QStringLiteral("background:#0b0b0b;"));
    view->setUpdatesEnabled(false);
    view->setFocusPolicy(Qt::StrongFocus);
    view->setMouseTracking(true);
    view->setMinimumSize(64, 36);
    view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return view;
}

} // namespace

ZDeforMergePage::ZDeforMergePage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ZDeforMergePage"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(tr("投影融合"));
    buildForm();
    wireForm();
    initFrameMachine();
    shortcutKeys()->addScopeShortcuts(
        this, {{QStringLiteral("Ctrl+Z"), QKeySequence(Qt::CTRL + Qt::Key_Z), [this] { undo(); }},
               {QStringLiteral("Ctrl+Y"), QKeySequence(Qt::CTRL + Qt::Key_Y), [this] { redo(); }}});
    ZMsgEngine::instance()->subscribe(this, ZMsg::BlendCurveEdited);
    ZMsgEngine::instance()->subscribe(this, ZMsg::CanvasRemoving);
    if (ZStageManager *stages = ZStageManager::instance())
        m_stage = stages->findStage(QLatin1String(kStageGuid));
    resize(680, 626);
}

void ZDeforMergePage::buildForm()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_title = new QFrame(this);
    m_title->setObjectName(QStringLiteral("frame"));
    m_title->setFixedHeight(30);
    m_title->setStyleSheet(QStringLiteral("background:#3472c0;"));
    m_title->setMouseTracking(true);
    auto *titleRow = new QHBoxLayout(m_title);
    titleRow->setContentsMargins(10, 0, 6, 0);
    m_titleLabel = new QLabel(tr("投影融合"), m_title);
    m_titleLabel->setObjectName(QStringLiteral("label"));
    m_titleLabel->setFixedWidth(200);
    m_titleLabel->setStyleSheet(QStringLiteral("color: rgb(250, 250, 250);"));
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSize(11);
    m_titleLabel->setFont(titleFont);
    titleRow->addWidget(m_titleLabel);
    titleRow->addStretch();
    m_btnMax = pictureButton(m_title, "btn_Max", QString(), 24, kPageDialogPictures + QStringLiteral("btn_zuidahua_dis_nor_hot_pre.png"),
                             kPageDialogPictures + QStringLiteral("btn_huanyuan_dis_nor_hot_pre.png"));
    m_btnClose = pictureButton(m_title, "btn_Close", QString(), 24, kPageDialogPictures + QStringLiteral("btn_close_dis_nor_hot_pre.png"));
    titleRow->addWidget(m_btnMax);
    titleRow->addWidget(m_btnClose);
    outer->addWidget(m_title);

    m_body = new QFrame(this);
    m_body->setObjectName(QStringLiteral("frame_8"));
    m_body->setStyleSheet(QStringLiteral("#frame_8{border:1px solid #3472c0;background-color: rgb(60, 61, 65);}"));
    m_body->setMouseTracking(true);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(20, 15, 20, 0);

    auto *switchRow = new QHBoxLayout;
    auto *switchFrame = new QFrame(m_body);
    switchFrame->setObjectName(QStringLiteral("frame_Switch"));
    switchFrame->setFixedSize(181, 30);
    switchFrame->setStyleSheet(QStringLiteral("#frame_Switch{background:#0b0b0b;}"));
    auto *switchButtons = new QHBoxLayout(switchFrame);
    switchButtons->setContentsMargins(0, 0, 0, 0);
    switchButtons->setSpacing(1);
    m_btnDefor = pageButton(switchFrame, "btn_Defor", tr("几何变形"));
    m_btnMerge = pageButton(switchFrame, "btn_Merge", tr("融合带"));
    auto *pages = new QButtonGroup(this);
    for (QPushButton *button : {m_btnDefor, m_btnMerge}) {
        button->setCheckable(true);
        button->setMaximumSize(90, 30);
        button->setFocusPolicy(Qt::NoFocus);
        pages->addButton(button);
        switchButtons->addWidget(button);
    }
    pages->setExclusive(true);
    m_btnDefor->setChecked(true);
    switchRow->addWidget(switchFrame);
    switchRow->addStretch();
    m_btnGridlineOut = checkBox(m_body, "btn_GridlineOut", tr("输出网格线"), false);
    switchRow->addWidget(m_btnGridlineOut);
    body->addLayout(switchRow);
    auto *separator = new QLabel(m_body);
    separator->setObjectName(QStringLiteral("label_Mark"));
    separator->setFixedHeight(1);
    separator->setStyleSheet(QStringLiteral("background: rgb(42, 42, 43);"));
    body->addWidget(separator);

    m_stack = new QStackedWidget(m_body);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    body->addWidget(m_stack, 1);

    // Warp page
    auto *warpPage = new QWidget(m_stack);
    warpPage->setObjectName(QStringLiteral("page_Defor"));
    auto *warpLayout = new QVBoxLayout(warpPage);
    warpLayout->setContentsMargins(0, 0, 0, 0);
    auto *controls = new QFrame(warpPage);
    controls->setObjectName(QStringLiteral("frame_2"));
    controls->setFixedHeight(55);
    auto *controlsRow = new QHBoxLayout(controls);
    controlsRow->setContentsMargins(0, 0, 0, 0);
    controlsRow->addWidget(new QLabel(tr("校正模式："), controls));
    m_adjustMode = comboBox(controls, "cmb_adjustMode", {tr("线性校正"), tr("透视校正"), tr("全面校正"), tr("桶形校正")}, 120);
    controlsRow->addWidget(m_adjustMode);
    m_btnAdjustReset = pictureButton(controls, "btn_AdjustReset", tr("重置"), 14, kPageResetPicture);
    m_btnInput = pictureButton(controls, "btn_Input", tr("导入"), 18, kPageBlendPictures + QStringLiteral("btn_daoru_dis_nor_hot_pre.png"));
    m_btnOutput = pictureButton(controls, "btn_Output", tr("导出"), 18, kPageBlendPictures + QStringLiteral("btn_daochu_dis_nor_hot_pre.png"));
    controlsRow->addWidget(m_btnAdjustReset);
    controlsRow->addWidget(m_btnInput);
    controlsRow->addWidget(m_btnOutput);
    controlsRow->addStretch();
    controlsRow->addWidget(new QLabel(tr("网格："), controls));
    QStringList colours;
    for (const GridColour &c : kGridColours)
        colours << tr(c.name);
    m_gridColor = comboBox(controls, "cmb_GridColor", colours, 0);
    m_gridColor->setCurrentIndex(-1);
    controlsRow->addWidget(m_gridColor);
    m_btnViewImage = checkBox(controls, "btn_ViewImage", tr("显示图像"), true);
    controlsRow->addWidget(m_btnViewImage);
    warpLayout->addWidget(controls);
    m_warpView = renderView(warpPage, "render_Defor");
    warpLayout->addWidget(m_warpView, 1);
    m_pointsRow = new QFrame(warpPage);
    m_pointsRow->setObjectName(QStringLiteral("frame_3"));
    m_pointsRow->setFixedHeight(40);
    auto *pointsRow = new QHBoxLayout(m_pointsRow);
    pointsRow->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *name;
        const char *tip;
        const char *picture;
    } pointButtons[] = {{"btn_AddHPoint", "添加水平控制点", "btn_addhpoint"},
                        {"btn_DeleteHPoint", "删除水平控制点", "btn_deletehpoint"},
                        {"btn_AddVPoint", "添加垂直控制点", "btn_addvpoint"},
                        {"btn_DeleteVPoint", "删除垂直控制点", "btn_deletevpoint"},
                        {"btn_DeleteAllPoint", "删除全部控制点", "btn_deleteallpoint"}};
    for (const auto &b : pointButtons)
        pointsRow->addWidget(pictureButton(m_pointsRow, b.name, tr(b.tip), 22,
                                           kPagePictures + QLatin1String(b.picture) + QStringLiteral("_dis_nor_hot_pre.png")));
    pointsRow->addStretch();
    pointsRow->addWidget(new QLabel(QStringLiteral("X"), m_pointsRow));
    m_editX = new QLineEdit(m_pointsRow);
    m_editX->setObjectName(QStringLiteral("lineEdit_X"));
    pointsRow->addWidget(m_editX);
    pointsRow->addWidget(new QLabel(QStringLiteral("Y"), m_pointsRow));
    m_editY = new QLineEdit(m_pointsRow);
    m_editY->setObjectName(QStringLiteral("lineEdit_Y"));
    pointsRow->addWidget(m_editY);
    for (QLineEdit *edit : {m_editX, m_editY}) {
        edit->setFixedSize(70, 22);
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(new QIntValidator(edit));
    }
    pointsRow->addWidget(new QLabel(tr("速度："), m_pointsRow));
    m_speed = comboBox(m_pointsRow, "cmb_Speed", {tr("慢"), tr("中"), tr("快")}, 0);
    pointsRow->addWidget(m_speed);
    warpLayout->addWidget(m_pointsRow);
    auto *hint = new QLabel(tr(kHint), warpPage);
    hint->setObjectName(QStringLiteral("label_2"));
    warpLayout->addWidget(hint);
    m_stack->addWidget(warpPage);

    // Blend page
    auto *blendPage = new QWidget(m_stack);
    blendPage->setObjectName(QStringLiteral("page_Merge"));
    auto *blendLayout = new QVBoxLayout(blendPage);
    blendLayout->setContentsMargins(0, 0, 0, 0);
    auto *blendControls = new QFrame(blendPage);
    blendControls->setObjectName(QStringLiteral("frame_4"));
    blendControls->setFixedHeight(55);
    auto *blendRow = new QHBoxLayout(blendControls);
    blendRow->setContentsMargins(0, 0, 0, 0);
    m_mergeMode = comboBox(blendControls, "cmb_MergeMode",
                           {tr("添加融合带"), tr("左"), tr("右"), tr("上"), tr("下"), tr("多边形"), tr("椭圆")}, 120);
    blendRow->addWidget(m_mergeMode);
    m_btnMergeReset = pictureButton(blendControls, "btn_MergeReset", tr("重置"), 14, kPageResetPicture);
    blendRow->addWidget(m_btnMergeReset);
    m_btnUseMerge = checkBox(blendControls, "btn_UseMerge", tr("启用"), true);
    blendRow->addWidget(m_btnUseMerge);
    m_btnCurve = pictureButton(blendControls, "btn_Curve", tr("边缘融合曲线"), 18, kPagePictures + QStringLiteral("btn_curve_dis_nor_hot_pre.png"));
    blendRow->addWidget(m_btnCurve);
    blendRow->addWidget(new QLabel(tr("暗场补偿："), blendControls));
    m_dark = new QSpinBox(blendControls);
    m_dark->setObjectName(QStringLiteral("spinBox_dark"));
    m_dark->setFixedSize(86, 22);
    m_dark->setAlignment(Qt::AlignCenter);
    m_dark->setRange(0, 100);
    m_dark->setKeyboardTracking(true);
    blendRow->addWidget(m_dark);
    blendRow->addStretch();
    m_mergeModes = new QButtonGroup(this);
    m_mergeModes->setExclusive(true);
    const struct {
        const char *name;
        const char *tip;
        const char *picture;
    } modeButtons[] = {{"btn_mergeMove", "移动状态", "mergemove"}, {"btn_mergeZoom", "缩放状态", "mergezoom"},
                       {"btn_mergeRotate", "旋转状态", "mergerotate"}};
    for (const auto &b : modeButtons) {
        const QString picture = QLatin1String(b.picture) + QStringLiteral("_dis_nor_hot_pre.png");
        ZUILIB::ZToolButton *button = pictureButton(blendControls, b.name, tr(b.tip), 18, kPagePictures + QStringLiteral("btn_") + picture,
                                                    kPagePictures + QStringLiteral("btn_sel") + picture);
        m_mergeModes->addButton(button);
        blendRow->addWidget(button);
    }
    m_mergeModes->buttons().first()->setChecked(true);
    blendLayout->addWidget(blendControls);
    m_blendView = renderView(blendPage, "render_Merge");
    blendLayout->addWidget(m_blendView, 1);
    m_bottomRow = new QFrame(blendPage);
    m_bottomRow->setObjectName(QStringLiteral("frame_7"));
    auto *bottom = new QHBoxLayout(m_bottomRow);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(new QLabel(tr("显示："), m_bottomRow));
    m_mergeView = comboBox(m_bottomRow, "cmb_MergeView", {tr("实时图像"), tr("白"), tr("黑"), tr("红"), tr("绿"), tr("蓝")}, 0);
    bottom->addWidget(m_mergeView);
    auto *hint2 = new QLabel(tr(kHint), m_bottomRow);
    hint2->setObjectName(QStringLiteral("label_4"));
    bottom->addWidget(hint2, 1);
    blendLayout->addWidget(m_bottomRow);
    m_stack->addWidget(blendPage);

    outer->addWidget(m_body, 1);
    for (QObject *watched : {static_cast<QObject *>(m_warpView), static_cast<QObject *>(m_blendView),
                             static_cast<QObject *>(m_pointsRow), static_cast<QObject *>(m_bottomRow),
                             static_cast<QObject *>(m_body), static_cast<QObject *>(m_dark), static_cast<QObject *>(this)})
        watched->installEventFilter(this);
    setMouseTracking(true);
    setMinimumSize(560, 420);
}

void ZDeforMergePage::wireForm()
{
    connect(m_btnMax, &QAbstractButton::toggled, this, [this](bool on) { on ? showMaximized() : showNormal(); });
    connect(m_btnClose, &QAbstractButton::clicked, this, [this] {
        removeFromPageMap();
        close();
        deleteLater();
    });
    connect(m_btnDefor, &QPushButton::clicked, this, [this] { m_stack->setCurrentIndex(0); });
    connect(m_btnMerge, &QPushButton::clicked, this, [this] { m_stack->setCurrentIndex(1); });
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int) {
        applyViewColourToOutput(false);
        updateOutputPictures();
    });
    connect(m_btnGridlineOut, &QAbstractButton::toggled, this, [this](bool) { updateOutputPictures(); });
    connect(m_adjustMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) { changeWarpKind(index); });
    connect(m_btnAdjustReset, &QAbstractButton::clicked, this, [this] { resetWarp(); });
    connect(m_btnInput, &QAbstractButton::clicked, this, [this] { importWarp(); });
    connect(m_btnOutput, &QAbstractButton::clicked, this, [this] { exportWarp(); });
    connect(m_gridColor, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_warp && index >= 0 && index < int(std::size(kGridColours)))
            m_warp->SetGridColor(kGridColours[index].r, kGridColours[index].g, kGridColours[index].b);
    });
    connect(m_btnViewImage, &QAbstractButton::toggled, this, [this](bool on) {
        for (ZRenderRectBase *rect : warpEditorRects())
            rect->setVisible(on, true);
    });
    const struct {
        const char *name;
        void (CImageWarp::*operation)();
    } pointOps[] = {{"btn_AddHPoint", &CImageWarp::AddHorizontalPoints},
                    {"btn_DeleteHPoint", &CImageWarp::DeleteHorizontalPoints},
                    {"btn_AddVPoint", &CImageWarp::AddVerticalPoints},
                    {"btn_DeleteVPoint", &CImageWarp::DeleteVerticalPoints},
                    {"btn_DeleteAllPoint", &CImageWarp::DeleteAddedPoints}};
    for (const auto &op : pointOps) {
        auto *button = findChild<QAbstractButton *>(QLatin1String(op.name));
        auto operation = op.operation;
        connect(button, &QAbstractButton::clicked, this, [this, operation] {
            if (!m_warp)
                return;
            (m_warp.get()->*operation)();
            refreshWarpView();
            applyWarpMapToEditor();
            applyWarpMapToOutput();
        });
    }
    connect(m_editX, &QLineEdit::editingFinished, this, [this] { editPointPosition(); });
    connect(m_editY, &QLineEdit::editingFinished, this, [this] { editPointPosition(); });
    connect(m_speed, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { m_step = index == 2 ? 20 : index == 1 ? 10 : 1; });
    connect(m_mergeMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) { addBlendRegion(index); });
    connect(m_btnMergeReset, &QAbstractButton::clicked, this, [this] { resetBlend(); });
    connect(m_btnUseMerge, &QAbstractButton::toggled, this, [this](bool on) {
        if (!m_blend)
            return;
        on ? m_blend->EnableRegion() : m_blend->DisableRegion();
        applyBlendMap();
    });
    connect(m_btnCurve, &QAbstractButton::clicked, this, [this] { openCurveDialog(); });
    connect(m_dark, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int level) { applyDarkCompensation(level); });
    const QList<QAbstractButton *> modes = m_mergeModes->buttons();
    for (int i = 0; i < modes.size(); ++i) {
        connect(modes[i], &QAbstractButton::toggled, this, [this, i](bool on) {
            if (!m_blend || !on)
                return;
            if (i == 0)
                m_blend->ChangeToDefaultMode();
            else if (i == 1)
                m_blend->ChangeToScaleMode();
            else
                m_blend->ChangeToRotateMode();
        });
    }
    connect(m_mergeView, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int) {
        applyViewColourToEditor();
        applyViewColourToOutput(false);
    });
}

ZDeforMergePage::~ZDeforMergePage()
{
    // After a project close the page has already handed everything back
    if (!m_closing) {
        applyViewColourToOutput(true);
        removeAllRects();
        commitToManager();
        releaseMakers();
    }
    delete m_warpWindow;
    m_warpWindow = nullptr;
    delete m_blendWindow;
    m_blendWindow = nullptr;
    removeFromPageMap();
}

void ZDeforMergePage::removeFromPageMap()
{
    ZDeforMergeManager *manager = ZDeforMergeManager::instance();
    if (!manager)
        return;
    auto &pages = manager->getPageMap();
    for (auto it = pages.begin(); it != pages.end();) {
        if (it.value().data() == this || it.value().isNull())
            it = pages.erase(it);
        else
            ++it;
    }
}

void ZDeforMergePage::setMonitor(ZMonitorItem *monitor)
{
    m_monitor = monitor;
    if (!monitor)
        return;
    const QString title = tr("投影融合") + QStringLiteral("-") + monitor->getInfo().name;
    m_titleLabel->setText(title);
    setWindowTitle(title);
    m_dark->setValue(monitor->getInfo().darkCompensate);
}

void ZDeforMergePage::setScreenItem(const std::weak_ptr<st_MonitorEditItem> &item)
{
    m_screenItem = item;
    if (const std::shared_ptr<st_MonitorEditItem> entry = item.lock())
        setMonitor(entry->monitor);
}

void ZDeforMergePage::showAt(ZDeforMergePage *page, const QPoint &position)
{
    if (!page)
        return;
    page->setWindowFlags(page->windowFlags() | Qt::WindowStaysOnTopHint);
    page->setGeometry(QRect(position, page->size()));
    page->show();
    page->raise();
    page->activateWindow();
}

void ZDeforMergePage::commitToManager()
{
    if (m_monitor && (m_warp || m_blend))
        ZDeforMergeManager::instance()->watchDeforMergeTuple(m_monitor.data(), m_warp, m_blend);
}

int ZDeforMergePage::findGridColorIndex(int red, int green, int blue)
{
    for (int i = 0; i < int(std::size(kGridColours)); ++i)
        if (kGridColours[i].r == red && kGridColours[i].g == green && kGridColours[i].b == blue)
            return i;
    return -1;
}

void ZDeforMergePage::customEvent(QEvent *event)
{
    const int id = int(event->type());
    if (id == ZMsg::BlendCurveEdited) {
        event->accept();
        applyBlendMap();
    } else if (id == ZMsg::CanvasRemoving) {
        event->accept();
        if (!m_built)
            return;
        if (ZRenderRectManager *rects = ZRenderRectManager::instance())
            for (ZRenderRectBase *rect : warpEditorRects() + blendEditorRects())
                rects->removeRenderRect(rect);
        m_warpRects.clear();
        m_blendRects.clear();
        buildWarpCanvasRects();
        buildBlendCanvasRects();
        refreshWarpView();
        applyWarpMapToOutput();
        applyWarpMapToEditor();
        applyBlendMap();
    }
}

void ZDeforMergePage::paintEvent(QPaintEvent *event)
{
    if (IVideoPlayerCOM *engine = ZShowEngine::player())
        engine->InvalidateRender();
    QDialog::paintEvent(event);
}

void ZDeforMergePage::showEvent(QShowEvent *event)
{
    if (event)
        QDialog::showEvent(event);
    m_normalGeometry = normalGeometry();
    // Built once: a later show (a restore from minimised) keeps the one set of rects
    if (!m_monitor || m_built)
        return;
    m_built = true;
    // The engine windows bind the views' native windows once the page's flags are final (a flag
    // change re-creates the native windows)
    m_warpWindow = new ZRenderWindow(m_warpView);
    m_warpWindow->setName(QStringLiteral("变形窗口"));
    m_warpWindow->setBackColor(0xff2a2a2b);
    m_blendWindow = new ZRenderWindow(m_blendView);
    m_blendWindow->setName(QStringLiteral("融合窗口"));
    m_blendWindow->setBackColor(0xff2a2a2b);
    m_warpWindow->resize(m_warpView->width(), m_warpView->height());
    m_blendWindow->resize(m_blendView->width(), m_blendView->height());
    const QVector<PointRect> areas = ZDeforMergeManager::adaptePointRectWithSacale(m_blendView->width(), m_blendView->height());
    m_adjustArea = areas.value(0);
    m_pictureArea = areas.value(1);
    buildWarpCanvasRects();
    buildBlendCanvasRects();
    resizeWarpGridImage();
    loadEditObjects();
    applyBlendMap();
    createRangeFrame();
    onBlendViewResized();
}

bool ZDeforMergePage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_warpView) {
        if (event->type() == QEvent::Resize) {
            onWarpViewResized();
            onBlendViewResized();
            return false;
        }
        return warpViewEvent(event);
    }
    if (watched == m_blendView) {
        if (event->type() == QEvent::Resize) {
            onBlendViewResized();
            onWarpViewResized();
            return false;
        }
        return blendViewEvent(event);
    }
    if (watched == m_dark && event->type() == QEvent::KeyPress) {
        // Keypad Enter neither closes nor accepts the page
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter)
            return true;
        return false;
    }
    if (watched == this) {
        if (event->type() == QEvent::WindowActivate) {
            m_title->setStyleSheet(QStringLiteral("background:#3472c0;"));
            m_body->setStyleSheet(QStringLiteral("#frame_8{border:1px solid #3472c0;background-color:rgb(60,61,65);}"));
        } else if (event->type() == QEvent::WindowDeactivate) {
            m_title->setStyleSheet(QStringLiteral("background:#54545a;"));
            m_body->setStyleSheet(QStringLiteral("#frame_8{border:1px solid #54545a;background-color:rgb(60,61,65);}"));
        }
        return false;
    }
    if ((watched == m_body || watched == m_pointsRow || watched == m_bottomRow) && event->type() == QEvent::Enter)
        enterFrameContent();
    return false;
}
