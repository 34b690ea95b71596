// Placement and picture rows of the program file page: lock, layers, position, size, rotation,
// aspect, Y/C stretch, alpha, opacity, colour, mirror and clip.

#include "surfaces/dialogs/panels/zprogramfileargpage.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

#include "actions/commands/cmdchangerenderrect.h"
#include "actions/commands/cmdprogramfilelock.h"
#include "base/core/zcommandmanager.h"
#include "surfaces/shell/menus/zdynamicmenu.h"
#include "base/core/zpointrect.h"
#include "base/core/zmessages.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/show/zprogramfileitembase.h"
#include "model/rects/zrenderrectbase.h"
#include "base/toolkit/widgets/zslider.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "model/media/zmediatypes.h"

namespace {

// A float product shown as a whole number: within 0.01 of an integer it is that integer, else the
// fraction is dropped; the result is clamped to the range, NaN gives the minimum.
int cutToRange(double value, int low, int high)
{
    if (std::isnan(value))
        return low;
    value = std::max(double(low), std::min(double(high), value));
    const double whole = std::round(value);
    return int(std::fabs(value - whole) < 0.01 ? whole : std::trunc(value));
}

// The slider, spin box, dimension and record field of one clip edge.
struct ClipPair
{
    ZSlider *slider;
    QDoubleSpinBox *spin;
    bool vertical;
    float st_ProgramFileInfoStru::*field;
};

QList<ClipPair> clipPairs(const ZProgramFileArgPageForm &f)
{
    return {{f.slider_Top, f.spin_Top, true, &st_ProgramFileInfoStru::clipUp},
            {f.slider_Bottom, f.spin_Bottom, true, &st_ProgramFileInfoStru::clipDown},
            {f.slider_Left, f.spin_Left, false, &st_ProgramFileInfoStru::clipLeft},
            {f.slider_Right, f.spin_Right, false, &st_ProgramFileInfoStru::clipRight}};
}

} // namespace

void ZProgramFileArgPage::connectPicture()
{
    ZProgramFileArgPageForm &f = *m_form;
    connect(f.btn_Lock, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnLockClicked);
    connect(f.btnMoveToTopLayer, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnMoveToTopLayerClicked);
    connect(f.btnMoveToButtonLayer, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnMoveToButtonLayerClicked);
    connect(f.btnMoveUpLayer, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnMoveUpLayerClicked);
    connect(f.btnMoveDownLayer, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnMoveDownLayerClicked);
    for (QLineEdit *edit : {f.lineEdit_XAxis, f.lineEdit_YAxis, f.lineEdit_Width, f.lineEdit_Height})
        connect(edit, &QLineEdit::textChanged, this, &ZProgramFileArgPage::onPositionChange);
    connect(f.lineEdit_Angle, &QLineEdit::textChanged, this, &ZProgramFileArgPage::onRotateAngleChanged);
    connect(f.btnRestoreRotate, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnRestoreRotateClicked);
    connect(f.Chk_keepAspect, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onCheckBoxKeepAspect);
    connect(f.Chk_transparent, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onCheckBoxTransparent);
    connect(f.checkBox_YC, &QAbstractButton::clicked, this, [this] {
        if (!m_file)
            return;
        st_ProgramFileInfoStru record;
        record.enableYCStretch = m_form->checkBox_YC->isChecked();
        runBaseSetting(0x8, record);
    });
    connect(f.checkBox_fileAlpha, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onFileAlphaClicked);
    connect(f.slider_opacity, &QSlider::valueChanged, this, &ZProgramFileArgPage::onOpacityChanged);
    connect(f.lineEdit_Opacity, &QLineEdit::textChanged, this, &ZProgramFileArgPage::onOpacityChanged);
    connect(f.checkBox_playFromBeginWhenSwitch, &QAbstractButton::clicked, this,
            &ZProgramFileArgPage::onPlayFromBeginWhenSwitchClicked);
    for (ZSlider *bar : {f.slider_L, f.slider_BH, f.slider_DB})
        connect(bar, &QSlider::valueChanged, this, &ZProgramFileArgPage::onBrightContrastSatuChagnge);
    for (QSpinBox *spin : {f.spin_L, f.spin_BH, f.spin_DB})
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZProgramFileArgPage::onBrightContrastSatuChagnge);
    connect(f.btn_RestoreHSLA, &QAbstractButton::clicked, this, [this] {
        m_form->slider_L->setValue(0);
        m_form->slider_DB->setValue(0);
        m_form->slider_BH->setValue(0);
    });
    connect(f.checkBox_H, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onMirrorChange);
    connect(f.checkBox_V, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onMirrorChange);
    connect(f.btn_RestoreMirror, &QAbstractButton::clicked, this, [this] {
        for (ZUILIB::ZToolButton *box : {m_form->checkBox_H, m_form->checkBox_V}) {
            if (box->isChecked()) {
                box->setChecked(false);
                emit box->clicked(false);
            }
        }
    });
    for (const ClipPair &pair : clipPairs(f)) {
        connect(pair.slider, &QSlider::valueChanged, this, &ZProgramFileArgPage::onClipChange);
        connect(pair.spin, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ZProgramFileArgPage::onClipChange);
    }
    connect(f.btnCutStretch, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onClipChange);
    connect(f.radio_Rate, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onClipModeChange);
    connect(f.radio_Pixel, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onClipModeChange);
    connect(f.btn_RestoreClip, &QAbstractButton::clicked, this, [this] {
        ZProgramFileArgPageForm &form = *m_form;
        {
            const QSignalBlocker stretch(form.btnCutStretch);
            const QSignalBlocker rate(form.radio_Rate);
            form.btnCutStretch->setChecked(true);
            form.radio_Rate->setChecked(true);
        }
        if (m_updating || !m_file)
            return;
        m_file->storeClipMode(0, true);
        for (const ClipPair &pair : clipPairs(form))
            pair.slider->setValue(0);
        onClipModeChange();
    });
}

