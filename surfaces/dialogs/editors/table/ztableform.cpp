#include "surfaces/dialogs/editors/table/ztableform.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/toolkit/dialogs/zframedialogfor.h"
#include "base/common/widgets/zimageviewer.h"
#include "base/common/widgets/zmenu.h"
#include "surfaces/dialogs/editors/table/ztablebuttons.h"
#include "surfaces/dialogs/editors/table/ztablemodel.h"
#include "surfaces/dialogs/editors/table/ztableview.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace {
const char *const FontSizes[] = {"6", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "32", "48", "72"};
const QString ImageFolder = QStringLiteral(":/subtitledialog/Resources/subtitledialog/");
// Alignment buttons: object name, picture, flag
struct AlignButton
{
    const char *name;
    const char *picture;
    int flag;
};
const AlignButton AlignButtons[6] = {{"alignTop", "wenzishang", 0x20},     {"alignVCenter", "wenzizhong", 0x80},
                                     {"alignBottom", "wenzixia", 0x40},    {"alignLeft", "wenzizuoduiqi", 0x1},
                                     {"alignHCenter", "wenzijuzhong", 0x4}, {"alignRight", "wenziyouduiqi", 0x2}};

ZUILIB::ZToolButton *toolButton(QWidget *parent, const char *name, const QString &picture, const QString &tip)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(26, 22);
    button->setIconSize(QSize(27, 22));
    button->setToolTip(tip);
    ZUILIB::setCheckedImageFiles(button, ImageFolder + QStringLiteral("btn_%1_dis_nor_hot_pre.png").arg(picture),
                                 ImageFolder + QStringLiteral("btn_sel%1_dis_nor_hot_pre.png").arg(picture));
    return button;
}

QPushButton *pushButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(75, 23);
    button->setToolTip(tip);
    return button;
}

QLineEdit *numberEdit(QWidget *parent, const char *name, QValidator *validator)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setFixedWidth(30);
    edit->setValidator(validator);
    return edit;
}
} // namespace

ZTableForm::ZTableForm(const QByteArray &data, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZTableForm"));
    resize(800, 664);
    buildControls();
    m_defaultFont = QFont(tr("宋体"), 12);
    m_view->setFont(m_defaultFont);
    m_font->setCurrentText(m_defaultFont.family());
    m_fontSize->setCurrentText(QString::number(m_defaultFont.pointSize()));
    if (!data.isEmpty()) {
        QDataStream in(data);
        in.setVersion(QDataStream::Qt_5_12);
        m_view->readTable(in);
    }
    m_rowCount->setText(QString::number(m_view->rowCount()));
    m_rowHeight->setText(QString::number(m_view->defaultRowHeight()));
    m_columnCount->setText(QString::number(m_view->columnCount()));
    m_columnWidth->setText(QString::number(m_view->defaultColumnWidth()));
    m_backColor->setColor(m_view->backgroundColor());
    m_fontColor->setColor(m_view->fontColor());
    m_bordColor->setColor(m_view->borderColor());
    connectControls();
    m_view->enableUndo();
}

ZTableForm::~ZTableForm() = default;

