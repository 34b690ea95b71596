// Timing, play and end modes, jump target and office rows of the program file page.

#include "surfaces/dialogs/panels/zprogramfileargpage.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

#include "kinds/bridge/cmdofficechangepage.h"
#include "kinds/bridge/cmdofficeplaypause.h"
#include "kinds/bridge/cmdofficeprevnext.h"
#include "actions/commands/cmdofficesetting.h"
#include "base/toolkit/widgets/zcombobox.h"
#include "base/core/zcommandmanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "base/core/zmessages.h"
#include "kinds/bridge/zofficemedia.h"
#include "kinds/bridge/ppt/zpowerpointmediaitem.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "surfaces/dialogs/panels/zprogramfileargpageform.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramitem.h"
#include "model/show/zprogramofficefileitem.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "model/media/zmediakindinfo.h"
#include "model/media/zmediatypes.h"

namespace {
int noCountTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::NoNaturalEnd);
}

int officeTypes()
{
    return ZMediaKinds::kindsWith(ZMediaKindInfo::Document);
}

// Video and audio files, cut in time: the kinds probed again from disk
bool timedKind(int type)
{
    return ZMediaKinds::has(type, ZMediaKindInfo::ReprobedFromDisk);
}

QTime timeOf(qint64 ms)
{
    return QTime(0, 0).addMSecs(int(ms));
}

qint64 msOf(const QTimeEdit *edit)
{
    const QTime t = edit->time();
    return (qint64(t.hour()) * 3600 + t.minute() * 60 + t.second()) * 1000 + t.msec();
}

// Style of a time editor by its validity.
void markTime(QTimeEdit *edit, bool valid)
{
    edit->setStyleSheet(valid ? QStringLiteral("border:1px solid rgb(62,68,83);")
                              : QStringLiteral("border:1px solid rgb(255,00,00);"));
}
} // namespace

void ZProgramFileArgPage::connectTiming()
{
    ZProgramFileArgPageForm &f = *m_form;
    connect(f.timeEdit_PlayTime, &QDateTimeEdit::dateTimeChanged, this, &ZProgramFileArgPage::onTimeChange);
    connect(f.timeEdit_PlayEnd, &QAbstractSpinBox::editingFinished, this, &ZProgramFileArgPage::onTimeChange);
    connect(f.timeEdit_PlayPos, &QAbstractSpinBox::editingFinished, this, &ZProgramFileArgPage::onTimeChange);
    connect(f.timeEdit_PlayPos, &QDateTimeEdit::dateTimeChanged, this, &ZProgramFileArgPage::onTimeCutEffectiveDetector);
    connect(f.timeEdit_PlayEnd, &QDateTimeEdit::dateTimeChanged, this, &ZProgramFileArgPage::onTimeCutEffectiveDetector);
    connect(f.checkBox_enableTimeCut, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onCheckBox_enableTimeCutClicked);
    connect(f.btnAcquireStartTime, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnAcquireStartTimeClicked);
    connect(f.btnAcquireEndTime, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnAcquireEndTimeClicked);
    connect(f.btnRestoreStartTime, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnRestoreStartTimeClicked);
    connect(f.btnRestoreEndTime, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnRestoreEndTimeClicked);
    connect(f.timeEdit_LineBegin, &QAbstractSpinBox::editingFinished, this, &ZProgramFileArgPage::onLineEditBeginTimeChange);
    connect(f.timeEdit_LineLenth, &QAbstractSpinBox::editingFinished, this, &ZProgramFileArgPage::onLineEditLengthChange);
    connect(f.cmbPlayMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZProgramFileArgPage::onComboBoxPlayModeCurIndexChanged);
    connect(f.spinBox_playCount, &QAbstractSpinBox::editingFinished, this, &ZProgramFileArgPage::onPlayCountChanged);
    connect(f.cmbEndMode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZProgramFileArgPage::onComboBoxEndModeCurIndexChanged);
    connect(f.cmbPreplanList, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZProgramFileArgPage::onComboBoxJumpResourceNameCurIndexChanged);
    connect(f.btnPrevPage, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnPrevPageClicked);
    connect(f.btnNextPage, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnNextPageClicked);
    connect(f.btnPlayPause, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onBtnPlayPauseClicked);
    connect(f.lineEdit_page, &QLineEdit::editingFinished, this, &ZProgramFileArgPage::onLineEditPageChanged);
    connect(f.spinBox_startPage, QOverload<const QString &>::of(&QSpinBox::valueChanged), this,
            &ZProgramFileArgPage::onStartPageChanged);
    connect(f.btnAutoStartPage, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onStartPageSettingModeChanged);
    connect(f.btnSpecifyStartPage, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onStartPageSettingModeChanged);
    connect(f.checkBox_enableOutputPage, &QAbstractButton::clicked, this,
            &ZProgramFileArgPage::onCheckBox_enableOutputPageClicked);
    connect(f.lineEditPixSize, &QLineEdit::editingFinished, this, &ZProgramFileArgPage::onLineEditPixSizeChanged);
    connect(f.cmbOfficeDispModel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZProgramFileArgPage::onComboBoxcmbOfficeDispModelCurIndexChanged);
    connect(f.btn_TimeCodeSend, &QAbstractButton::clicked, this, &ZProgramFileArgPage::onTimeCodeSendChanged);
    connect(f.te_timeCodeOffset, &QAbstractSpinBox::editingFinished, this, &ZProgramFileArgPage::onTimeCodeEditingFinished);
}