void ZProgramFileArgPage::loadGeometry()
{
    if (!m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    if (ZRenderRectBase *rect = m_file->renderRect()) {
        const PointRect corners = rect->dstRect();
        float width = 0.0f;
        float height = 0.0f;
        pointRectSize(corners, &width, &height);
        f.lineEdit_Width->setText(QString::number(qRound(width)));
        f.lineEdit_Height->setText(QString::number(qRound(height)));
        f.lineEdit_XAxis->setText(QString::number(qRound(corners.pt[0].x)));
        f.lineEdit_YAxis->setText(QString::number(qRound(corners.pt[0].y)));
        f.lineEdit_Angle->setText(QString::number(qRound(rect->angle())));
    }
    f.Chk_keepAspect->setChecked(record.keepAspect);
    f.frame_2->setVisible(record.type != MT_Lottery && !m_timelineMode);
    f.Chk_transparent->setChecked(record.transparent);
    f.Chk_transparent->setVisible(record.keepAspect);
}

void ZProgramFileArgPage::setClipRange(int pair, int mode, const st_ProgramFileInfoStru &record)
{
    const ClipPair clip = clipPairs(*m_form).at(pair);
    const int dimension = clip.vertical ? record.height : record.width;
    if (dimension == 0)
        return;
    const double value = record.*clip.field;
    if (mode == 0) {
        clip.slider->setRange(0, 100);
        clip.spin->setRange(0, 100);
        const double percent = value * 100.0 / dimension;
        clip.slider->setValue(cutToRange(percent, 0, 100));
        clip.spin->setDecimals(0);
        clip.spin->setValue(percent);
    } else {
        clip.slider->setRange(0, dimension);
        clip.spin->setRange(0, dimension);
        clip.slider->setValue(cutToRange(value, 0, dimension));
        clip.spin->setDecimals(0);
        clip.spin->setValue(value);
    }
}

void ZProgramFileArgPage::loadOpacity()
{
    if (!m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    f.checkBox_fileAlpha->setChecked(record.startAlpha);
    const int opacity = cutToRange(record.fAlpha * 100.0f, 0, 100);
    // The same text laid out again would cost a layout per step
    const QString text = QString::number(opacity);
    if (f.lineEdit_Opacity->text() != text)
        f.lineEdit_Opacity->setText(text);
    f.slider_opacity->setValue(opacity);
}

void ZProgramFileArgPage::loadPicture()
{
    if (!m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    loadOpacity();
    f.checkBox_playFromBeginWhenSwitch->setChecked(!record.continueProgress);
    f.checkBox_YC->setChecked(record.enableYCStretch);
    const std::pair<ZSlider *, QSpinBox *> colours[] = {{f.slider_L, f.spin_L}, {f.slider_DB, f.spin_DB}, {f.slider_BH, f.spin_BH}};
    const float values[] = {record.fBright, record.fContrast, record.fSaturation};
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker slider(colours[i].first);
        const QSignalBlocker spin(colours[i].second);
        const int shown = cutToRange(values[i] * 100.0f, -100, 100);
        colours[i].first->setValue(shown);
        colours[i].second->setValue(shown);
    }
    f.btnCutStretch->setChecked(record.clipStretch);
    f.radio_Rate->setChecked(record.clipMode == 0);
    f.radio_Pixel->setChecked(record.clipMode == 1);
    f.checkBox_H->setChecked(record.hMirror);
    f.checkBox_V->setChecked(record.vMirror);
    for (int pair = 0; pair < 4; ++pair) {
        const ClipPair clip = clipPairs(f).at(pair);
        const QSignalBlocker slider(clip.slider);
        const QSignalBlocker spin(clip.spin);
        setClipRange(pair, record.clipMode, record);
    }
}

void ZProgramFileArgPage::onBtnLockClicked()
{
    if (!m_file)
        return;
    m_locked = m_form->btn_Lock->isChecked();
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::Lock(m_file->guid(), m_locked)));
}

