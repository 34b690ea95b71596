#include "surfaces/dialogs/panels/zetainputsrcargpage.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdprogramfilelock.h"
#include "surfaces/dialogs/panels/zbasesettingcommand.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "model/show/zetaprogramitem.h"
#include "surfaces/shell/widgets/zintvalidator.h"
#include "base/core/zmsgengine.h"
#include "base/core/zpointrect.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/rects/zrenderrectbase.h"
#include "model/rects/zrenderrectmanager.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/core/zmessages.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"
#include "actions/user/zfileflows.h"
#include "model/media/zmediatypes.h"

namespace zetainputsrcargpage {
constexpr int AlphaKind = 25;
constexpr int ClipKind = 26;
const QString HeldKey = QStringLiteral("RT_MousePressInZetaCanvas");
} // namespace zetainputsrcargpage

using namespace zetainputsrcargpage;

ZetaInputSrcArgPage::ZetaInputSrcArgPage(QWidget *parent) : QWidget(parent)
{
    setupForm();
    const QString pictures = QStringLiteral(":/settingPanel/Resources/settingPanel/");
    const std::pair<ZUILIB::ZToolButton *, std::pair<const char *, QString>> looks[] = {
        {btn_rstCut, {"btn_huanyuan_dis_nor_hot_pre.png", tr("裁剪复位")}},
        {btnMoveUpLayer, {"btn_shangyiceng_dis_nor_hot_press.png", tr("上移一层")}},
        {btnMoveDownLayer, {"btn_xiayiceng_dis_nor_hot_press.png", tr("下移一层")}},
        {btnMoveToTopLayer, {"btn_zhiding_dis_nor_hot_press.png", tr("置顶")}},
        {btnMoveToButtonLayer, {"btn_zhidi_dis_nor_hot_press.png", tr("置底")}},
    };
    for (const auto &look : looks) {
        ZUILIB::setButtonImageFile(look.first, pictures + QLatin1String(look.second.first));
        look.first->setToolTip(look.second.second);
    }
    ZUILIB::setCheckedImageFiles(btn_Lock, pictures + QStringLiteral("btn_lock_dis_nor_hot_press.png"),
                                 pictures + QStringLiteral("btn_lock2_dis_nor_hot_press.png"));
    connect(btn_Lock, &QAbstractButton::clicked, this, &ZetaInputSrcArgPage::onBtnLockClicked);
    m_guarded = {lineEdit_X,  lineEdit_Y,   lineEdit_W,    lineEdit_H,      spinBox_alpha, slider_alpha, radio_blackScreen,
                 radio_stopLastFrame, radio_Rate, radio_Pixel, spin_Left,   spin_Top,      spin_Right,   spin_Bottom,
                 slider_Left, slider_Top,   slider_Right,  slider_Bottom,   btn_Lock};
    for (QLineEdit *edit : {lineEdit_X, lineEdit_Y, lineEdit_W, lineEdit_H})
        connect(edit, &QLineEdit::textChanged, this, &ZetaInputSrcArgPage::onPositionChange);
    lineEdit_W->setValidator(new ZUILIB::ZIntValidator(0, 15000, this));
    lineEdit_H->setValidator(new ZUILIB::ZIntValidator(0, 15000, this));
    lineEdit_X->setValidator(new QIntValidator(0, 15000, this));
    lineEdit_Y->setValidator(new QIntValidator(0, 15000, this));
    const std::pair<ZUILIB::ZToolButton *, int> layers[] = {
        {btnMoveToTopLayer, ZMenuId::MoveFileToTop},
        {btnMoveToButtonLayer, ZMenuId::MoveFileToBottom},
        {btnMoveUpLayer, ZMenuId::MoveFileUp},
        {btnMoveDownLayer, ZMenuId::MoveFileDown}};
    for (const auto &layer : layers) {
        const int id = layer.second;
        connect(layer.first, &QAbstractButton::clicked, this, [id] { ZDynamicMenu::execCommand(id); });
    }
    connect(slider_alpha, &QSlider::valueChanged, this, [this](int v) { onAlphaValue(v); });
    connect(spinBox_alpha, QOverload<int>::of(&QSpinBox::valueChanged), this, [this](int v) { onAlphaValue(v); });
    const std::tuple<ZSlider *, QDoubleSpinBox *, const char *> clips[] = {
        {slider_Top, spin_Top, "up"}, {slider_Bottom, spin_Bottom, "down"},
        {slider_Left, spin_Left, "left"}, {slider_Right, spin_Right, "right"}};
    for (const auto &clip : clips) {
        const QString name = QLatin1String(std::get<2>(clip));
        connect(std::get<0>(clip), &QSlider::valueChanged, this, [this, name](int v) { onClipValue(name, v, true); });
        connect(std::get<1>(clip), QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
                [this, name](double v) { onClipValue(name, v, false); });
        std::get<0>(clip)->installEventFilter(this);
    }
    slider_alpha->installEventFilter(this);
    connect(radio_Rate, &QAbstractButton::clicked, this, &ZetaInputSrcArgPage::onClipModeChange);
    connect(radio_Pixel, &QAbstractButton::clicked, this, &ZetaInputSrcArgPage::onClipModeChange);
    connect(radio_blackScreen, &QAbstractButton::clicked, this, &ZetaInputSrcArgPage::onLostSigSrcState);
    connect(radio_stopLastFrame, &QAbstractButton::clicked, this, &ZetaInputSrcArgPage::onLostSigSrcState);
    connect(btn_rstCut, &QAbstractButton::clicked, this, &ZetaInputSrcArgPage::onRstCut);
    ZMsgEngine::instance()->subscribe(this, ZMsg::EditFileSelected);
    refreshFromItem();
}