void ZProgramFileArgPage::loadTiming()
{
    if (!m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    f.checkBox_enableTimeCut->setChecked(record.enableTimeCut);
    f.timeEdit_LineBegin->setTime(timeOf(record.offsettime));
    f.timeEdit_LineLenth->setTime(timeOf(record.playtime));
    if (!m_timelineMode) {
        selectPlayMode(record.playMode);
        selectEndMode(record.endMode);
        selectJumpTarget(record.nextPlayResourceId);
    }
    if (auto *view = qobject_cast<QListView *>(f.cmbEndMode->view()))
        view->setRowHidden(1, record.type & noCountTypes());
    f.spinBox_playCount->setValue(record.playCount);
    m_lastStart = record.starttime;
    m_lastEnd = record.endtime;
    const bool timed = timedKind(record.type);
    f.frame_enableTimeCut->setVisible(timed);
    f.frame_playstart->setVisible(timed && record.enableTimeCut);
    f.frame_playEnd->setVisible(timed && record.enableTimeCut);
    f.timeEdit_PlayPos->setTime(timeOf(record.starttime));
    f.timeEdit_PlayEnd->setTime(timeOf(record.endtime));
    f.timeEdit_PlayTime->setTime(timeOf(record.playtime));
    // The time-code mark acts only for a file of a program made from a pre-plan
    ZProgramItem *program = m_file->program();
    const bool fromPreplan = program && program->fromPreplan();
    f.frame_timecode->setVisible(fromPreplan);
    f.frame_timecode_arg0->setVisible(fromPreplan && !f.btn_FoldTimeCode->isChecked());
    f.btn_TimeCodeSend->setChecked(record.bTimeCodeSnd);
    f.te_timeCodeOffset->setTime(timeOf(record.llTimeCodeOffset));
}

void ZProgramFileArgPage::selectPlayMode(int index)
{
    ZProgramFileArgPageForm &f = *m_form;
    if (!m_file || index < 0 || index >= f.cmbPlayMode->count())
        return;
    {
        const QSignalBlocker block(f.cmbPlayMode);
        f.cmbPlayMode->setCurrentIndex(index);
    }
    if (!m_timelineMode) {
        f.timeEdit_PlayTime->setVisible(index == 1);
        f.spinBox_playCount->setVisible(index == 2);
        f.frame_playMode_2->setVisible(index == 1 || index == 2);
        if (index != 0)
            f.frame_endMode_2->show();
    }
    m_lastPlayMode = index;
}

void ZProgramFileArgPage::selectEndMode(int index)
{
    ZProgramFileArgPageForm &f = *m_form;
    if (!m_file || index < 0 || index >= f.cmbEndMode->count())
        return;
    f.cmbEndMode->setCurrentIndex(index);
    const bool playing = m_file->fileInfo()->playMode != 0;
    if (playing)
        f.cmbPreplanList->setVisible(index == 3);
    f.frame_endMode_2->setVisible(playing && index == 3 && !m_timelineMode);
    f.spinBox_playCount->setEnabled(m_file->fileInfo()->type != MT_Playlist);
}

void ZProgramFileArgPage::fillPreplanList()
{
    ZComboBox *list = m_form->cmbPreplanList;
    const QSignalBlocker block(list);
    const QString remembered = list->currentText();
    list->clear();
    list->addItem(QString(), QString());
    for (const auto &entry : ZMediaManager::instance()->prePlanGroups())
        list->addItem(entry.first, entry.second->info().resourceid);
    const int found = list->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    list->setCurrentIndex(found >= 0 ? found : 0);
}

void ZProgramFileArgPage::selectJumpTarget(const QString &resourceId)
{
    ZComboBox *list = m_form->cmbPreplanList;
    const QSignalBlocker block(list);
    const int index = resourceId.isEmpty() ? -1 : list->findData(resourceId, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) {
        list->setCurrentIndex(0);
        return;
    }
    for (const auto &entry : ZMediaManager::instance()->prePlanGroups()) {
        if (entry.second->info().resourceid == resourceId) {
            list->setCurrentIndex(index);
            list->setItemText(index, entry.first);
            return;
        }
    }
    list->setCurrentIndex(0);
}

void ZProgramFileArgPage::onTimeChange()
{
    if (m_updating || !m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const qint64 start = msOf(f.timeEdit_PlayPos);
    const qint64 playTime = msOf(f.timeEdit_PlayTime);
    const qint64 end = msOf(f.timeEdit_PlayEnd);
    const qint64 duration = m_file->mediaItem() ? m_file->mediaItem()->duration() : 0;
    if (f.checkBox_enableTimeCut->isChecked()) {
        const bool ordered = start < end && end != 0;
        if (ordered && end > duration) {
            const QSignalBlocker block(f.timeEdit_PlayEnd);
            f.timeEdit_PlayEnd->setTime(timeOf(m_lastEnd));
            warn(tr("设置错误"), tr("结束时间不能大于媒体时长！"));
            return;
        }
        if (!ordered) {
            {
                const QSignalBlocker pos(f.timeEdit_PlayPos);
                const QSignalBlocker stop(f.timeEdit_PlayEnd);
                f.timeEdit_PlayPos->setTime(timeOf(m_lastStart));
                f.timeEdit_PlayEnd->setTime(timeOf(m_lastEnd));
            }
            warn(tr("设置错误"), tr("结束时间不能小于等于开始时间！"));
            return;
        }
    }
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.playtime = playTime;
    record.starttime = start;
    record.endtime = end;
    if (sender() == f.timeEdit_PlayPos || sender() == f.timeEdit_PlayEnd)
        runBaseSetting(0x1, record);
    else if (sender() == f.timeEdit_PlayTime && record.playMode == 1)
        runBaseSetting(0x2, record);
    m_lastStart = start;
    m_lastEnd = end;
    if (m_file && m_file->program())
        m_file->program()->updateDuration();
}

void ZProgramFileArgPage::onTimeCutEffectiveDetector()
{
    if (m_updating || !m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    if (!f.checkBox_enableTimeCut->isChecked()) {
        markTime(f.timeEdit_PlayPos, true);
        markTime(f.timeEdit_PlayEnd, true);
        return;
    }
    const qint64 start = msOf(f.timeEdit_PlayPos);
    const qint64 end = msOf(f.timeEdit_PlayEnd);
    const qint64 duration = m_file->mediaItem() ? m_file->mediaItem()->duration() : 0;
    if (duration < start) {
        markTime(f.timeEdit_PlayPos, false);
        markTime(f.timeEdit_PlayEnd, true);
        return;
    }
    const bool ordered = start < end && end != 0;
    markTime(f.timeEdit_PlayPos, true);
    markTime(f.timeEdit_PlayEnd, !((ordered && duration < end) || (!ordered && duration != 0)));
}

void ZProgramFileArgPage::onCheckBox_enableTimeCutClicked()
{
    if (!m_file)
        return;
    const bool on = m_form->checkBox_enableTimeCut->isChecked();
    if (on == m_file->fileInfo()->enableTimeCut)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.enableTimeCut = on;
    runBaseSetting(0x1, record);
}

void ZProgramFileArgPage::onBtnAcquireStartTimeClicked()
{
    if (!m_file || !timedKind(m_file->mediaType()))
        return;
    // The engine counts from the cut start
    const qint64 position = m_file->playProperty().cutStart + qMax<qint64>(0, m_file->currentPosition());
    if (m_file->fileInfo()->endtime < position) {
        warn(tr("设置错误"), tr("开始时间不能大于结束时间！"));
        return;
    }
    m_form->timeEdit_PlayPos->setTime(timeOf(position));
    emit m_form->timeEdit_PlayPos->editingFinished();
}

void ZProgramFileArgPage::onBtnAcquireEndTimeClicked()
{
    if (!m_file || !timedKind(m_file->mediaType()))
        return;
    const qint64 end = m_file->playProperty().cutStart + qMax<qint64>(0, m_file->currentPosition());
    if (end < m_file->fileInfo()->starttime) {
        warn(tr("设置错误"), tr("起始时间不能大于结束时间！"));
        return;
    }
    m_form->timeEdit_PlayEnd->setTime(timeOf(end));
    emit m_form->timeEdit_PlayEnd->editingFinished();
}

void ZProgramFileArgPage::onBtnRestoreStartTimeClicked()
{
    m_form->timeEdit_PlayPos->setTime(QTime(0, 0));
    emit m_form->timeEdit_PlayPos->editingFinished();
}

void ZProgramFileArgPage::onBtnRestoreEndTimeClicked()
{
    const qint64 duration = m_file && m_file->mediaItem() ? m_file->mediaItem()->duration() : 0;
    m_form->timeEdit_PlayEnd->setTime(timeOf(duration));
    emit m_form->timeEdit_PlayEnd->editingFinished();
}

void ZProgramFileArgPage::onLineEditBeginTimeChange()
{
    if (!m_file)
        return;
    zmsg::post<ZMsg::FileTimingChanged>(
        nullptr, std::make_tuple(m_file.data(), QStringLiteral("offset"), msOf(m_form->timeEdit_LineBegin)), false);
}

void ZProgramFileArgPage::onLineEditLengthChange()
{
    if (!m_file)
        return;
    zmsg::post<ZMsg::FileTimingChanged>(
        nullptr, std::make_tuple(m_file.data(), QStringLiteral("duration"), msOf(m_form->timeEdit_LineLenth)), false);
}

void ZProgramFileArgPage::onComboBoxPlayModeCurIndexChanged(int index)
{
    if (!m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    f.spinBox_playCount->setEnabled(true);
    const st_ProgramFileInfoStru *item = m_file->fileInfo();
    if (index == item->playMode)
        return;
    const auto goBack = [&] {
        const QSignalBlocker block(f.cmbPlayMode);
        f.cmbPlayMode->setCurrentIndex(m_lastPlayMode);
    };
    if (index == 2) {
        if (item->type & noCountTypes()) {
            goBack();
            warn(tr("设置错误"), tr("该类型不支持设置播放次数！"));
            return;
        }
        if (item->type == MT_Playlist) {
            {
                const QSignalBlocker block(f.spinBox_playCount);
                f.spinBox_playCount->setValue(1);
            }
            st_ProgramFileInfoStru once = *item;
            once.playCount = 1;
            runBaseSetting(0x2, once);
            f.spinBox_playCount->setEnabled(false);
        }
    } else {
        {
            const QSignalBlocker block(f.spinBox_playCount);
            f.spinBox_playCount->setValue(1);
        }
        if (index == 1 && item->type == MT_Playlist) {
            goBack();
            if (m_lastPlayMode == 2)
                f.spinBox_playCount->setEnabled(false);
            warn(tr("设置错误"), tr("播放列表不支持设置指定时长！"));
            return;
        }
    }
    f.frame_playMode_2->setVisible(index == 1 || index == 2);
    m_lastPlayMode = index;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.playMode = index;
    if (index == 1)
        record.playtime = m_file->mediaItem() ? m_file->mediaItem()->duration() : record.playtime;
    {
        const QSignalBlocker block(f.cmbEndMode);
        record.endMode = index == 0 ? 4 : 0;
        f.cmbEndMode->setCurrentIndex(record.endMode);
    }
    runBaseSetting(0x2 | 0x4, record);
}

void ZProgramFileArgPage::onPlayCountChanged()
{
    if (!m_file)
        return;
    const int count = m_form->spinBox_playCount->value();
    if (count < 1)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.playCount = count;
    runBaseSetting(0x2, record);
}

void ZProgramFileArgPage::onComboBoxEndModeCurIndexChanged(int index)
{
    if (!m_file || index == m_file->fileInfo()->endMode)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.endMode = index;
    if (index == 4) {
        record.playMode = 0;
    } else if (record.playMode == 0) {
        if (record.type == MT_Video || record.type == MT_Audio || record.type == MT_Playlist) {
            record.playMode = 2;
            record.playCount = 1;
        } else {
            record.playMode = 1;
            record.playtime = 60000;
        }
    }
    runBaseSetting(0x4, record);
}

void ZProgramFileArgPage::onComboBoxJumpResourceNameCurIndexChanged(int index)
{
    if (!m_file || index < 0)
        return;
    st_ProgramFileInfoStru record = *m_file->fileInfo();
    record.nextPlayResourceId = m_form->cmbPreplanList->itemData(index).toString();
    runBaseSetting(0x4, record);
}

void ZProgramFileArgPage::loadOffice()
{
    if (!m_file)
        return;
    ZProgramFileArgPageForm &f = *m_form;
    const st_ProgramFileInfoStru &record = *m_file->fileInfo();
    if (!(record.type & officeTypes())) {
        for (QWidget *row : std::initializer_list<QWidget *>{f.frame_startPage, f.frame_pageTurning,
                                                             f.frame_officeDispModel, f.frame_enableOutputPage})
            row->hide();
        return;
    }
    (record.enableSpecifyStartPage ? f.btnSpecifyStartPage : f.btnAutoStartPage)->setChecked(true);
    f.checkBox_enableOutputPage->setChecked(record.bOutputPage);
    f.lineEditPixSize->setText(QString::number(record.iOutPutPixSize));
    f.spinBox_startPage->setValue(record.startPage);
    for (QWidget *part : std::initializer_list<QWidget *>{f.spinBox_startPage, f.label_24, f.label_35})
        part->setVisible(record.enableSpecifyStartPage);
    bool showPlay = false;
    if (record.type == MT_PPT) {
        if (auto *slides = dynamic_cast<ZPowerPointMediaItem *>(m_file->mediaItem())) {
            if (slides->playMode() == 1) {
                showPlay = true;
                f.btnPlayPause->setChecked(slides->isPlaying());
                f.btnPlayPause->setToolTip(slides->isPlaying() ? tr("暂停") : tr("播放"));
            }
        }
        const QSignalBlocker block(f.cmbOfficeDispModel);
        f.cmbOfficeDispModel->setCurrentIndex(record.follow ? 1 : 0);
    }
    f.frame_enableOutputPage->show();
    f.frame_startPage->show();
    f.frame_pageTurning->show();
    f.btnPlayPause->setVisible(showPlay);
    if (auto *office = dynamic_cast<ZProgramOfficeFileItem *>(m_file.data()))
        f.lineEdit_page->setText(QString::number(office->currentPage()));
    f.frame_officeDispModel->setVisible(record.type == MT_PPT);
}

void ZProgramFileArgPage::runOfficeSetting(const QString &fileGuid, bool specify, int startPage)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::ProgramFile::OfficeSetting(fileGuid, specify, startPage)));
}

void ZProgramFileArgPage::onBtnPrevPageClicked()
{
    if (m_file && m_file->mediaItem())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePrevNext(m_file->mediaItem(), 1)));
}

