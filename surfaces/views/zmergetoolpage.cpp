#include "surfaces/views/zmergetoolpage.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "meshfold/ccalibtool.h"
#include "meshfold/ccoloradjust.h"
#include "base/core/zmsgengine.h"
#include "base/core/zmessageids.h"
#include "base/core/zmessages.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {

const char *const kRowStyle = ".QFrame{\npadding-left:1px;\nbackground-color: rgb(60, 61, 65);\n}\n\nQFrame{\ncolor:#bbbbbb;\n}";

QFrame *row(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFixedHeight(30);
    frame->setStyleSheet(QLatin1String(kRowStyle));
    return frame;
}

} // namespace

ZMergeToolPage::ZMergeToolPage(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZMergeToolPage"));
    resize(580, 374);
    setFixedSize(580, 374);
    setStyleSheet(QStringLiteral("QWidget{\nbackground-color: rgb(60, 61, 65);}"));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->setContentsMargins(0, 0, 0, 0);

    m_canvas = new QWidget(this);
    m_canvas->setObjectName(QStringLiteral("render_Tool"));
    m_canvas->setFixedHeight(250);
    m_canvas->setStyleSheet(QStringLiteral("background:#0b0b0b;"));
    m_canvas->setFocusPolicy(Qt::StrongFocus);
    m_canvas->installEventFilter(this);
    layout->addWidget(m_canvas);

    QFrame *modes = row(this, "frame_4");
    auto *modesRow = new QHBoxLayout(modes);
    modesRow->setContentsMargins(0, 0, 0, 0);
    auto *area = new QLabel(tr("区域："), modes);
    area->setObjectName(QStringLiteral("label_Name_3"));
    area->setFixedWidth(50);
    modesRow->addWidget(area);
    auto *local = new ZUILIB::ZToolButton(modes);
    local->setText(tr("本地曲线"));
    local->setObjectName(QStringLiteral("btn_LocalCurve"));
    auto *free = new ZUILIB::ZToolButton(modes);
    free->setText(tr("自由曲线"));
    free->setObjectName(QStringLiteral("btn_FreeCurve"));
    m_local = local;
    m_free = free;
    auto *modeGroup = new QButtonGroup(this);
    for (ZUILIB::ZToolButton *button : {local, free}) {
        ZUILIB::setRadioStyle(button);
        button->setCheckable(true);
        button->setFixedSize(100, 28);
        modeGroup->addButton(button);
        modesRow->addWidget(button);
    }
    modeGroup->setExclusive(true);
    modesRow->addStretch();
    layout->addWidget(modes);

    QFrame *channels = row(this, "frame_3");
    auto *channelRow = new QHBoxLayout(channels);
    channelRow->setContentsMargins(0, 0, 0, 0);
    auto *channelLabel = new QLabel(tr("通道："), channels);
    channelLabel->setObjectName(QStringLiteral("label_Name_2"));
    channelRow->addWidget(channelLabel);
    m_channels = new QButtonGroup(this);
    m_channels->setExclusive(true);
    const char *names[] = {"btn_gray", "btn_red", "btn_green", "btn_blue"};
    const char *pictures[] = {"rgball", "rgbr", "rgbg", "rgbb"};
    const QString folder = QStringLiteral(":/deforMerge/Resources/deforMerge/btn_");
    for (int i = 0; i < 4; ++i) {
        auto *button = new ZUILIB::ZToolButton(channels);
        button->setObjectName(QLatin1String(names[i]));
        const QString picture = QLatin1String(pictures[i]) + QStringLiteral("_dis_nor_hot_pre.png");
        ZUILIB::setIndicatorImages(button, ZUILIB::sharedImage(folder + picture),
                                   ZUILIB::sharedImage(folder + QStringLiteral("sel") + picture));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(24, 24);
        m_channels->addButton(button, i);
        channelRow->addWidget(button);
    }
    m_channels->button(0)->setChecked(true);
    m_reset = new QPushButton(tr("重置"), channels);
    m_reset->setObjectName(QStringLiteral("btn_reset"));
    m_reset->setFixedWidth(60);
    m_reset->setMaximumHeight(22);
    m_reset->setStyleSheet(QStringLiteral("background:#257FED; color:white; border-radius: 2px;"));
    channelRow->addWidget(m_reset);
    channelRow->addStretch();
    layout->addWidget(channels);

    m_freeRow = row(this, "frame_Free");
    auto *freeLayout = new QHBoxLayout(m_freeRow);
    freeLayout->setContentsMargins(0, 0, 0, 0);
    auto *hint = new QLabel(tr("“左键点击”增加折线点，“右键点击”增加曲线点，“Del或拖拽区域外”为删除点"), m_freeRow);
    hint->setObjectName(QStringLiteral("label_free_2"));
    hint->setStyleSheet(QStringLiteral("color:#eeeeee;"));
    freeLayout->addWidget(hint);
    layout->addWidget(m_freeRow);

    m_localRow = row(this, "frame_Local");
    auto *localLayout = new QHBoxLayout(m_localRow);
    localLayout->setContentsMargins(0, 0, 0, 0);
    m_slider = new ZSlider(Qt::Horizontal, m_localRow);
    m_slider->setObjectName(QStringLiteral("sider_"));
    m_slider->setFixedWidth(400);
    m_slider->setRange(0, 100);
    m_slider->setValue(10);
    m_value = new QLabel(QStringLiteral("0.20"), m_localRow);
    m_value->setObjectName(QStringLiteral("value_"));
    m_value->setFixedWidth(40);
    m_value->setStyleSheet(QStringLiteral("color:#eeeeee;"));
    localLayout->addWidget(m_slider);
    localLayout->addWidget(m_value);
    localLayout->addStretch();
    layout->addWidget(m_localRow);
    layout->addStretch();

    connect(m_channels, QOverload<int, bool>::of(&QButtonGroup::buttonToggled), this, [this](int id, bool) { chooseChannel(id); });
    connect(m_local, &QPushButton::toggled, this, [this](bool on) {
        m_localRow->setVisible(on);
        m_freeRow->setVisible(!on);
        if (!m_curve || !on)
            return;
        showParameter(m_curve->SetAdjustMode(0), true);
        m_canvas->update();
    });
    connect(m_free, &QPushButton::toggled, this, [this](bool on) {
        m_localRow->setVisible(!on);
        m_freeRow->setVisible(on);
        if (!m_curve || !on)
            return;
        m_curve->SetAdjustMode(1);
        m_canvas->update();
    });
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_value->setText(QString::number(v / 100.0, 'g', 6));
        if (!m_curve)
            return;
        m_curve->SetAdjustParams(v / 100.0);
        edited();
    });
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (!m_curve)
            return;
        m_curve->StatusReset();
        showParameter(m_curve->SetAdjustMode(m_local->isChecked() ? 0 : 1), false);
        edited();
    });
}

