// The editor page's editing operations and its window frame (move and resize).
#include "surfaces/views/zdeformergepage.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTextStream>
#include <QAbstractButton>

#include "meshfold/ccoloradjust.h"
#include "meshfold/cimagebarrelwarp.h"
#include "meshfold/cimagecomplexwarp.h"
#include "meshfold/cimagelinearwarp.h"
#include "meshfold/cimageprojectionwarp.h"
#include "meshfold/cimagewarp.h"
#include "model/stage/zdeformergemanager.h"
#include "base/core/zfileinimanager.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "base/toolkit/dialogs/zframedialogfor.h"
#include "surfaces/views/zmergetoolpage.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "model/stage/zmonitoritem.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/common/widgets/zfiledialogs.h"

namespace {

constexpr qint64 kMaxMapFile = 16 * 1024 * 1024;

QString mapFilter()
{
    return QObject::tr("几何变形") + QStringLiteral("( *.map)");
}

} // namespace

bool ZDeforMergePage::warpViewEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_warpView->setFocus(Qt::MouseFocusReason);
        if (m_warp && mouse->buttons() == Qt::LeftButton) {
            m_warp->MouseLButtonDown(mouse->x(), mouse->y());
            if (m_ctrlHeld || (mouse->modifiers() & Qt::ControlModifier))
                m_warp->MouseLButtonCtrlClick(mouse->x(), mouse->y());
            updatePointEdits();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_warp) {
            m_warp->MouseLButtonUp(mouse->x(), mouse->y());
            updateRangeFrame();
            refreshWarpView();
            applyWarpMapToOutput();
            applyWarpMapToEditor();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_warp && mouse->buttons() == Qt::LeftButton) {
            m_warp->MouseLButtonMove(mouse->x(), mouse->y());
            refreshWarpView();
            applyWarpMapToOutput();
            applyWarpMapToEditor();
            updatePointEdits();
        }
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & Qt::ControlModifier)
            m_ctrlHeld = true;
        if (!m_warp)
            return true;
        const float step = float(m_step);
        switch (key->key()) {
        case Qt::Key_Up:
            m_warp->MovePointDelta(0, -step);
            refreshAfterPointMove();
            break;
        case Qt::Key_Down:
            m_warp->MovePointDelta(0, step);
            refreshAfterPointMove();
            break;
        case Qt::Key_Left:
            m_warp->MovePointDelta(-step, 0);
            refreshAfterPointMove();
            break;
        case Qt::Key_Right:
            m_warp->MovePointDelta(step, 0);
            refreshAfterPointMove();
            break;
        case Qt::Key_Delete:
            m_warp->DeletePoint();
            applyWarpMapToEditor();
            applyWarpMapToOutput();
            break;
        case Qt::Key_Z:
        case Qt::Key_Y:
            // The page's shortcuts: let them through
            return false;
        default:
            break;
        }
        return true;
    }
    case QEvent::KeyRelease:
        m_ctrlHeld = false;
        return true;
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

bool ZDeforMergePage::blendViewEvent(QEvent *event)
{
    const QSize size = m_blend ? [this] {
        int w = 0, h = 0;
        m_blend->GetImageSize(&w, &h);
        return QSize(w, h);
    }()
                               : QSize();
    auto mapped = [&](QMouseEvent *mouse) {
        return ZDeforMergeManager::adapteMergePoint(m_pictureArea, size.width(), size.height(), mouse->pos());
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        m_blendView->setFocus(Qt::MouseFocusReason);
        if (m_blend && mouse->buttons() == Qt::LeftButton) {
            const QPoint p = mapped(mouse);
            m_blend->MouseLButtonDown(p.x(), p.y());
            applyBlendMap();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_blend) {
            const QPoint p = mapped(mouse);
            m_blend->MouseLButtonUp(p.x(), p.y());
            applyBlendMap();
        }
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_blend && mouse->buttons() == Qt::LeftButton) {
            const QPoint p = mapped(mouse);
            m_blend->MouseLDblClick(p.x(), p.y());
            applyBlendMap();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_blend && mouse->buttons() == Qt::LeftButton) {
            const QPoint p = mapped(mouse);
            m_blend->MouseLButtonMove(p.x(), p.y());
            applyBlendMap();
        }
        return true;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!m_blend)
            return true;
        int dx = 0, dy = 0;
        switch (key->key()) {
        case Qt::Key_Delete:
            m_blend->DeleteOperation();
            applyBlendMap();
            return true;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Z:
        case Qt::Key_Y:
            return false;
        default:
            return true;
        }
        if (m_blend->IsRegionMoveMode())
            m_blend->RegionMoveDelta(dx, dy);
        else if (m_blend->IsRegionPointMoveMode())
            m_blend->RegionPointMoveDelta(dx, dy);
        applyBlendMap();
        return true;
    }
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