void ZProgramFileArgPage::onBtnNextPageClicked()
{
    if (m_file && m_file->mediaItem())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficePrevNext(m_file->mediaItem(), 0)));
}

void ZProgramFileArgPage::onBtnPlayPauseClicked()
{
    if (m_file && m_file->mediaItem())
        ZCMD::executeCommand(ZCMD::ZCommandPtr(
            new CmdImpl::Media::OfficePlayPause(m_file->mediaItem()->guid(), m_form->btnPlayPause->isChecked())));
}

void ZProgramFileArgPage::onLineEditPageChanged()
{
    auto *office = dynamic_cast<ZProgramOfficeFileItem *>(m_file.data());
    auto *document = m_file ? dynamic_cast<ZOfficeMedia *>(m_file->mediaItem()) : nullptr;
    if (!office || !document)
        return;
    int page = m_form->lineEdit_page->text().toInt();
    if (page == office->currentPage())
        return;
    // A document without pages gets no page command
    if (document->pageCount() < 1)
        return;
    const int fitted = qBound(1, page, document->pageCount());
    if (fitted != page) {
        const QSignalBlocker block(m_form->lineEdit_page);
        m_form->lineEdit_page->setText(QString::number(fitted));
        page = fitted;
    }
    ZCMD::executeCommand(ZCMD::ZCommandPtr(new CmdImpl::Media::OfficeChanagePage(document, page - 1)));
}

