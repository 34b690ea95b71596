#include "surfaces/kiosk/zdemandsettingdlg.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/zconfig/zconfiger.h"
#include "surfaces/kiosk/zdemandwidgets.h"
#include "base/toolkit/dialogs/zframedialogdisplay.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/dialogs/zframedialogfor.h"

namespace {
QString &lastBackground()
{
    static QString path = ZDemandChoosers::desktopFolder();
    return path;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, int width, int height)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(width, height);
    return b;
}

QLabel *caption(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

ZDemandDataHandleButton *valueControl(QWidget *parent, const char *name)
{
    auto *control = new ZDemandDataHandleButton(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}
} // namespace

ZDemandSettingDlg::ZDemandSettingDlg(QWidget *parent) : ZDialogContentBase(parent)
{
    setObjectName(QStringLiteral("ZDemandSettingDlg"));
    resize(813, 429);
    buildForm();
    initCtlMgrPwd();
    initCtlBgImg();
    initCtlMargin();
    initCtlStayTime();
    initCtlMediaLayout();
    initCtlMediaFile();
    initCtlImportExport();
    initCtlHandle();
    ZDemandChoosers::applyKioskStyle(this);
    data = loadConfig();
    for (QLineEdit *edit : findChildren<QLineEdit *>()) {
        edit->setContextMenuPolicy(Qt::DefaultContextMenu);
        edit->installEventFilter(this);
    }
    connect(this, &ZDemandSettingDlg::sigLoadFinished, this, &ZDemandSettingDlg::onThumbnailLoaded,
            Qt::QueuedConnection);
}

ZDemandSettingDlg::~ZDemandSettingDlg() = default;

ZDemandData ZDemandSettingDlg::loadConfig()
{
    return ZDemandStore::load();
}

void ZDemandSettingDlg::saveConfig(ZDemandData record)
{
    savedInSession = true;
    ZDemandStore::save(record);
}

void ZDemandSettingDlg::buildForm()
{
    edtMgrPwd = new QLineEdit(this);
    edtMgrPwd->setObjectName(QStringLiteral("edtMgrPwd"));
    edtMgrPwd->setFixedSize(425, 40);
    edtMgrPwd->setMaxLength(20);
    edtMgrPwd->setEchoMode(QLineEdit::Password);
    edtBgImg = new QLineEdit(this);
    edtBgImg->setObjectName(QStringLiteral("edtBgImg"));
    edtBgImg->setFixedSize(425, 40);
    btnSelectBgImg = button(this, "btnSelectBgImg", tr("选择"), 129, 40);
    frmBtnTop = valueControl(this, "frmBtnTop");
    frmBtnBottom = valueControl(this, "frmBtnBottom");
    frmBtnLeft = valueControl(this, "frmBtnLeft");
    frmBtnRight = valueControl(this, "frmBtnRight");
    frmBtnStayTime = valueControl(this, "frmBtnStayTime");
    frmBtnRow = valueControl(this, "frmBtnRow");
    frmBtnCol = valueControl(this, "frmBtnCol");

    tblLayout = new QTableWidget(this);
    tblLayout->setObjectName(QStringLiteral("tblLayout"));
    tblFiles = new QTableWidget(this);
    tblFiles->setObjectName(QStringLiteral("tblFiles"));
    lblPositionInfo = caption(this, "lblPositionInfo", tr("当前位置："));
    btnToUp = button(this, "btnToUp", QString(), 52, 52);
    btnToDown = button(this, "btnToDown", QString(), 52, 52);
    btnAddFile = button(this, "btnAddFile", tr("添加文件"), 128, 40);
    btnAddFile->setEnabled(false);
    btnExport = button(this, "btnExport", QString(), 52, 52);
    btnImport = button(this, "btnImport", QString(), 52, 52);
    btnSave = button(this, "btnSave", tr("保存"), 128, 46);
    btnSaveExit = button(this, "btnSaveExit", tr("保存并退出"), 148, 46);
    btnExit = button(this, "btnExit", tr("退出"), 128, 46);

    auto *fields = new QGridLayout;
    fields->addWidget(caption(this, "label", tr("管理密码：")), 0, 0);
    fields->addWidget(edtMgrPwd, 0, 1, 1, 4);
    fields->addWidget(caption(this, "label_2", tr("背景图：")), 1, 0);
    fields->addWidget(edtBgImg, 1, 1, 1, 3);
    fields->addWidget(btnSelectBgImg, 1, 4);
    fields->addWidget(caption(this, "label_3", tr("边距：")), 2, 0);
    fields->addWidget(frmBtnTop, 2, 1);
    fields->addWidget(frmBtnBottom, 2, 2);
    fields->addWidget(frmBtnLeft, 2, 3);
    fields->addWidget(frmBtnRight, 2, 4);
    fields->addWidget(caption(this, "label_8", tr("轮播停留：")), 3, 0);
    fields->addWidget(frmBtnStayTime, 3, 1);
    fields->setColumnStretch(5, 1);

    auto *gridSide = new QGridLayout;
    gridSide->addWidget(caption(this, "label_10", tr("媒体文件：")), 0, 0, Qt::AlignTop);
    gridSide->addWidget(tblLayout, 0, 1, 1, 2);
    gridSide->addWidget(frmBtnRow, 1, 1);
    gridSide->addWidget(frmBtnCol, 1, 2);
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(lblPositionInfo);
    fileButtons->addStretch();
    fileButtons->addWidget(btnToUp);
    fileButtons->addWidget(btnToDown);
    fileButtons->addWidget(btnAddFile);
    auto *fileSide = new QVBoxLayout;
    fileSide->addWidget(tblFiles);
    fileSide->addLayout(fileButtons);
    auto *band = new QHBoxLayout;
    band->addLayout(gridSide, 1);
    band->addLayout(fileSide, 2);

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(btnExport);
    bottom->addWidget(btnImport);
    bottom->addStretch();
    bottom->addWidget(btnSave);
    bottom->addWidget(btnSaveExit);
    bottom->addWidget(btnExit);
    auto *bottomBand = new QWidget(this);
    bottomBand->setFixedHeight(110);
    bottomBand->setLayout(bottom);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(band, 1);
    layout->addWidget(line);
    layout->addWidget(bottomBand);
}

void ZDemandSettingDlg::initCtlMgrPwd()
{
    edtMgrPwd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\w]*")), edtMgrPwd));
    // Only the manager's own edits count; the stored form replaces the typed text at once
    connect(edtMgrPwd, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString clear = text.trimmed();
        data.mgrPwd = clear.isEmpty() ? QString() : ZConfiger::passwordHash(clear);
    });
}