void ZTableForm::buildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(6);
    outer->setContentsMargins(11, 11, 11, 11);
    auto *tools = new QHBoxLayout;
    outer->addLayout(tools);
    auto *validator = new QIntValidator(this);
    validator->setBottom(1);
    // Row heights and column widths stay within what a table picture holds
    auto *sizeValidator = new QIntValidator(1, ZTableData::MaxSectionSize, this);

    auto *fontGroup = new QGroupBox(tr("字体设置"), this);
    fontGroup->setObjectName(QStringLiteral("groupBox"));
    fontGroup->setMaximumWidth(200);
    auto *fontLayout = new QVBoxLayout(fontGroup);
    auto *fontRow = new QHBoxLayout;
    m_font = new QFontComboBox(fontGroup);
    m_font->setObjectName(QStringLiteral("font"));
    m_font->setToolTip(tr("设置字体"));
    m_fontSize = new QComboBox(fontGroup);
    m_fontSize->setObjectName(QStringLiteral("fontSize"));
    m_fontSize->setEditable(true);
    m_fontSize->setMinimumSize(60, 0);
    m_fontSize->setMaximumSize(40, 16777215);
    m_fontSize->setToolTip(tr("设置字号"));
    for (const char *size : FontSizes)
        m_fontSize->addItem(QString::fromLatin1(size));
    m_fontSize->setValidator(validator);
    fontRow->addWidget(m_font);
    fontRow->addWidget(m_fontSize);
    fontLayout->addLayout(fontRow);
    auto *boldRow = new QHBoxLayout;
    boldRow->setSpacing(4);
    m_bold = toolButton(fontGroup, "bold", QStringLiteral("wenzijiacu"), tr("文字加粗"));
    m_italic = toolButton(fontGroup, "italic", QStringLiteral("wenzixieti"), tr("文字倾斜"));
    m_underline = toolButton(fontGroup, "underline", QStringLiteral("wenzixiahuaxian"), tr("文字下划线"));
    m_autoLine = new ZCheckButton(fontGroup);
    m_autoLine->setObjectName(QStringLiteral("autoLine"));
    m_autoLine->setText(tr("自动换行"));
    m_autoLine->setMinimumWidth(85);
    m_autoLine->setToolTip(tr("单元格纵向拉伸并自动换行"));
    boldRow->addWidget(m_bold);
    boldRow->addWidget(m_italic);
    boldRow->addWidget(m_underline);
    boldRow->addWidget(m_autoLine);
    fontLayout->addLayout(boldRow);
    tools->addWidget(fontGroup);
    tools->addStretch();

    auto *colourGroup = new QGroupBox(tr("颜色设置"), this);
    colourGroup->setObjectName(QStringLiteral("groupBox_2"));
    auto *colours = new QGridLayout(colourGroup);
    colours->setContentsMargins(6, 6, 6, 6);
    colours->setHorizontalSpacing(0);
    colours->setVerticalSpacing(2);
    const QString labels[3] = {tr("背景"), tr("字体"), tr("边框")};
    const char *labelNames[3] = {"label", "label_2", "label_3"};
    const char *buttonNames[3] = {"backColor", "fontColor", "bordColor"};
    const QString tips[3] = {tr("设置单元格背景颜色"), tr("设置文字颜色"), tr("设置表格边框颜色")};
    ZColorButton **buttons[3] = {&m_backColor, &m_fontColor, &m_bordColor};
    for (int i = 0; i < 3; ++i) {
        auto *label = new QLabel(labels[i], colourGroup);
        label->setObjectName(QString::fromLatin1(labelNames[i]));
        label->setFixedWidth(30);
        *buttons[i] = new ZColorButton(colourGroup);
        (*buttons[i])->setObjectName(QString::fromLatin1(buttonNames[i]));
        (*buttons[i])->setToolTip(tips[i]);
        colours->addWidget(label, i, 0);
        colours->addWidget(*buttons[i], i, 1);
    }
    m_backColor->setColor(Qt::white);
    m_fontColor->setColor(Qt::black);
    tools->addWidget(colourGroup);
    tools->addStretch();

    auto *alignGroup = new QGroupBox(tr("对齐设置"), this);
    alignGroup->setObjectName(QStringLiteral("groupBox_3"));
    auto *aligns = new QGridLayout(alignGroup);
    m_vertical = new QButtonGroup(this);
    m_horizontal = new QButtonGroup(this);
    const QString alignTips[6] = {tr("顶端对齐"), tr("垂直居中"), tr("底端对齐"), tr("左对齐"), tr("水平居中"), tr("右对齐")};
    const int columnsOf[3] = {0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        m_align[i] = toolButton(alignGroup, AlignButtons[i].name, QString::fromLatin1(AlignButtons[i].picture), alignTips[i]);
        aligns->addWidget(m_align[i], i / 3, columnsOf[i % 3]);
    }
    for (int i : {3, 4, 5})
        m_horizontal->addButton(m_align[i]);
    for (int i : {0, 1, 2})
        m_vertical->addButton(m_align[i]);
    m_horizontal->setExclusive(true);
    m_vertical->setExclusive(true);
    tools->addWidget(alignGroup);
    tools->addStretch();

    auto *sizeGroup = new QGroupBox(tr("行列设置"), this);
    sizeGroup->setObjectName(QStringLiteral("groupBox_4"));
    auto *sizes = new QGridLayout(sizeGroup);
    m_rowCount = numberEdit(sizeGroup, "rowCount", validator);
    m_rowHeight = numberEdit(sizeGroup, "rowHeight", sizeValidator);
    m_columnCount = numberEdit(sizeGroup, "columnCount", validator);
    m_columnWidth = numberEdit(sizeGroup, "columnWidth", sizeValidator);
    sizes->addWidget(new QLabel(tr("行数"), sizeGroup), 0, 0);
    sizes->addWidget(m_rowCount, 0, 1);
    sizes->addWidget(new QLabel(tr("行高"), sizeGroup), 0, 2);
    sizes->addWidget(m_rowHeight, 0, 3);
    sizes->addWidget(new QLabel(tr("列数"), sizeGroup), 1, 0);
    sizes->addWidget(m_columnCount, 1, 1);
    sizes->addWidget(new QLabel(tr("列宽"), sizeGroup), 1, 2);
    sizes->addWidget(m_columnWidth, 1, 3);
    tools->addWidget(sizeGroup);
    tools->addStretch();

    auto *otherGroup = new QGroupBox(tr("其它设置"), this);
    otherGroup->setObjectName(QStringLiteral("groupBox_5"));
    auto *others = new QGridLayout(otherGroup);
    m_insert = pushButton(otherGroup, "insert", tr("插入"), tr("插入行或列"));
    m_erase = pushButton(otherGroup, "erase", tr("删除"), tr("删除所选的行或列"));
    m_merge = pushButton(otherGroup, "merge", tr("合并"), tr("合并或拆分所选单元格"));
    m_scan = pushButton(otherGroup, "scan", tr("预览"), tr("预览正在编辑的表格"));
    m_load = pushButton(otherGroup, "load", tr("加载"), tr("加载表格文件或Excel文档"));
    m_save = pushButton(otherGroup, "save", tr("保存"), tr("保存当前表格数据"));
    others->addWidget(m_insert, 0, 0);
    others->addWidget(m_erase, 0, 1);
    others->addWidget(m_merge, 1, 0);
    others->addWidget(m_scan, 1, 1);
    others->addWidget(m_load, 2, 0);
    others->addWidget(m_save, 2, 1);
    auto *insertMenu = new ZMenu(tr("前插入行") + "-" + tr("后插入行") + "-" + tr("前插入列") + "-" + tr("后插入列"), this);
    insertMenu->setObjectName(QStringLiteral("insertMenu"));
    m_insert->setMenu(insertMenu);
    connect(insertMenu, &ZMenu::clicked, this, &ZTableForm::onInsertMenuClicked);
    auto *eraseMenu = new ZMenu(tr("删除行") + "-" + tr("删除列"), this);
    eraseMenu->setObjectName(QStringLiteral("eraseMenu"));
    m_erase->setMenu(eraseMenu);
    connect(eraseMenu, &ZMenu::clicked, this, &ZTableForm::onEraseMenuClicked);
    tools->addWidget(otherGroup);

    m_view = new ZTableView(this);
    m_view->setObjectName(QStringLiteral("tableView"));
    m_view->setMinimumWidth(60);
    outer->addWidget(m_view);
}