void ZProgramFileArgPage::onStartPageChanged()
{
    auto *document = m_file ? dynamic_cast<ZOfficeMedia *>(m_file->mediaItem()) : nullptr;
    if (m_updating || !document)
        return;
    int page = m_form->spinBox_startPage->value();
    const int fitted = qMax(1, qMin(page, qMax(1, document->pageCount())));
    if (fitted != page) {
        const QSignalBlocker block(m_form->spinBox_startPage);
        m_form->spinBox_startPage->setValue(fitted);
        page = fitted;
    }
    runOfficeSetting(m_file->guid(), true, page);
}

void ZProgramFileArgPage::onStartPageSettingModeChanged()
{
    if (!m_file || !dynamic_cast<ZOfficeMedia *>(m_file->mediaItem()))
        return;
    const bool specify = m_form->btnSpecifyStartPage->isChecked();
    runOfficeSetting(m_file->guid(), specify, m_form->spinBox_startPage->value());
    for (QWidget *part : std::initializer_list<QWidget *>{m_form->spinBox_startPage, m_form->label_24, m_form->label_35})
        part->setVisible(specify);
}

void ZProgramFileArgPage::onCheckBox_enableOutputPageClicked()
{
    if (!m_file || !(m_file->mediaType() & officeTypes()))
        return;
    st_ProgramFileInfoStru record;
    record.follow = m_file->fileInfo()->follow;
    record.bOutputPage = m_form->checkBox_enableOutputPage->isChecked();
    record.iOutPutPixSize = m_file->fileInfo()->iOutPutPixSize;
    runBaseSetting(0x2000, record);
}