void ZDeforMergePage::updatePointEdits()
{
    if (!m_warp || !m_warp->IsPointSelect())
        return;
    float x = 0, y = 0;
    m_warp->GetPointPosition(&x, &y);
    const QSignalBlocker blockX(m_editX);
    const QSignalBlocker blockY(m_editY);
    m_editX->setText(QString::number(int(x)));
    m_editY->setText(QString::number(int(y)));
}

void ZDeforMergePage::refreshAfterPointMove()
{
    refreshWarpView();
    applyWarpMapToOutput();
    applyWarpMapToEditor();
    updatePointEdits();
}

void ZDeforMergePage::editPointPosition()
{
    if (!m_warp || !m_warp->IsPointSelect())
        return;
    m_warp->MovePointTo(float(m_editX->text().toInt()), float(m_editY->text().toInt()));
    refreshWarpView();
    applyWarpMapToOutput();
    applyWarpMapToEditor();
}

void ZDeforMergePage::changeWarpKind(int index)
{
    if (!m_warp || index < 0 || index > 3)
        return;
    int size = 0;
    unsigned char *bytes = nullptr;
    m_warp->OutputStorageBulk(&size, &bytes);
    // The blob belongs to the old warp: copy it before the old one can go
    std::vector<unsigned char> blob(bytes, bytes + size);
    std::shared_ptr<CImageWarp> next;
    switch (index) {
    case 0:
        next = std::make_shared<CImageLinearWarp>(size, blob.data());
        break;
    case 1:
        next = std::make_shared<CImageProjectionWarp>(size, blob.data());
        break;
    case 2:
        next = std::make_shared<CImageComplexWarp>(size, blob.data());
        break;
    default:
        next = std::make_shared<CImageBarrelWarp>(size, blob.data());
        break;
    }
    m_warp = next;
    rebindWarp();
}

void ZDeforMergePage::resetWarp()
{
    if (!m_warp)
        return;
    if (ZTipDlg::question(this, tr("重置"), tr("是否确定重置？"), ZTipDlg::StandardButtons(ZTipDlg::Yes | ZTipDlg::No)) == ZTipDlg::No)
        return;
    m_warp->StatusReset();
    refreshWarpView();
    updateRangeFrame();
    applyWarpMapToOutput();
    applyWarpMapToEditor();
    updatePointEdits();
}

void ZDeforMergePage::resetBlend()
{
    if (!m_blend)
        return;
    if (ZTipDlg::question(this, tr("重置"), tr("是否确定重置？"), ZTipDlg::StandardButtons(ZTipDlg::Yes | ZTipDlg::No)) == ZTipDlg::No)
        return;
    m_blend->StatusReset();
    applyBlendMap();
}

void ZDeforMergePage::undo()
{
    if (m_stack->currentIndex() == 0) {
        if (!m_warp || !m_warp->CanStatusUndo())
            return;
        m_warp->StatusUndo();
        refreshWarpView();
        applyWarpMapToOutput();
        applyWarpMapToEditor();
    } else {
        if (!m_blend || !m_blend->CanStatusUndo())
            return;
        m_blend->StatusUndo();
        applyBlendMap();
    }
}

void ZDeforMergePage::redo()
{
    if (m_stack->currentIndex() == 0) {
        if (!m_warp || !m_warp->CanStatusRedo())
            return;
        m_warp->StatusRedo();
        refreshWarpView();
        applyWarpMapToOutput();
        applyWarpMapToEditor();
    } else {
        if (!m_blend || !m_blend->CanStatusRedo())
            return;
        m_blend->StatusRedo();
        applyBlendMap();
    }
}