void ZTableForm::connectControls()
{
    connect(m_view, &ZTableView::currentIndexChanged, this, [this](const QModelIndex &current) { showCurrentCell(current); });
    connect(m_view, &ZTableView::rowCountChanged_s, this, [this](int, int count) { m_rowCount->setText(QString::number(count)); });
    connect(m_view, &ZTableView::columnCountChanged_s, this,
            [this](int, int count) { m_columnCount->setText(QString::number(count)); });
    connect(m_font, &QFontComboBox::currentTextChanged, this,
            [this](const QString &family) { applyFont([family](QFont &font) { font.setFamily(family); }); });
    connect(m_fontSize, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        const int size = text.toInt();
        if (size >= 1)
            applyFont([size](QFont &font) { font.setPointSize(size); });
    });
    connect(m_bold, &QAbstractButton::toggled, this, [this](bool on) { applyFont([on](QFont &font) { font.setBold(on); }); });
    connect(m_italic, &QAbstractButton::toggled, this, [this](bool on) { applyFont([on](QFont &font) { font.setItalic(on); }); });
    connect(m_underline, &QAbstractButton::toggled, this,
            [this](bool on) { applyFont([on](QFont &font) { font.setUnderline(on); }); });
    connect(m_autoLine, &QAbstractButton::toggled, this, [this](bool on) {
        if (m_updating)
            return;
        m_view->forEachSelected([on](ZTableModel *model, const QModelIndex &cell) {
            model->setData(cell, on, ZTableModel::AutoLineRole);
        });
    });
    connect(m_backColor, &ZColorButton::clicked, this, [this] {
        const QColor colour = m_backColor->color();
        m_view->forEachSelected([colour](ZTableModel *model, const QModelIndex &cell) {
            model->setData(cell, QBrush(colour), Qt::BackgroundRole);
        });
        m_view->setBackgroundColor(colour);
    });
    connect(m_fontColor, &ZColorButton::clicked, this, [this] {
        const QColor colour = m_fontColor->color();
        m_view->forEachSelected([colour](ZTableModel *model, const QModelIndex &cell) {
            model->setData(cell, QBrush(colour), Qt::ForegroundRole);
        });
        m_view->setFontColor(colour);
    });
    connect(m_bordColor, &ZColorButton::clicked, this, [this] { m_view->setBorderColor(m_bordColor->color()); });
    for (int i = 0; i < 6; ++i) {
        const int flag = AlignButtons[i].flag;
        const int mask = i < 3 ? int(Qt::AlignVertical_Mask) : int(Qt::AlignHorizontal_Mask);
        connect(m_align[i], &QAbstractButton::toggled, this, [this, flag, mask](bool on) {
            if (on)
                applyAlignment(flag, mask);
        });
    }
    connect(m_rowCount, &QLineEdit::editingFinished, this, &ZTableForm::onRowCountEdited);
    connect(m_columnCount, &QLineEdit::editingFinished, this, &ZTableForm::onColumnCountEdited);
    connect(m_rowHeight, &QLineEdit::editingFinished, this, [this] { m_view->setDefaultRowHeight(m_rowHeight->text().toInt()); });
    connect(m_columnWidth, &QLineEdit::editingFinished, this,
            [this] { m_view->setDefaultColumnWidth(m_columnWidth->text().toInt()); });
    connect(m_merge, &QPushButton::clicked, m_view, &ZTableView::mergeCells);
    connect(m_scan, &QPushButton::clicked, this, &ZTableForm::onScanClicked);
    connect(m_load, &QPushButton::clicked, this, &ZTableForm::onLoadClicked);
    connect(m_save, &QPushButton::clicked, this, &ZTableForm::onSaveClicked);
}