void ZProgramFileArgPage::onLineEditPixSizeChanged()
{
    if (!m_file || !(m_file->mediaType() & officeTypes()))
        return;
    st_ProgramFileInfoStru record;
    record.follow = m_file->fileInfo()->follow;
    record.bOutputPage = m_file->fileInfo()->bOutputPage;
    record.iOutPutPixSize = m_form->lineEditPixSize->text().toInt();
    runBaseSetting(0x2000, record);
}

void ZProgramFileArgPage::onComboBoxcmbOfficeDispModelCurIndexChanged(int index)
{
    if (!m_file || !(m_file->mediaType() & officeTypes()))
        return;
    st_ProgramFileInfoStru record;
    record.follow = index != 0;
    record.bOutputPage = m_file->fileInfo()->bOutputPage;
    record.iOutPutPixSize = m_file->fileInfo()->iOutPutPixSize;
    runBaseSetting(0x2000, record);
}

void ZProgramFileArgPage::onTimeCodeEditingFinished()
{
    if (!m_file)
        return;
    m_file->storeTimeCodeSend(m_file->fileInfo()->bTimeCodeSnd, msOf(m_form->te_timeCodeOffset));
    const st_ProgramFileInfoStru *item = m_file->fileInfo();
    zmsg::post<ZMsg::FileTimeCodeOffset>(nullptr, std::make_pair(m_file.data(), item->llTimeCodeOffset), false);
    runBaseSetting(0x10000, *item);
}

void ZProgramFileArgPage::onTimeCodeSendChanged()
{
    ZProgramItem *program = m_file ? m_file->program() : nullptr;
    ZPrePlanMediaItem *preplan = program ? program->fromPreplan() : nullptr;
    if (!preplan)
        return;
    const bool send = m_form->btn_TimeCodeSend->isChecked();
    if (send) {
        for (const QSharedPointer<st_ProgramFileInfoStru> &info : preplan->fileInfos()) {
            // The file's own stored record is no second sender
            if (info && info->bTimeCodeSnd && info->guid != m_file->fileInfo()->guid) {
                warn(tr("设置错误"), tr("预案内已有节目发送时间码！"));
                m_form->btn_TimeCodeSend->setChecked(false);
                return;
            }
        }
    }
    m_file->storeTimeCodeSend(send, m_file->fileInfo()->llTimeCodeOffset);
    const st_ProgramFileInfoStru *item = m_file->fileInfo();
    zmsg::post<ZMsg::FileTimeCodeSend>(nullptr, std::make_tuple(m_file.data(), send, item->llTimeCodeOffset), false);
    runBaseSetting(0x10000, *item);
}