void ZDemandSettingDlg::initCtlBgImg()
{
    connect(edtBgImg, &QLineEdit::textChanged, this, [this](const QString &text) { data.bgImg = text.trimmed(); });
    connect(btnSelectBgImg, &QPushButton::clicked, this, [this] {
        const QString path = ZDemandChoosers::openFile(this, tr("请选择背景图"), lastBackground(),
                                                       QStringLiteral("*.png *.jpg *.bmp"));
        if (path.isEmpty())
            return;
        lastBackground() = path;
        edtBgImg->setText(path);
    });
}

void ZDemandSettingDlg::initCtlMargin()
{
    const struct
    {
        ZDemandDataHandleButton *control;
        const char *name;
        int ZDemandData::*field;
    } margins[] = {{frmBtnTop, "上", &ZDemandData::marginTop},
                   {frmBtnBottom, "下", &ZDemandData::marginBottom},
                   {frmBtnLeft, "左", &ZDemandData::marginLeft},
                   {frmBtnRight, "右", &ZDemandData::marginRight}};
    for (const auto &margin : margins) {
        margin.control->setName(tr(margin.name));
        margin.control->setRange(0, ZDemandData::kMaxValue);
        margin.control->setValidator(QStringLiteral("0|([1-9]\\d{1,2})"));
        auto field = margin.field;
        connect(margin.control, &ZDemandDataHandleButton::sigValueChanged, this,
                [this, field](int value) { data.*field = value; });
    }
}

void ZDemandSettingDlg::initCtlStayTime()
{
    frmBtnStayTime->setRange(0, ZDemandData::kMaxValue);
    frmBtnStayTime->setSuffix(QStringLiteral("s"));
    frmBtnStayTime->setValidator(QStringLiteral("(0|[1-9]\\d{0,2})[sS]?"));
    connect(frmBtnStayTime, &ZDemandDataHandleButton::sigValueChanged, this, [this](int value) { data.stayTime = value; });
}