void ZTableForm::applyFont(const std::function<void(QFont &)> &change)
{
    if (m_updating)
        return;
    m_view->forEachSelected([&change](ZTableModel *model, const QModelIndex &cell) {
        QFont font = model->data(cell, Qt::FontRole).value<QFont>();
        change(font);
        model->setData(cell, font, Qt::FontRole);
    });
}

void ZTableForm::applyAlignment(int flag, int mask)
{
    if (m_updating)
        return;
    m_view->forEachSelected([flag, mask](ZTableModel *model, const QModelIndex &cell) {
        const int alignment = model->data(cell, Qt::TextAlignmentRole).toInt();
        model->setData(cell, (alignment & ~mask) | flag, Qt::TextAlignmentRole);
    });
}

void ZTableForm::showCurrentCell(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    ZTableModel *model = m_view->tableModel();
    const QFont font = model->data(current, Qt::FontRole).value<QFont>();
    const int alignment = model->data(current, Qt::TextAlignmentRole).toInt();
    const bool wrap = model->data(current, ZTableModel::AutoLineRole).toBool();
    m_updating = true;
    m_font->setCurrentText(font.family());
    m_fontSize->setCurrentText(QString::number(font.pointSize()));
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    m_underline->setChecked(font.underline());
    m_autoLine->setChecked(wrap);
    // Exclusive groups cannot show "none": they are opened while the buttons are set
    m_horizontal->setExclusive(false);
    m_vertical->setExclusive(false);
    for (int i = 0; i < 6; ++i)
        m_align[i]->setChecked(alignment & AlignButtons[i].flag);
    m_horizontal->setExclusive(true);
    m_vertical->setExclusive(true);
    m_updating = false;
}