ZMergeToolPage::~ZMergeToolPage() = default;

void ZMergeToolPage::setColorAdjust(const std::shared_ptr<CColorAdjust> &blend)
{
    m_blend = blend;
    m_curve = blend ? blend->CalibRegionWhiteCurve() : nullptr;
    if (!m_curve)
        return;
    m_curve->ChangeRange(m_canvas->width(), m_canvas->height());
    if (m_curve->GetAdjustMode() != 0) {
        m_free->setChecked(true);
    } else {
        m_local->setChecked(true);
    }
    m_localRow->setVisible(m_local->isChecked());
    m_freeRow->setVisible(m_free->isChecked());
}

void ZMergeToolPage::chooseChannel(int channel)
{
    if (!m_blend)
        return;
    CCalibTool *curve = nullptr;
    switch (channel) {
    case 0:
        curve = m_blend->CalibRegionWhiteCurve();
        break;
    case 1:
        curve = m_blend->CalibRegionRedCurve();
        break;
    case 2:
        curve = m_blend->CalibRegionGreenCurve();
        break;
    default:
        curve = m_blend->CalibRegionBlueCurve();
        break;
    }
    if (!curve)
        return;
    m_curve = curve;
    m_curve->ChangeRange(m_canvas->width(), m_canvas->height());
    const double parameter = m_curve->SetAdjustMode(m_local->isChecked() ? 0 : 1);
    if (m_local->isChecked())
        showParameter(parameter, false);
    m_canvas->update();
}

