#include "zmediaplayerwidget.h"

#include "zmediaplayarea.h"

ZMediaPlayerWidget::ZMediaPlayerWidget(ZMediaNode *node, ZMediaContainerBase *container)
    : ZMediaDisplayWidget(container), m_playArea(new ZMediaPlayArea(this))
{
    Q_UNUSED(node)
    setAutoDelete(false);
}

ZMediaPlayerWidget::~ZMediaPlayerWidget() = default;
bool ZMediaPlayerWidget::setMediaNode(ZMediaNode *node) { return ZMediaDisplayWidget::setMediaNode(node); }
void ZMediaPlayerWidget::updateControls() {}
void ZMediaPlayerWidget::setSelected(bool selected) { ZMediaDisplayWidget::setSelected(selected); update(); }
void ZMediaPlayerWidget::refreshName() {}
void ZMediaPlayerWidget::onItemThumbChanged() {}
void ZMediaPlayerWidget::onMediaStateChanged() {}
void ZMediaPlayerWidget::startRename() {}
void ZMediaPlayerWidget::showShortCut(const QString &) { m_playArea->update(); }
void ZMediaPlayerWidget::setPrePlanPanelMode(bool on) { m_prePlanPanelMode = on; }
void ZMediaPlayerWidget::setIndexNumber(int number) { m_number = number; }
void ZMediaPlayerWidget::setMaskVisible(bool) {}
void ZMediaPlayerWidget::applyVisibleParts(int mask) { m_visibleParts = mask; }
void ZMediaPlayerWidget::refreshState() {}
void ZMediaPlayerWidget::startDrag() {}
bool ZMediaPlayerWidget::openPreview() { return false; }
qint64 ZMediaPlayerWidget::previewPosition() { return 0; }
QWidget *ZMediaPlayerWidget::part(const QString &name) const { return findChild<QWidget *>(name); }
QRect ZMediaPlayerWidget::globalRect(QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }
int ZMediaPlayerWidget::partsOfType(int, int) { return 0x10; }
void ZMediaPlayerWidget::onBtnClicked_Play() {}
void ZMediaPlayerWidget::onBtnClicked_Stop() {}
void ZMediaPlayerWidget::onBtnClicked_Mute() {}
void ZMediaPlayerWidget::onBtnClicked_Delete() {}
void ZMediaPlayerWidget::onBtnClicked_Favourite() {}
void ZMediaPlayerWidget::onBtnClicked_Edit() {}
void ZMediaPlayerWidget::onBtnClicked_PushSubProgram() {}
void ZMediaPlayerWidget::onBtnClicked_PullSubProgram() {}
void ZMediaPlayerWidget::onProgressSeeked(LONGLONG) {}
void ZMediaPlayerWidget::onBtnClicked_PrevPage() {}
void ZMediaPlayerWidget::onBtnClicked_NextPage() {}
void ZMediaPlayerWidget::onNameEditFinished() {}
void ZMediaPlayerWidget::onRenameFinished() { m_renaming = false; }
void ZMediaPlayerWidget::onBtnPreplanPlay() {}
void ZMediaPlayerWidget::onLoadingStateChanged(int) {}
void ZMediaPlayerWidget::onPictureOptChange(bool) {}
void ZMediaPlayerWidget::onPreplanStateChange() {}
void ZMediaPlayerWidget::onPreplanAudioDisabledChange() {}
void ZMediaPlayerWidget::onKvShortCutChanged() {}
bool ZMediaPlayerWidget::eventFilter(QObject *watched, QEvent *event) { return ZMediaDisplayWidget::eventFilter(watched, event); }
void ZMediaPlayerWidget::customEvent(QEvent *event) { ZMediaDisplayWidget::customEvent(event); }
void ZMediaPlayerWidget::mousePressEvent(QMouseEvent *event) { ZMediaDisplayWidget::mousePressEvent(event); }
void ZMediaPlayerWidget::mouseMoveEvent(QMouseEvent *event) { ZMediaDisplayWidget::mouseMoveEvent(event); }
void ZMediaPlayerWidget::keyPressEvent(QKeyEvent *event) { ZMediaDisplayWidget::keyPressEvent(event); }
void ZMediaPlayerWidget::enterEvent(QEvent *event) { ZMediaDisplayWidget::enterEvent(event); }
void ZMediaPlayerWidget::leaveEvent(QEvent *event) { ZMediaDisplayWidget::leaveEvent(event); }
void ZMediaPlayerWidget::paintEvent(QPaintEvent *event) { ZMediaDisplayWidget::paintEvent(event); }
void ZMediaPlayerWidget::resizeEvent(QResizeEvent *event) { ZMediaDisplayWidget::resizeEvent(event); }
void ZMediaPlayerWidget::showEvent(QShowEvent *event) { ZMediaDisplayWidget::showEvent(event); }
void ZMediaPlayerWidget::buildForm() {}
void ZMediaPlayerWidget::placeOverlayButtons() {}
void ZMediaPlayerWidget::computeQuad(bool) {}
bool ZMediaPlayerWidget::isBroken() const { return false; }
void ZMediaPlayerWidget::setTickerStyle(const QString &) {}
void ZMediaPlayerWidget::officeStep(int) {}