void ZTableForm::onRowCountEdited()
{
    const qint64 rows = m_rowCount->text().toLongLong();
    if (rows < 1)
        return;
    if (rows * m_view->columnCount() > ZTableData::MaxUserCells) {
        ZTipDlg::warning(this, tr("提示"), tr("单元格数量不能高于2000"), ZTipDlg::Ok);
        return;
    }
    if (rows != m_view->rowCount())
        m_view->setRowCount(int(rows));
}

void ZTableForm::onColumnCountEdited()
{
    const qint64 columns = m_columnCount->text().toLongLong();
    if (columns < 1)
        return;
    if (columns * m_view->rowCount() > ZTableData::MaxUserCells) {
        ZTipDlg::warning(this, tr("提示"), tr("单元格数量不能高于2000"), ZTipDlg::Ok);
        return;
    }
    if (columns != m_view->columnCount())
        m_view->setColumnCount(int(columns));
}

void ZTableForm::openPath(const QString &path)
{
    if (path.isEmpty())
        return;
    if (path.endsWith(QLatin1String(".zmdtf"), Qt::CaseInsensitive)) {
        m_view->loadFile(path);
        return;
    }
    m_view->importExcel(path);
}

void ZTableForm::savePath(const QString &path)
{
    if (path.isEmpty())
        return;
    if (!m_view->saveFile(path))
        ZTipDlg::warning(this, tr("提示"), tr("文件保存失败"), ZTipDlg::Ok);
}

void ZTableForm::onLoadClicked()
{
    openPath(QFileDialog::getOpenFileName(this, tr("打开文件"), QStringLiteral("."),
                                          tr("表格") + "(*.zmdtf *.xlsx *.xls *.xla *.xlm *.xlt *.xll *.wks)"));
}

void ZTableForm::onSaveClicked()
{
    savePath(QFileDialog::getSaveFileName(this, tr("保存文件"), QStringLiteral("."), tr("表格") + "(*.zmdtf)"));
}

void ZTableForm::onScanClicked()
{
    auto *viewer = new ZImageViewer;
    viewer->setImage(m_view->tableImage());
    ZFrameDialog frame(tr("预览"), viewer, this, ZFrameDialog::Ok, ZFrameDialog::NoButton, ZFrameDialog::ResizeFlags(10),
                       false, QMargins(20, 26, 20, 10));
    execFrameFor(frame, nullptr);
}

void ZTableForm::onInsertMenuClicked(const QString &text)
{
    if (text == tr("前插入行"))
        m_view->insertRow(true);
    else if (text == tr("后插入行"))
        m_view->insertRow(false);
    else if (text == tr("前插入列"))
        m_view->insertColumn(true);
    else
        m_view->insertColumn(false);
}

void ZTableForm::onEraseMenuClicked(const QString &text)
{
    if (text == tr("删除行"))
        m_view->removeSelectedRows();
    else
        m_view->removeSelectedColumns();
}

QByteArray ZTableForm::tableData() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_12);
    m_view->writeTable(out);
    return bytes;
}

QImage ZTableForm::renderImage() const
{
    return m_view->tableImage();
}

QImage ZTableForm::renderTable(const QByteArray &data)
{
    return ZTableData::renderBytes(data);
}

int ZTableForm::rowCount() const
{
    return m_view->rowCount();
}

int ZTableForm::columnCount() const
{
    return m_view->columnCount();
}