ZetaInputSrcArgPage::~ZetaInputSrcArgPage()
{
    setSliderHeld(false);
    ZMsgEngine::instance()->removeReceiver(this);
}

void ZetaInputSrcArgPage::setupForm()
{
    setObjectName(QStringLiteral("ZetaInputSrcArgPage"));
    resize(486, 569);
    setWindowTitle(tr("ZetaInputSrcArgPage"));
    setStyleSheet(QStringLiteral("QFrame[frameShape=\"0\"],.QFrame{background:#1D1D1D;min-height:34px;font-size:14px;}"
                                 "QFrame{color:#bbbbbb;} QScrollArea#scrollArea{border:none;background:transparent;}"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    auto *scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->setGeometry(0, 0, 486, 569);
    auto *column = new QVBoxLayout(contents);
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    const auto row = [&](const char *name, const char *labelName, const QString &caption, int width) {
        auto *frame = new QFrame(contents);
        frame->setObjectName(QLatin1String(name));
        auto *line = new QHBoxLayout(frame);
        auto *label = new QLabel(caption, frame);
        label->setObjectName(QLatin1String(labelName));
        label->setFixedWidth(width);
        line->addWidget(label);
        column->addWidget(frame);
        return std::make_pair(frame, line);
    };
    const auto tool = [](QFrame *frame, QHBoxLayout *line, const char *name) {
        auto *button = new ZUILIB::ZToolButton(frame);
        button->setObjectName(QLatin1String(name));
        line->addWidget(button);
        return button;
    };
    const auto edit = [](QFrame *frame, QHBoxLayout *line, const char *labelName, const char *caption, const char *name) {
        auto *label = new QLabel(QLatin1String(caption), frame);
        label->setObjectName(QLatin1String(labelName));
        label->setFixedWidth(20);
        line->addWidget(label);
        auto *field = new QLineEdit(frame);
        field->setObjectName(QLatin1String(name));
        field->setFixedWidth(80);
        line->addWidget(field);
        return field;
    };
    auto r = row("frame_name", "label_name", tr("名称："), 75);
    frame_name = r.first;
    frame_name->setMinimumHeight(36);
    label_nameText = new QLabel(frame_name);
    label_nameText->setObjectName(QStringLiteral("label_nameText"));
    label_nameText->setMinimumWidth(150);
    r.second->addWidget(label_nameText);
    btn_Lock = tool(frame_name, r.second, "btn_Lock");
    btn_Lock->setMaximumSize(16, 16);
    r.second->addStretch(1);
    r = row("frame_layer", "label_15", tr("层级调整："), 80);
    frame_layer = r.first;
    frame_layer->setFrameShape(QFrame::NoFrame);
    auto *buttonGroup_2 = new QButtonGroup(this);
    buttonGroup_2->setObjectName(QStringLiteral("buttonGroup_2"));
    btnMoveToTopLayer = tool(frame_layer, r.second, "btnMoveToTopLayer");
    btnMoveToButtonLayer = tool(frame_layer, r.second, "btnMoveToButtonLayer");
    btnMoveUpLayer = tool(frame_layer, r.second, "btnMoveUpLayer");
    btnMoveDownLayer = tool(frame_layer, r.second, "btnMoveDownLayer");
    for (ZUILIB::ZToolButton *button : {btnMoveToTopLayer, btnMoveToButtonLayer, btnMoveUpLayer, btnMoveDownLayer}) {
        button->setStyleSheet(QStringLiteral("background:transparent;"));
        button->setFixedSize(24, 24);
        buttonGroup_2->addButton(button);
    }
    r.second->addStretch(1);
    r = row("frame_sigLost", "label_2", tr("信号丢失："), 80);
    frame_sigLost = r.first;
    radio_blackScreen = new QRadioButton(tr("黑屏"), frame_sigLost);
    radio_blackScreen->setObjectName(QStringLiteral("radio_blackScreen"));
    radio_blackScreen->setFixedWidth(80);
    radio_blackScreen->setChecked(true);
    radio_stopLastFrame = new QRadioButton(tr("定格最后一帧"), frame_sigLost);
    radio_stopLastFrame->setObjectName(QStringLiteral("radio_stopLastFrame"));
    r.second->addWidget(radio_blackScreen);
    r.second->addWidget(radio_stopLastFrame);
    r.second->addStretch(1);
    r = row("frame_pos", "label_pos", tr("位置："), 80);
    frame_pos = r.first;
    lineEdit_X = edit(frame_pos, r.second, "label_xPos", "X", "lineEdit_X");
    lineEdit_Y = edit(frame_pos, r.second, "label_yPos", "Y", "lineEdit_Y");
    r.second->addStretch(1);
    r = row("frame_size", "label_size", tr("显示尺寸："), 80);
    frame_size = r.first;
    lineEdit_W = edit(frame_size, r.second, "label_width", "W", "lineEdit_W");
    lineEdit_H = edit(frame_size, r.second, "label_hight", "H", "lineEdit_H");
    r.second->addStretch(1);
    r = row("frame_alpha", "label", tr("透明度："), 75);
    frame_alpha = r.first;
    slider_alpha = new ZSlider(Qt::Horizontal, frame_alpha);
    slider_alpha->setObjectName(QStringLiteral("slider_alpha"));
    slider_alpha->setFixedWidth(160);
    slider_alpha->setMaximum(100);
    spinBox_alpha = new QSpinBox(frame_alpha);
    spinBox_alpha->setObjectName(QStringLiteral("spinBox_alpha"));
    spinBox_alpha->setFixedSize(65, 22);
    spinBox_alpha->setMaximum(100);
    r.second->addWidget(slider_alpha);
    r.second->addWidget(spinBox_alpha);
    r.second->addStretch(1);
    r = row("frame_cut", "label_7", tr("裁剪："), 75);
    frame_cut = r.first;
    auto *buttonGroup = new QButtonGroup(this);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    radio_Rate = new QRadioButton(tr("按比例"), frame_cut);
    radio_Rate->setObjectName(QStringLiteral("radio_Rate"));
    radio_Rate->setChecked(true);
    radio_Pixel = new QRadioButton(tr("按像素"), frame_cut);
    radio_Pixel->setObjectName(QStringLiteral("radio_Pixel"));
    for (QRadioButton *radio : {radio_Rate, radio_Pixel}) {
        radio->setFixedSize(80, 22);
        radio->setIconSize(QSize(16, 16));
        buttonGroup->addButton(radio);
        r.second->addWidget(radio);
    }
    btn_rstCut = tool(frame_cut, r.second, "btn_rstCut");
    btn_rstCut->setFixedSize(14, 14);
    r.second->addStretch(1);
    const std::tuple<QFrame **, const char *, const char *, const char *, ZSlider **, QDoubleSpinBox **, const char *,
                     const char *>
        clips[] = {{&frame_cutUp, "frame_cutUp", "label_3", "上：", &slider_Top, &spin_Top, "slider_Top", "spin_Top"},
                   {&frame_cutDown, "frame_cutDown", "label_4", "下：", &slider_Bottom, &spin_Bottom, "slider_Bottom",
                    "spin_Bottom"},
                   {&frame_cutLeft, "frame_cutLeft", "label_5", "左：", &slider_Left, &spin_Left, "slider_Left", "spin_Left"},
                   {&frame_cutRight, "frame_cutRight", "label_6", "右：", &slider_Right, &spin_Right, "slider_Right",
                    "spin_Right"}};
    for (const auto &clip : clips) {
        r = row(std::get<1>(clip), std::get<2>(clip), tr(std::get<3>(clip)), 75);
        *std::get<0>(clip) = r.first;
        r.second->itemAt(0)->widget()->setProperty("alignment", int(Qt::AlignRight | Qt::AlignVCenter));
        auto *slider = new ZSlider(Qt::Horizontal, r.first);
        slider->setObjectName(QLatin1String(std::get<6>(clip)));
        slider->setFixedWidth(160);
        slider->setMaximum(100);
        auto *spin = new QDoubleSpinBox(r.first);
        spin->setObjectName(QLatin1String(std::get<7>(clip)));
        spin->setFixedSize(65, 22);
        r.second->addWidget(slider);
        r.second->addWidget(spin);
        r.second->addStretch(1);
        *std::get<4>(clip) = slider;
        *std::get<5>(clip) = spin;
    }
    column->addItem(new QSpacerItem(20, 346, QSizePolicy::Minimum, QSizePolicy::Expanding));
    scrollArea->setWidget(contents);
    verticalLayout->addWidget(scrollArea);
}

bool ZetaInputSrcArgPage::isFileAlive() const
{
    return m_file && ZSafeObjectRegistry::instance()->isAlive(m_file.data());
}

void ZetaInputSrcArgPage::setControlsBlocked(bool blocked)
{
    for (QWidget *widget : qAsConst(m_guarded))
        widget->blockSignals(blocked);
}

void ZetaInputSrcArgPage::setSliderHeld(bool held)
{
    if (m_sliderHeld == held)
        return;
    m_sliderHeld = held;
    ZConfiger::instance()->setConfigValue(HeldKey, held);
}

void ZetaInputSrcArgPage::dropSubscriptions()
{
    ZMsgEngine *engine = ZMsgEngine::instance();
    if (isFileAlive()) {
        for (int id : {ZMsg::EffectChanged, ZMsg::FileDeleted, ZMsg::ProgramFileChanged})
            engine->unsubscribe(this, id, m_file.data());
        if (m_rect)
            engine->unsubscribe(this, ZMsg::RectChanged, m_rect);
    }
    m_rect = nullptr;
    setSliderHeld(false);
}

void ZetaInputSrcArgPage::customEvent(QEvent *event)
{
    switch (int(event->type())) {
    case ZMsg::EditFileSelected: {
        dropSubscriptions();
        m_file = nullptr;
        ZProgramFileItemBase *file = zmsg::read<ZMsg::EditFileSelected>(event);
        if (file && ZSafeObjectRegistry::instance()->isAlive(file) && dynamic_cast<ZetaProgramItem *>(file->program())) {
            ZMsgEngine *engine = ZMsgEngine::instance();
            if (ZRenderRectBase *rect = file->renderRect()) {
                engine->subscribe(this, ZMsg::RectChanged, rect);
                m_rect = rect;
            }
            for (int id : {ZMsg::EffectChanged, ZMsg::FileDeleted, ZMsg::ProgramFileChanged})
                engine->subscribe(this, id, file);
            m_file = file;
        }
        refreshFromItem();
        return;
    }
    case ZMsg::FileDeleted:
        if (m_file && zmsg::senderOf<ZMsg::FileDeleted>(event) == m_file.data()) {
            dropSubscriptions();
            m_file = nullptr;
        }
        return;
    case ZMsg::ProgramFileChanged:
        if (const auto flags = zmsg::read<ZMsg::ProgramFileChanged>(event);
            m_file && flags && zmsg::senderOf<ZMsg::ProgramFileChanged>(event) == m_file.data() && (*flags & 0x500))
            refreshFromItem();
        return;
    case ZMsg::EffectChanged: {
        const auto kind = zmsg::read<ZMsg::EffectChanged>(event);
        if (m_file && kind && zmsg::senderOf<ZMsg::EffectChanged>(event) == m_file.data() &&
            (*kind == AlphaKind || *kind == ClipKind))
            refreshFromItem();
        return;
    }
    case ZMsg::RectChanged: {
        auto *rect = m_file ? m_file->renderRect() : nullptr;
        if (rect && ZRenderRectManager::instance()->renderRectExisted(rect) &&
            zmsg::read<ZMsg::RectChanged>(event) == rect)
            refreshFromItem();
        return;
    }
    default:
        return;
    }
}

void ZetaInputSrcArgPage::hideEvent(QHideEvent *event)
{
    setSliderHeld(false);
    QWidget::hideEvent(event);
}

void ZetaInputSrcArgPage::refreshFromItem()
{
    if (!isFileAlive()) {
        setEnabled(false);
        setControlsBlocked(true);
        label_nameText->clear();
        for (QLineEdit *edit : {lineEdit_X, lineEdit_Y, lineEdit_W, lineEdit_H})
            edit->clear();
        slider_alpha->setValue(0);
        spinBox_alpha->setValue(0);
        for (ZSlider *slider : {slider_Top, slider_Bottom, slider_Left, slider_Right})
            slider->setValue(0);
        for (QDoubleSpinBox *spin : {spin_Top, spin_Bottom, spin_Left, spin_Right})
            spin->setValue(0);
        btn_Lock->setChecked(false);
        setControlsBlocked(false);
        return;
    }
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    const bool hidden = m_file->mediaType() == MT_Virtual;
    for (QWidget *row : std::initializer_list<QWidget *>{frame_alpha, frame_cut, frame_cutUp, frame_cutRight, frame_cutLeft, frame_cutDown})
        row->setVisible(!hidden);
    ZRenderRectBase *rect = m_file->renderRect();
    setControlsBlocked(true);
    label_nameText->setText(record.name);
    if (rect) {
        const PointRect corners = rect->dstRect();
        float width = 0.0f;
        float height = 0.0f;
        pointRectSize(corners, &width, &height);
        lineEdit_X->setText(QString::number(qint64(std::nearbyint(corners.pt[0].x))));
        lineEdit_Y->setText(QString::number(qint64(std::nearbyint(corners.pt[0].y))));
        lineEdit_W->setText(QString::number(qint64(std::nearbyint(width))));
        lineEdit_H->setText(QString::number(qint64(std::nearbyint(height))));
    }
    (record.lostSigSrcState != 0 ? radio_stopLastFrame : radio_blackScreen)->setChecked(true);
    const bool locked = record.locked;
    btn_Lock->setChecked(locked);
    btn_Lock->setToolTip(locked ? tr("解锁") : tr("锁定"));
    setEnabled(true);
    for (QWidget *row : std::initializer_list<QWidget *>{frame_layer, frame_sigLost, frame_pos, frame_size, frame_alpha,
                                                         frame_cut, frame_cutUp, frame_cutDown, frame_cutLeft, frame_cutRight})
        row->setEnabled(!locked);
    // Without an effect of a kind its list is emptied: another file's values must not be sent
    ZRenderEffectObj *alpha = rect ? rect->renderEffectObj(AlphaKind) : nullptr;
    if (alpha) {
        m_alphaParams = alpha->getParams();
        slider_alpha->setRange(0, 100);
        const int value = QVariant(effectParamFloat(m_alphaParams, QStringLiteral("alpha")) * 100.0f).toInt();
        slider_alpha->setValue(value);
        spinBox_alpha->setValue(value);
    } else {
        m_alphaParams.clear();
    }
    ZRenderEffectObj *clip = rect ? rect->renderEffectObj(ClipKind) : nullptr;
    if (clip) {
        m_clipParams = clip->getParams();
        loadClipParams(m_clipParams);
    } else {
        m_clipParams.clear();
    }
    setControlsBlocked(false);
}

void ZetaInputSrcArgPage::loadClipParams(const RenderEffectParams &params)
{
    if (!m_file)
        return;
    m_clipMode = 0;
    for (const RenderEffectParam &param : params) {
        if (param.name == QLatin1String("mode")) {
            m_clipMode = param.value.toInt();
            break;
        }
    }
    applyClipMode(m_clipMode);
    (m_clipMode == 1 ? radio_Rate : radio_Pixel)->setChecked(true);
    const double width = m_file->fileInfo()->width;
    const double height = m_file->fileInfo()->height;
    const std::tuple<const char *, ZSlider *, QDoubleSpinBox *, double> edges[] = {
        {"up", slider_Top, spin_Top, height}, {"down", slider_Bottom, spin_Bottom, height},
        {"left", slider_Left, spin_Left, width}, {"right", slider_Right, spin_Right, width}};
    for (const auto &edge : edges) {
        const float q = effectParamFloat(params, QLatin1String(std::get<0>(edge))) * 100.0f;
        const double value = m_clipMode == 1 ? double(q) : std::get<3>(edge) * double(q) / 100.0;
        std::get<1>(edge)->setValue(int(std::trunc(value)));
        std::get<2>(edge)->setValue(value);
    }
}

void ZetaInputSrcArgPage::applyClipMode(int mode)
{
    if (!m_file)
        return;
    const int width = m_file->fileInfo()->width;
    const int height = m_file->fileInfo()->height;
    if (mode == 1) {
        for (ZSlider *slider : {slider_Top, slider_Bottom, slider_Left, slider_Right})
            slider->setRange(0, 100);
        for (QDoubleSpinBox *spin : {spin_Top, spin_Bottom, spin_Left, spin_Right}) {
            spin->setDecimals(4);
            spin->setRange(0.0, 100.0);
        }
        return;
    }
    for (ZSlider *slider : {slider_Top, slider_Bottom})
        slider->setRange(0, height);
    for (ZSlider *slider : {slider_Left, slider_Right})
        slider->setRange(0, width);
    for (QDoubleSpinBox *spin : {spin_Top, spin_Bottom, spin_Left, spin_Right})
        spin->setDecimals(0);
    for (QDoubleSpinBox *spin : {spin_Top, spin_Bottom})
        spin->setRange(0, height);
    for (QDoubleSpinBox *spin : {spin_Left, spin_Right})
        spin->setRange(0, width);
}

void ZetaInputSrcArgPage::onPositionChange()
{
    if (!isFileAlive())
        return;
    ZRenderRectBase *rect = m_file->renderRect();
    if (!rect)
        return;
    const float x = float(lineEdit_X->text().toDouble());
    const float y = float(lineEdit_Y->text().toDouble());
    PointRect &corners = rect->dstRect();
    const float dx = float(double(x) - corners.pt[0].x);
    const float dy = float(double(y) - corners.pt[0].y);
    if (sender() == lineEdit_X || sender() == lineEdit_Y) {
        corners.pt[0].x = x;
        corners.pt[0].y = y;
        for (int i = 1; i < 4; ++i) {
            corners.pt[i].x += dx;
            corners.pt[i].y += dy;
        }
    } else {
        corners = pointRectMakeRotated(corners.pt[0], rect->angle(), float(lineEdit_W->text().toDouble()),
                                       float(lineEdit_H->text().toDouble()));
    }
    st_RectChangeStru change;
    change.fileGuid = m_file->guid();
    change.rect = corners;
    change.angle = rect->angle();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ChangeRenderRect({change})));
}