void ZDemandSettingDlg::initCtlMediaLayout()
{
    for (QHeaderView *header : {tblLayout->horizontalHeader(), tblLayout->verticalHeader()}) {
        header->setDefaultSectionSize(54);
        header->setMinimumSectionSize(54);
        header->setVisible(true);
    }
    tblLayout->horizontalHeader()->setStretchLastSection(false);
    tblLayout->setSelectionMode(QAbstractItemView::SingleSelection);
    tblLayout->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(tblLayout, &QTableWidget::currentCellChanged, this, &ZDemandSettingDlg::onCellChanged);
    frmBtnRow->setName(tr("行"));
    frmBtnCol->setName(tr("列"));
    for (ZDemandDataHandleButton *control : {frmBtnRow, frmBtnCol}) {
        control->setRange(1, ZDemandData::kMaxGrid);
        control->setValidator(QStringLiteral("[1-9]{1}"));
    }
    connect(frmBtnRow, &ZDemandDataHandleButton::sigValueChanged, this, [this](int value) {
        data.layoutRow = value;
        UpdateDataLayout(data);
    });
    connect(frmBtnCol, &ZDemandDataHandleButton::sigValueChanged, this, [this](int value) {
        data.layoutCol = value;
        UpdateDataLayout(data);
    });
}

void ZDemandSettingDlg::initCtlMediaFile()
{
    tblFiles->setColumnCount(4);
    tblFiles->setHorizontalHeaderLabels({tr("序号"), tr("封面"), tr("文件"), tr("操作")});
    tblFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblFiles->setSelectionMode(QAbstractItemView::SingleSelection);
    tblFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblFiles->setTextElideMode(Qt::ElideRight);
    tblFiles->setWordWrap(false);
    tblFiles->horizontalHeader()->setMinimumSectionSize(55);
    tblFiles->horizontalHeader()->setStretchLastSection(true);
    tblFiles->verticalHeader()->setVisible(false);
    tblFiles->verticalHeader()->setDefaultSectionSize(52);
    connect(tblFiles, &QTableWidget::currentCellChanged, this, [this](int row) {
        btnToUp->setEnabled(row >= 0);
        btnToDown->setEnabled(row >= 0);
    });
    connect(btnToUp, &QPushButton::clicked, this, &ZDemandSettingDlg::onMoveFileUp);
    connect(btnToDown, &QPushButton::clicked, this, &ZDemandSettingDlg::onMoveFileDown);
    connect(btnAddFile, &QPushButton::clicked, this, &ZDemandSettingDlg::onAddFile);
}

void ZDemandSettingDlg::initCtlImportExport()
{
    connect(btnExport, &QPushButton::clicked, this, &ZDemandSettingDlg::onExport);
    connect(btnImport, &QPushButton::clicked, this, &ZDemandSettingDlg::onImport);
}

void ZDemandSettingDlg::initCtlHandle()
{
    connect(btnSave, &QPushButton::clicked, this, &ZDemandSettingDlg::onSave);
    connect(btnSaveExit, &QPushButton::clicked, this, &ZDemandSettingDlg::onSaveAndExit);
    connect(btnExit, &QPushButton::clicked, this, &ZDemandSettingDlg::onExit);
}

bool ZDemandSettingDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu && qobject_cast<QLineEdit *>(watched))
        return true;
    return ZDialogContentBase::eventFilter(watched, event);
}

void ZDemandSettingDlg::showEvent(QShowEvent *event)
{
    if (ZFrameDialog *frame = frameDialog()) {
        frame->setStyleSheet(QStringLiteral("QFrame { background-color:#404040; }"));
        frame->showFullScreen();
        frame->setResizeFlags(ZFrameDialog::ResizeFlags());
    }
    QTimer::singleShot(50, this, &ZDemandSettingDlg::Update);
    ZDialogContentBase::showEvent(event);
}

void ZDemandSettingDlg::resizeEvent(QResizeEvent *event)
{
    ZDialogContentBase::resizeEvent(event);
    const int width = tblFiles->width();
    tblFiles->setColumnWidth(0, int(width * 0.098));
    tblFiles->setColumnWidth(1, int(width * 0.135));
    tblFiles->setColumnWidth(2, int(width * 0.566));
}