bool ZDeforMergePage::importWarpFile(const QString &path)
{
    if (!m_warp)
        return false;
    QFile file(path);
    // Read only, and nothing larger than a stream can be
    if (file.size() > kMaxMapFile || !file.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&file);
    QString word;
    in >> word;
    std::shared_ptr<CImageWarp> warp = ZDeforMergeManager::createDeforByStream(word);
    if (!warp)
        return false;
    m_warp = warp;
    rebindWarp();
    setAdjustModeFromWarp();
    return true;
}

void ZDeforMergePage::importWarp()
{
    const QString path = ZFileDialogs::openFileName(this, tr("导入"), ZFileIniManager::getValue(QStringLiteral("ProjectPath")).toString(), mapFilter());
    // A refused file changes nothing; the operator is told
    if (!path.isEmpty() && !importWarpFile(path))
        ZTipDlg::warning(this, tr("导入"), tr("导入失败：%1 不是可用的变形文件").arg(path));
}

bool ZDeforMergePage::exportWarpFile(const QString &chosen)
{
    if (!m_warp || !m_monitor || chosen.isEmpty())
        return false;
    QString path = chosen;
    if (!path.endsWith(QStringLiteral(".map"), Qt::CaseInsensitive))
        path += QStringLiteral(".map");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    commitToManager();
    const QByteArray text = ZDeforMergeManager::instance()->getDeforStream(m_monitor.data()).toLatin1();
    if (file.write(text) != text.size())
        return false;
    return file.commit();
}

void ZDeforMergePage::exportWarp()
{
    if (!m_monitor)
        return;
    QString name = m_monitor->getInfo().name;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString folder = ZFileIniManager::getValue(QStringLiteral("ProjectPath")).toString();
    const QString suggested = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
    const QString path = ZFileDialogs::saveFileName(this, tr("导出"), suggested, mapFilter());
    if (!path.isEmpty() && !exportWarpFile(path))
        ZTipDlg::warning(this, tr("导出"), tr("导出失败：%1 无法写入").arg(path));
}

void ZDeforMergePage::addBlendRegion(int index)
{
    if (m_blend && index > 0) {
        switch (index) {
        case 1:
            m_blend->AddLeftRegion();
            break;
        case 2:
            m_blend->AddRightRegion();
            break;
        case 3:
            m_blend->AddTopRegion();
            break;
        case 4:
            m_blend->AddBottonRegion();
            break;
        case 5:
            m_blend->AddRectRegion();
            break;
        case 6:
            m_blend->AddElipsRegion();
            break;
        default:
            break;
        }
        applyBlendMap();
    }
    const QSignalBlocker block(m_mergeMode);
    m_mergeMode->setCurrentIndex(0);
}

void ZDeforMergePage::openCurveDialog()
{
    if (!m_blend || !m_blend->IsRegionSelected()) {
        ZTipDlg::information(this, tr("边缘融合曲线"), tr("当前未选择融合带"), ZTipDlg::Ok);
        return;
    }
    auto *content = new ZMergeToolPage();
    content->setColorAdjust(m_blend);
    // The page is the parent, so the dialog stacks over it on X11
    QPointer<ZDeforMergePage> self(this);
    ZFrameDialog dialog(tr("边缘融合曲线"), content, ZFrameDialog::Ok, this, false);
    dialog.setMargin(20, 10, 20, 0);
    m_nestedDialog = &dialog;
    execFrameFor(dialog, this);
    if (!self)
        return;
    m_nestedDialog = nullptr;
    if (m_closing) {
        // The project closed while the dialog ran: the page goes now that it has returned
        deleteLater();
        return;
    }
    applyBlendMap();
}

void ZDeforMergePage::closeForProject()
{
    if (!m_nestedDialog) {
        delete this;
        return;
    }
    m_closing = true;
    applyViewColourToOutput(true);
    removeAllRects();
    commitToManager();
    releaseMakers();
    removeFromPageMap();
    hide();
    if (auto *frame = qobject_cast<ZFrameDialog *>(m_nestedDialog.data()))
        frame->done(ZFrameDialog::Ok);
}