void ZetaInputSrcArgPage::onLostSigSrcState()
{
    if (!isFileAlive())
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.lostSigSrcState = radio_stopLastFrame->isChecked() ? 1 : 0;
    executeBaseSettingCommand(m_file->guid(), 0x100, record);
}

void ZetaInputSrcArgPage::onBtnLockClicked()
{
    if (!isFileAlive())
        return;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Lock(m_file->guid(), btn_Lock->isChecked())));
}

void ZetaInputSrcArgPage::onAlphaValue(int value)
{
    if (!isFileAlive() || m_alphaParams.isEmpty())
        return;
    setRenderEffectParamValue(m_alphaParams, QStringLiteral("alpha"), float(value) / 100.0f);
    ZFileFlows::modifyEffectParams(m_file, AlphaKind, m_alphaParams);
}

void ZetaInputSrcArgPage::onClipValue(const QString &name, double value, bool fromSlider)
{
    if (!isFileAlive() || m_clipParams.isEmpty())
        return;
    const int dimension = (name == QLatin1String("up") || name == QLatin1String("down")) ? m_file->fileInfo()->height
                                                                                          : m_file->fileInfo()->width;
    QVariant stored;
    if (m_clipMode == 1)
        stored = fromSlider ? QVariant(float(value) / 100.0f) : QVariant(value / 100.0);
    else if (dimension != 0)
        stored = fromSlider ? QVariant(float(value) / float(dimension)) : QVariant(value / dimension);
    else
        return;
    setRenderEffectParamValue(m_clipParams, name, stored);
    ZFileFlows::modifyEffectParams(m_file, ClipKind, m_clipParams);
}

void ZetaInputSrcArgPage::onClipModeChange()
{
    if (!isFileAlive() || m_clipParams.isEmpty())
        return;
    m_clipMode = radio_Pixel->isChecked() ? 2 : 1;
    setRenderEffectParamValue(m_clipParams, QStringLiteral("mode"), m_clipMode);
    ZFileFlows::modifyEffectParams(m_file, ClipKind, m_clipParams);
}

void ZetaInputSrcArgPage::onRstCut()
{
    if (!isFileAlive() || m_clipParams.isEmpty())
        return;
    for (const char *name : {"left", "up", "right", "down"})
        setRenderEffectParamValue(m_clipParams, QLatin1String(name), 0);
    ZFileFlows::modifyEffectParams(m_file, ClipKind, m_clipParams);
}

bool ZetaInputSrcArgPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() == Qt::LeftButton)
            setSliderHeld(true);
    } else if (event->type() == QEvent::MouseButtonRelease) {
        setSliderHeld(false);
        // The whole window state goes to the device once, at the release
        if (isFileAlive() && !m_clipParams.isEmpty())
            ZFileFlows::modifyEffectParams(m_file, ClipKind, m_clipParams);
    }
    return QWidget::eventFilter(watched, event);
}