void ZProgramFileArgPage::onBtnMoveToTopLayerClicked()
{
    ZDynamicMenu::execCommand(ZMenuId::MoveFileToTop);
}

void ZProgramFileArgPage::onBtnMoveToButtonLayerClicked()
{
    ZDynamicMenu::execCommand(ZMenuId::MoveFileToBottom);
}

void ZProgramFileArgPage::onBtnMoveUpLayerClicked()
{
    ZDynamicMenu::execCommand(ZMenuId::MoveFileUp);
}

void ZProgramFileArgPage::onBtnMoveDownLayerClicked()
{
    ZDynamicMenu::execCommand(ZMenuId::MoveFileDown);
}

void ZProgramFileArgPage::onPositionChange()
{
    if (m_updating || !m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    ZRenderRectBase *rect = m_file->renderRect();
    const st_ProgramFileInfoStru *record = m_file->fileInfo();
    PointRect corners = rect ? rect->dstRect() : record->position;
    const float angle = rect ? rect->angle() : record->angle;
    const float x = float(f.lineEdit_XAxis->text().toDouble());
    const float y = float(f.lineEdit_YAxis->text().toDouble());
    if (sender() == f.lineEdit_XAxis || sender() == f.lineEdit_YAxis) {
        const float dx = float(double(x) - corners.pt[0].x);
        const float dy = float(double(y) - corners.pt[0].y);
        for (PointD &corner : corners.pt) {
            corner.x += dx;
            corner.y += dy;
        }
    } else {
        corners = pointRectMakeRotated(corners.pt[0], angle, float(f.lineEdit_Width->text().toDouble()),
                                       float(f.lineEdit_Height->text().toDouble()));
    }
    m_file->storePosition(corners);
    st_RectChangeStru change;
    change.fileGuid = m_file->guid();
    change.rect = corners;
    change.angle = angle;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ChangeRenderRect({change})));
    zmsg::post<ZMsg::ProgramFileChanged>(m_file.data(), qint64(0x200), true);
}

void ZProgramFileArgPage::onRotateAngleChanged()
{
    if (m_updating || !m_file)
        return;
    ZRenderRectBase *rect = m_file->renderRect();
    if (!rect)
        return;
    const float angle = m_form->lineEdit_Angle->text().toFloat();
    PointRect corners = rect->dstRect();
    pointRectRotateAroundCenter(corners, rect->angle(), angle);
    st_RectChangeStru change;
    change.fileGuid = m_file->guid();
    change.rect = corners;
    change.angle = angle;
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::ChangeRenderRect({change})));
}

void ZProgramFileArgPage::onBtnRestoreRotateClicked()
{
    m_form->lineEdit_Angle->setText(QStringLiteral("0"));
}

void ZProgramFileArgPage::onCheckBoxKeepAspect()
{
    const bool keep = m_form->Chk_keepAspect->isChecked();
    m_form->Chk_transparent->setVisible(keep);
    if (!m_file)
        return;
    m_file->storeKeepAspect(keep);
    runBaseSetting(0x20, *m_file->fileInfo());
}