void ZMergeToolPage::showParameter(double parameter, bool signalsLive)
{
    const int v = int(parameter * 100);
    if (signalsLive) {
        m_slider->setValue(v);
    } else {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(v);
    }
    m_value->setText(QString::number(v / 100.0, 'g', 6));
}

void ZMergeToolPage::edited()
{
    m_canvas->update();
    zmsg::post<ZMsg::BlendCurveEdited>(nullptr, true);
}

bool ZMergeToolPage::onOk()
{
    if (m_curve)
        m_curve->EndWithOK();
    return true;
}

void ZMergeToolPage::onCancel()
{
    if (m_curve)
        m_curve->EndWithOK();
}

void ZMergeToolPage::paintCanvas()
{
    const int w = m_canvas->width();
    const int h = m_canvas->height();
    if (!m_curve || w <= 0 || h <= 0)
        return;
    if (m_bufferWidth != w || m_bufferHeight != h) {
        m_curve->ChangeRange(w, h);
        m_buffer = QByteArray(w * h * 4, '\0');
        m_bufferWidth = w;
        m_bufferHeight = h;
    }
    m_buffer.fill('\0');
    m_curve->GetPic(reinterpret_cast<unsigned char *>(m_buffer.data()));
    QImage picture(reinterpret_cast<const uchar *>(m_buffer.constData()), w, h, w * 4, QImage::Format_ARGB32);
    QImage shown = picture.copy();
    {
        QPainter text(&shown);
        text.setPen(QPen(QColor(0x99, 0x99, 0x99), 1));
        text.drawText(QRect(0, h - 26, 180, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("  ") + tr("左侧为融合带外侧"));
    }
    QPainter painter(m_canvas);
    painter.fillRect(m_canvas->rect(), QColor(0x0b, 0x0b, 0x0b));
    painter.drawImage(m_canvas->rect(), shown);
}

bool ZMergeToolPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_canvas || !m_curve)
        return ZDialogContentBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_canvas->setFocus(Qt::MouseFocusReason);
        if (mouse->buttons() == Qt::LeftButton)
            m_curve->MouseLButtonDown(mouse->x(), mouse->y());
        else if (mouse->buttons() == Qt::RightButton)
            m_curve->MouseRButtonDown(mouse->x(), mouse->y());
        edited();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == Qt::LeftButton)
            m_curve->MouseLButtonMove(mouse->x(), mouse->y());
        else if (mouse->buttons() == Qt::RightButton)
            m_curve->MouseRButtonMove(mouse->x(), mouse->y());
        else
            return false;
        edited();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_curve->MouseLButtonUp(mouse->x(), mouse->y());
        zmsg::post<ZMsg::BlendCurveEdited>(nullptr, true);
        return true;
    }
    case QEvent::KeyPress: {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
            m_curve->PointMoveDelta(0, 1);
            break;
        case Qt::Key_Down:
            m_curve->PointMoveDelta(0, -1);
            break;
        case Qt::Key_Left:
            m_curve->PointMoveDelta(-0.01, 0);
            break;
        case Qt::Key_Right:
            m_curve->PointMoveDelta(0.01, 0);
            break;
        case Qt::Key_Delete:
            m_curve->PointDelete();
            break;
        default:
            break;
        }
        edited();
        return true;
    }
    case QEvent::Resize:
        m_curve->ChangeRange(m_canvas->width(), m_canvas->height());
        return false;
    case QEvent::Paint:
        paintCanvas();
        return true;
    default:
        return ZDialogContentBase::eventFilter(watched, event);
    }
}