void ZDemandSettingDlg::Update()
{
    edtMgrPwd->clear();
    edtBgImg->setText(data.bgImg);
    // Copies: a value coming back through a control changes the record
    const ZDemandData shown = data;
    frmBtnTop->setValue(shown.marginTop);
    frmBtnBottom->setValue(shown.marginBottom);
    frmBtnLeft->setValue(shown.marginLeft);
    frmBtnRight->setValue(shown.marginRight);
    frmBtnStayTime->setValue(shown.stayTime);
    frmBtnRow->setValue(shown.layoutRow);
    frmBtnCol->setValue(shown.layoutCol);
    UpdateDataLayout(data);
}

void ZDemandSettingDlg::UpdateDataLayout(ZDemandData &record)
{
    const int row = tblLayout->currentRow();
    const int column = tblLayout->currentColumn();
    {
        const QSignalBlocker blocker(tblLayout);
        tblLayout->clearSelection();
        tblLayout->clearContents();
        tblLayout->setRowCount(0);
        tblLayout->setColumnCount(0);
        // The controls offer at most 9 x 9; a record from elsewhere is shown within that
        tblLayout->setRowCount(qBound(0, record.layoutRow, ZDemandData::kMaxGrid));
        tblLayout->setColumnCount(qBound(0, record.layoutCol, ZDemandData::kMaxGrid));
        for (int r = 0; r < tblLayout->rowCount(); ++r) {
            for (int c = 0; c < tblLayout->columnCount(); ++c) {
                const ZDemandFiles cell = record.cells.value(ZDemandData::cellKey(r, c));
                const QString path = cell.files.isEmpty() ? QString() : cell.files.first().thumbPath;
                auto *frame = new ZDemandDataLayoutThumbFrame(path, QSize(54, 54));
                const QImage image = path.isEmpty() ? QImage() : GetImage(path);
                if (!image.isNull())
                    frame->image = image.scaled(frame->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
                tblLayout->setCellWidget(r, c, frame);
            }
        }
    }
    if (row >= 0 && column >= 0) {
        tblLayout->setFocus();
        tblLayout->setCurrentCell(row, column);
    }
}

void ZDemandSettingDlg::onCellChanged(int row, int column, int previousRow, int previousColumn)
{
    if (auto *old = qobject_cast<ZDemandDataLayoutThumbFrame *>(tblLayout->cellWidget(previousRow, previousColumn))) {
        old->selected = false;
        old->update();
    }
    auto *current = qobject_cast<ZDemandDataLayoutThumbFrame *>(tblLayout->cellWidget(row, column));
    if (!current)
        return;
    current->selected = true;
    current->update();
    btnAddFile->setEnabled(true);
    lblPositionInfo->setText(tr("当前位置：第%1行第%2列").arg(row + 1).arg(column + 1));
    const QString key = ZDemandData::cellKey(row, column);
    if (!data.cells.contains(key)) {
        ZDemandFiles cell;
        cell.row = row;
        cell.col = column;
        data.cells.insert(key, cell);
    }
    UpdateDataMediaFile(data.cells[key]);
}

void ZDemandSettingDlg::UpdateDataMediaFile(ZDemandFiles &files)
{
    const int row = tblFiles->currentRow();
    currentKey = ZDemandData::cellKey(files.row, files.col);
    {
        const QSignalBlocker blocker(tblFiles);
        tblFiles->clearSelection();
        tblFiles->clearContents();
        tblFiles->setRowCount(0);
    }
    for (int i = 0; i < files.files.size(); ++i) {
        const ZDemandFile &file = files.files.at(i);
        tblFiles->insertRow(i);
        auto *number = new QTableWidgetItem(QString::number(file.No));
        number->setTextAlignment(Qt::AlignCenter);
        tblFiles->setItem(i, 0, number);
        auto *thumb = new ZDemandDataFileThumbFrame(file.thumbPath, QSize(80, 44));
        thumb->setImage(GetImage(file.thumbPath));
        tblFiles->setCellWidget(i, 1, thumb);
        tblFiles->setItem(i, 2, new QTableWidgetItem(file.mediaPath));
        auto *handle = new ZDemandDataFileHandleFrame;
        handle->row = i;
        connect(handle, &ZDemandDataFileHandleFrame::sigModify, this, &ZDemandSettingDlg::OnModifyFile);
        connect(handle, &ZDemandDataFileHandleFrame::sigDelete, this, &ZDemandSettingDlg::OnDeleteFile);
        tblFiles->setCellWidget(i, 3, handle);
    }
    btnAddFile->setVisible(files.files.size() < ZDemandData::kMaxFilesPerCell);
    if (row >= 0)
        selectFileRow(row);
}

void ZDemandSettingDlg::selectFileRow(int row)
{
    tblFiles->setFocus();
    tblFiles->selectRow(row);
}

QImage ZDemandSettingDlg::readCover(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        return QImage();
    const QSize size = reader.size();
    if (size.isValid()) {
        if (size.width() > kMaxCoverSide || size.height() > kMaxCoverSide)
            return QImage();
        if (size.width() > kCoverWidth || size.height() > kCoverHeight)
            reader.setScaledSize(size.scaled(kCoverWidth, kCoverHeight, Qt::KeepAspectRatio));
    }
    return reader.read();
}

QImage ZDemandSettingDlg::GetImage(const QString &path)
{
    auto it = thumbnails.constFind(path);
    if (it != thumbnails.constEnd())
        return it.value();
    if (path.isEmpty())
        return nullImage;
    // The answer comes back through the GUI thread, and only while the dialog lives
    QPointer<ZDemandSettingDlg> guard(this);
    QThreadPool::globalInstance()->start([guard, path] {
        const QImage image = readCover(path);
        if (image.isNull())
            return;
        QMetaObject::invokeMethod(qApp, [guard, path, image] {
            if (guard)
                emit guard->sigLoadFinished(path, image);
        }, Qt::QueuedConnection);
    });
    return nullImage;
}

void ZDemandSettingDlg::onThumbnailLoaded(const QString &path, const QImage &image)
{
    thumbnails.insert(path, image);
    if (!image.isNull()) {
        for (int r = 0; r < tblLayout->rowCount(); ++r) {
            for (int c = 0; c < tblLayout->columnCount(); ++c) {
                auto *frame = qobject_cast<ZDemandDataLayoutThumbFrame *>(tblLayout->cellWidget(r, c));
                if (frame && frame->path == path) {
                    frame->image = image.scaled(frame->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
                    frame->update();
                }
            }
        }
    }
    for (int r = 0; r < tblFiles->rowCount(); ++r) {
        auto *frame = qobject_cast<ZDemandDataFileThumbFrame *>(tblFiles->cellWidget(r, 1));
        if (frame && frame->path == path)
            frame->setImage(image);
    }
    update();
}

bool ZDemandSettingDlg::runEditor(const QString &title, const QMargins &margins, QString *thumb, QString *media)
{
    auto *editor = new ZDemandAddFileFrm;
    editor->edtThumbPath->setText(*thumb);
    editor->edtMediaPath->setText(*media);
    ZFrameDialogDisplay frame(title, editor, ZFrameDialog::StandardButtons(), this, false);
    frame.setMargin(margins.left(), margins.top(), margins.right(), margins.bottom());
    if (execFrameFor(frame, nullptr) != 1)
        return false;
    *thumb = editor->edtThumbPath->text().trimmed();
    *media = editor->edtMediaPath->text().trimmed();
    return true;
}

void ZDemandSettingDlg::onAddFile()
{
    QString thumb;
    QString media;
    if (!runEditor(tr("添加文件"), QMargins(118, 60, 117, 61), &thumb, &media))
        return;
    const int row = tblLayout->currentRow();
    const int column = tblLayout->currentColumn();
    if (row < 0 || column < 0)
        return;
    auto it = data.cells.find(ZDemandData::cellKey(row, column));
    if (it == data.cells.end())
        return;
    ZDemandFile file;
    file.No = it->files.size() + 1;
    file.thumbPath = thumb;
    file.mediaPath = media;
    it->files.append(file);
    UpdateDataLayout(data);
}

void ZDemandSettingDlg::OnModifyFile(int row)
{
    if (currentKey.isEmpty() || row < 0 || row >= tblFiles->rowCount() || !data.cells.contains(currentKey))
        return;
    const QString key = currentKey;
    if (row >= data.cells[key].files.size())
        return;
    selectFileRow(row);
    QString thumb = data.cells[key].files.at(row).thumbPath;
    QString media = data.cells[key].files.at(row).mediaPath;
    if (!runEditor(tr("编辑文件"), QMargins(58, 31, 57, 9), &thumb, &media))
        return;
    // The record may have changed while the editor ran
    auto it = data.cells.find(key);
    if (it == data.cells.end() || row >= it->files.size())
        return;
    it->files[row].thumbPath = thumb;
    it->files[row].mediaPath = media;
    UpdateDataLayout(data);
    selectFileRow(row);
}

void ZDemandSettingDlg::OnDeleteFile(int row)
{
    if (currentKey.isEmpty() || row < 0 || row >= tblFiles->rowCount() || !data.cells.contains(currentKey))
        return;
    const QString key = currentKey;
    selectFileRow(row);
    if (ZTipDlg::question(this, tr("删除"), tr("确定删除当前文件?"),
                          ZFrameDialog::StandardButtons(ZFrameDialog::Yes | ZFrameDialog::No))
        == ZFrameDialog::No)
        return;
    auto it = data.cells.find(key);
    if (it != data.cells.end() && row < it->files.size())
        it->files.removeAt(row);
    UpdateDataLayout(data);
    if (row > 0 && row < tblFiles->rowCount())
        selectFileRow(row);
    else if (row - 1 >= 1 && row - 1 < tblFiles->rowCount())
        selectFileRow(row - 1);
    tblFiles->setFocus();
}

void ZDemandSettingDlg::onMoveFileUp()
{
    const int r = tblFiles->currentRow();
    if (currentKey.isEmpty() || r <= 0)
        return;
    auto it = data.cells.find(currentKey);
    if (it == data.cells.end() || r >= it->files.size())
        return;
    it->files.swapItemsAt(r, r - 1);
    for (int i = 0; i < it->files.size(); ++i)
        it->files[i].No = i + 1;
    UpdateDataLayout(data);
    selectFileRow(r - 1);
}

void ZDemandSettingDlg::onMoveFileDown()
{
    const int r = tblFiles->currentRow();
    if (currentKey.isEmpty() || r < 0 || r >= tblFiles->rowCount() - 1)
        return;
    auto it = data.cells.find(currentKey);
    if (it == data.cells.end())
        return;
    if (r + 1 < it->files.size()) {
        it->files.swapItemsAt(r, r + 1);
        for (int i = 0; i < it->files.size(); ++i)
            it->files[i].No = i + 1;
    }
    UpdateDataLayout(data);
    selectFileRow(r + 1);
}

void ZDemandSettingDlg::onSave()
{
    saveConfig(data);
}

void ZDemandSettingDlg::onSaveAndExit()
{
    saveConfig(data);
    if (ZFrameDialog *frame = frameDialog())
        frame->accept();
}

void ZDemandSettingDlg::onExit()
{
    if (ZFrameDialog *frame = frameDialog()) {
        if (savedInSession)
            frame->accept();
        else
            frame->reject();
    }
}

void ZDemandSettingDlg::onExport()
{
    const QString start = ZDemandChoosers::desktopFolder() + QStringLiteral("/点播设置.zdt");
    const QString path = ZDemandChoosers::saveFile(this, tr("请选择导出路径"), start, QStringLiteral("*.zdt"));
    if (path.isEmpty())
        return;
    if (!ZDemandFileIO::exportTo(path, data)) {
        ZTipDlg::critical(this, tr("导出"), tr("数据导出失败!"), ZFrameDialog::Ok);
        return;
    }
    ZTipDlg::information(this, tr("导出"), tr("数据导出成功!"), ZFrameDialog::Ok);
}

void ZDemandSettingDlg::onImport()
{
    const QString path = ZDemandChoosers::openFile(this, tr("请选择导入数据"), ZDemandChoosers::desktopFolder(),
                                                   QStringLiteral("*.zdt"));
    if (path.isEmpty())
        return;
    switch (ZDemandFileIO::importFrom(path, &data)) {
    case ZDemandFileIO::ImportResult::OpenFailed:
        ZTipDlg::critical(this, tr("导入"), tr("文件打开失败!"), ZFrameDialog::Ok);
        return;
    case ZDemandFileIO::ImportResult::ParseFailed:
        ZTipDlg::critical(this, tr("导入"), tr("文件数据解析失败!"), ZFrameDialog::Ok);
        return;
    case ZDemandFileIO::ImportResult::Ok:
        break;
    }
    Update();
    ZTipDlg::information(this, tr("导入"), tr("数据导入完成!"), ZFrameDialog::Ok);
}