void ZProgramFileArgPage::onCheckBoxTransparent()
{
    if (!m_file)
        return;
    const bool transparent = m_form->Chk_transparent->isChecked();
    m_file->storeTransparent(transparent);
    const st_ProgramFileInfoStru *record = m_file->fileInfo();
    if (ZRenderRectBase *rect = m_file->renderRect())
        rect->setRatioEnabled(record->keepAspect, transparent);
}

void ZProgramFileArgPage::onFileAlphaClicked()
{
    if (!m_file)
        return;
    const bool checked = m_form->checkBox_fileAlpha->isChecked();
    if (checked == m_file->fileInfo()->startAlpha)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.startAlpha = checked;
    runBaseSetting(0x10, record);
}

void ZProgramFileArgPage::onOpacityChanged()
{
    if (m_updating || !m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    int value = 0;
    if (sender() == f.slider_opacity) {
        value = f.slider_opacity->value();
        if (f.lineEdit_Opacity->text().toInt() == value)
            return;
        f.lineEdit_Opacity->setText(QString::number(value));
    } else {
        value = f.lineEdit_Opacity->text().toInt();
        if (f.slider_opacity->value() == value)
            return;
        f.slider_opacity->setValue(value);
    }
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.fAlpha = float(value) / 100.0f;
    runBaseSetting(0x10, record);
}

void ZProgramFileArgPage::onPlayFromBeginWhenSwitchClicked()
{
    if (!m_file)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.continueProgress = !m_form->checkBox_playFromBeginWhenSwitch->isChecked();
    runBaseSetting(0x40, record);
}

void ZProgramFileArgPage::onBrightContrastSatuChagnge()
{
    if (m_updating || !m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    struct Pair
    {
        ZSlider *slider;
        QSpinBox *spin;
        float st_ProgramFileInfoStru::*field;
    };
    const Pair pairs[] = {{f.slider_L, f.spin_L, &st_ProgramFileInfoStru::fBright},
                          {f.slider_DB, f.spin_DB, &st_ProgramFileInfoStru::fContrast},
                          {f.slider_BH, f.spin_BH, &st_ProgramFileInfoStru::fSaturation}};
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    for (const Pair &pair : pairs) {
        int value = 0;
        if (sender() == pair.slider) {
            value = pair.slider->value();
            const QSignalBlocker block(pair.spin);
            pair.spin->setValue(value);
        } else if (sender() == pair.spin) {
            value = pair.spin->value();
            const QSignalBlocker block(pair.slider);
            pair.slider->setValue(value);
        } else {
            continue;
        }
        record.*pair.field = float(value) / 100.0f;
        runBaseSetting(0x4000, record);
        return;
    }
}

void ZProgramFileArgPage::onMirrorChange()
{
    if (m_updating || !m_file)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    if (sender() == m_form->checkBox_H)
        record.hMirror = m_form->checkBox_H->isChecked();
    else
        record.vMirror = m_form->checkBox_V->isChecked();
    runBaseSetting(0x8000, record);
}

void ZProgramFileArgPage::onClipChange()
{
    if (m_updating || !m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    const bool byPixel = record.clipMode != 0;
    const double vertical = byPixel ? 1.0 : record.height / 100.0;
    const double horizontal = byPixel ? 1.0 : record.width / 100.0;
    if (sender() == f.btnCutStretch) {
        record.clipStretch = f.btnCutStretch->isChecked();
    } else {
        for (const ClipPair &pair : clipPairs(f)) {
            int value = 0;
            if (sender() == pair.slider) {
                value = pair.slider->value();
                const QSignalBlocker block(pair.spin);
                pair.spin->setValue(value);
            } else if (sender() == pair.spin) {
                value = int(pair.spin->value());
                const QSignalBlocker block(pair.slider);
                pair.slider->setValue(value);
            } else {
                continue;
            }
            record.*pair.field = float(value * (pair.vertical ? vertical : horizontal));
            break;
        }
    }
    runBaseSetting(0x4000, record);
}

void ZProgramFileArgPage::onClipModeChange()
{
    if (m_updating || !m_file)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.clipMode = m_form->radio_Rate->isChecked() ? 0 : 1;
    // The controls' own changes run their commands first; the last one carries the pixels and mode
    for (int pair = 0; pair < 4; ++pair)
        setClipRange(pair, record.clipMode, record);
    runBaseSetting(0x4000, record);
}
