#include "surfaces/mediapanels/zlotterywidget.h"

#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "kinds/items/arttext/cmdlotteryreset.h"
#include "base/common/widgets/zbrushbackgroundfilter.h"
#include "base/common/widgets/zheaderviewer.h"
#include "base/common/widgets/zitemdelegate.h"
#include "base/common/widgets/zlabeleditor.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "surfaces/mediapanels/zlotterypersonmodel.h"
#include "surfaces/mediapanels/zlotterywardmodel.h"
#include "surfaces/mediapanels/zpanelcommands.h"
#include "base/common/widgets/ztablewidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "base/toolkit/uilib/ztoolbuttonlooks.h"

namespace zlotterywidget {
const char *const LoadPicture = ":/dialog/Resources/dialog/btn_daoru_dis_nor_hot_pre.png";
const char *const RefreshPicture = ":/dialog/Resources/dialog/btn_shuaxin_dis_nor_hot_pre.png";
const char *const AddPicture = ":/dialog/Resources/dialog/btn_add_dis_nor_hot_pre.png";
const char *const DeletePicture = ":/groupnavi/Resources/control/btn_delete_dis_nor_hot_press.png";

QHBoxLayout *row(QWidget *parent, int spacing)
{
    auto *layout = new QHBoxLayout(parent);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QVBoxLayout *column(QWidget *parent, int spacing)
{
    auto *layout = new QVBoxLayout(parent);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

QFrame *whiteLine(QWidget *parent, const char *name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("\nbackground-color: rgb(255, 255, 255);"));
    return line;
}

// A caption between two white lines.
QWidget *titled(QWidget *parent, const char *name, const char *lines[2], const char *labelName, const QString &text)
{
    auto *block = new QWidget(parent);
    block->setObjectName(QLatin1String(name));
    block->setFixedHeight(28);
    auto *layout = new QHBoxLayout(block);
    layout->setSpacing(2);
    layout->addWidget(whiteLine(block, lines[0]), 1);
    auto *label = new QLabel(text, block);
    label->setObjectName(QLatin1String(labelName));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addWidget(whiteLine(block, lines[1]), 1);
    return block;
}

ZUILIB::ZToolButton *smallButton(QWidget *parent, const char *name, const char *picture, const QString &tip)
{
    auto *button = new ZUILIB::ZToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(18, 18);
    button->setToolTip(tip);
    ZUILIB::setButtonImageFile(button, QLatin1String(picture));
    return button;
}

// The tab look: a dark field, the selected tab's text and a bottom bar in blue.
void paintTab(QPainter &painter, const ZUILIB::ZToolButton *button)
{
    const QRect area = button->rect();
    painter.fillRect(area, QColor(QStringLiteral("#2a2a2b")));
    const QColor blue(QStringLiteral("#2680ed"));
    if (button->isChecked())
        painter.fillRect(QRect(area.left(), area.bottom() - 2, area.width(), 3), blue);
    painter.setPen(button->isChecked() ? blue : QColor(QStringLiteral("#eeeeee")));
    painter.drawText(area, Qt::AlignCenter, button->text());
}

void paintHeader(QPainter *painter, const QRect &rect, int section, const QAbstractItemModel *model)
{
    painter->save();
    painter->fillRect(rect, QColor(QStringLiteral("#48494c")));
    QFont font = painter->font();
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(QPen(QBrush(Qt::white), 2));
    painter->drawText(rect.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      model ? model->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString() : QString());
    painter->restore();
}

QString baseName(const QString &file)
{
    const int dot = file.indexOf(QLatin1Char('.'));
    return dot < 0 ? file : file.left(dot);
}
} // namespace zlotterywidget

QValidator *ZLotteryWidget::makeTitleValidator(QObject *parent)
{
    // - + / % ` ~ \ " ! @ # $ ^ & * ( ) = | { } ' : ; , [ ] . < > ? and their full-width kin
    static const QString refused = QStringLiteral("\\-+/%`~\\\\\"!@#$\\^&*()=|{}':;,\\[\\].<>?")
        + QString::fromUtf8("【】“”？：；、《》（）") + QChar(0x2014);
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[^%1]*$").arg(refused)), parent);
}

ZLotteryWidget::ZLotteryWidget(ZLotteryMediaItem *item, const LotteryData &data, QWidget *parent)
    : QWidget(parent), m_item(item), m_data(data)
{
    setObjectName(QStringLiteral("ZLotteryWidget"));
    resize(926, 570);
    buildForm();
    m_picture->installEventFilter(this);
    m_title->setText(m_data.name);
    setupTables();
    // Set after the text: a stored title is shown as it was, whatever it holds.
    m_title->setValidator(makeTitleValidator(m_title));
    m_title->setPlaceholderText(tr("名称不能为空"));
}

ZLotteryWidget::~ZLotteryWidget()
{
    // The tables and their models go first: the award model works on the record copy.
    delete m_awardTable;
    delete m_personTable;
}

void ZLotteryWidget::buildForm()
{
    using namespace zlotterywidget;
    auto *outer = column(this, 22);
    outer->setObjectName(QStringLiteral("verticalLayout_2"));

    auto *page1 = new QWidget(this);
    page1->setObjectName(QStringLiteral("page1"));
    page1->setFixedHeight(20);
    auto *titleRow = row(page1, 0);
    auto *label = new QLabel(tr("名称："), page1);
    label->setObjectName(QStringLiteral("label"));
    titleRow->addWidget(label);
    m_title = new QLineEdit(tr("年会抽奖"), page1);
    m_title->setObjectName(QStringLiteral("lineEdit"));
    m_title->setFixedWidth(240);
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    outer->addWidget(page1);

    auto *ddd = new QWidget(this);
    ddd->setObjectName(QStringLiteral("ddd"));
    auto *split = row(ddd, 16);
    outer->addWidget(ddd, 1);

    // The left column: the tabs with their buttons over the two tables
    auto *central = new QWidget(ddd);
    central->setObjectName(QStringLiteral("central"));
    auto *left = column(central, 1);
    split->addWidget(central, 1);
    auto *page2 = new QWidget(central);
    page2->setObjectName(QStringLiteral("page2"));
    page2->setAttribute(Qt::WA_StyledBackground);
    page2->setStyleSheet(QStringLiteral("background-color:#1d1d1d;"));
    page2->setFixedHeight(28);
    auto *tabs = row(page2, 1);
    m_person = new ZUILIB::ZToolButton(page2);
    m_person->setObjectName(QStringLiteral("person"));
    m_person->setText(tr("参与人员"));
    m_award = new ZUILIB::ZToolButton(page2);
    m_award->setObjectName(QStringLiteral("award"));
    m_award->setText(tr("奖项设置"));
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (ZUILIB::ZToolButton *tab : {m_person, m_award}) {
        tab->setCheckable(true);
        tab->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
        tab->setMinimumWidth(96);
        ZUILIB::setButtonPainter(tab, [tab](QPainter &painter, int) { paintTab(painter, tab); });
        group->addButton(tab);
        tabs->addWidget(tab);
    }
    tabs->addStretch();
    auto *buttons = new QWidget(page2);
    buttons->setObjectName(QStringLiteral("widget_2"));
    auto *buttonRow = row(buttons, 16);
    buttonRow->setContentsMargins(0, 0, 16, 0);
    m_loadPerson = smallButton(buttons, "loadPerson", LoadPicture, tr("设置参与人员目录"));
    m_refreshPerson = smallButton(buttons, "refreshPerson", RefreshPicture, tr("刷新参与人员"));
    m_addAward = smallButton(buttons, "addAward", AddPicture, tr("添加奖项"));
    buttonRow->addWidget(m_loadPerson);
    buttonRow->addWidget(m_refreshPerson);
    buttonRow->addWidget(m_addAward);
    tabs->addWidget(buttons);
    left->addWidget(page2);

    auto *tables = new QWidget(central);
    tables->setObjectName(QStringLiteral("widget"));
    tables->setStyleSheet(QStringLiteral(".QTableView{border:1px solid #48494c;}\n.ZTableWidget{border:1px solid #48494c;}"));
    auto *stack = column(tables, 0);
    m_personWidget = new QWidget(tables);
    m_personWidget->setObjectName(QStringLiteral("personWidget"));
    auto *personColumn = column(m_personWidget, 0);
    m_personTable = new ZTableWidget(m_personWidget);
    m_personTable->setObjectName(QStringLiteral("personTable"));
    m_personTable->setFrameShape(QFrame::NoFrame);
    m_personTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    personColumn->addWidget(m_personTable, 1);
    m_total = new QLabel(tr("总人数:"), m_personWidget);
    m_total->setObjectName(QStringLiteral("tatalLabel"));
    m_total->setFixedHeight(30);
    m_total->setIndent(8);
    personColumn->addWidget(m_total);
    stack->addWidget(m_personWidget, 1);
    m_awardWidget = new QWidget(tables);
    m_awardWidget->setObjectName(QStringLiteral("awardWidget"));
    auto *awardRow = row(m_awardWidget, 0);
    m_awardTable = new QTableView(m_awardWidget);
    m_awardTable->setObjectName(QStringLiteral("awardTable"));
    m_awardTable->setFrameShape(QFrame::NoFrame);
    m_awardTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    awardRow->addWidget(m_awardTable);
    stack->addWidget(m_awardWidget, 1);
    left->addWidget(tables, 1);

    // The right column: the photo preview and the hints
    auto *aaa = new QWidget(ddd);
    aaa->setObjectName(QStringLiteral("aaa"));
    auto *right = column(aaa, 6);
    split->addWidget(aaa);
    const char *pictureLines[2] = {"line", "line_2"};
    m_pictureTitle = titled(aaa, "pictureTitile", pictureLines, "label_2", tr("照片预览"));
    right->addWidget(m_pictureTitle);
    m_picture = new QWidget(aaa);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(244, 138);
    right->addWidget(m_picture);
    const char *infoLines[2] = {"line_3", "line_4"};
    right->addWidget(titled(aaa, "infoTitle", infoLines, "label_6", tr("提示")));
    const auto hint = [aaa, right](const char *name, const QString &text) {
        auto *label = new QLabel(text, aaa);
        label->setObjectName(QLatin1String(name));
        label->setWordWrap(true);
        right->addWidget(label);
        return label;
    };
    m_hintPhotos = hint("label_4", tr("a)照片仅支持jpg、png，建议照片大小<1M。"));
    m_hintUpdate = hint("label_5", tr("b)若已开始抽奖，不建议更新参与人员。若需要更新，请重置抽奖。"));
    m_hintAwards = hint("label_3", tr("可点击奖项名称和名额修改。已抽取的奖项不支持修改和删除，若需修改和删除，请通过抽奖窗口重置抽奖。"));
    m_hintAwards->setFixedWidth(244);
    right->addStretch();

    connect(m_person, &QAbstractButton::toggled, this, [this](bool checked) { showPage(checked); });
    m_person->setChecked(true);
    showPage(true);
    connect(m_loadPerson, &QAbstractButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, tr("打开目录"), m_data.personFolder,
                                                                 QFileDialog::ShowDirsOnly);
        if (!folder.isEmpty())
            importParticipants(folder);
    });
    connect(m_refreshPerson, &QAbstractButton::clicked, this, [this] { importParticipants(m_data.personFolder); });
    connect(m_addAward, &QAbstractButton::clicked, this, [this] { addAward(); });
}

void ZLotteryWidget::setupTables()
{
    using namespace zlotterywidget;
    m_personModel = new ZLotteryPersonModel(m_data.personFolder, m_data.personFiles(), m_personTable);
    m_personTable->setModel(m_personModel);
    m_total->setText(tr("总人数：%1").arg(m_data.persons.size()));
    m_personTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_personTable->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *personHeader = new ZHeaderViewer(Qt::Horizontal, m_personTable);
    personHeader->setSectionPainter([this](QPainter *painter, const QRect &rect, int section) {
        paintHeader(painter, rect, section, m_personModel);
    });
    m_personTable->setHorizontalHeader(personHeader);
    personHeader->setSectionResizeMode(QHeaderView::Interactive);
    personHeader->setSectionResizeMode(2, QHeaderView::Stretch);
    m_personTable->setItemDelegate(ZItemDelegate::create(8));
    m_personTable->viewport()->installEventFilter(
        makeStripedBackgroundFilter(qMax(1, m_personTable->verticalHeader()->defaultSectionSize()), m_personTable));
    m_personTable->verticalHeader()->hide();
    m_personTable->setShowGrid(false);
    connect(m_personTable, &ZTableWidget::currentRowChanged, this, &ZLotteryWidget::on_personTable_currentRowChanged);
    if (m_personModel->rowCount() > 0)
        m_personTable->setCurrentIndex(m_personModel->index(0, 0));

    m_wardModel = new ZLotteryWardModel(m_data.awards, m_awardTable);
    m_awardTable->setModel(m_wardModel);
    m_awardTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_awardTable->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *awardHeader = new ZHeaderViewer(Qt::Horizontal, m_awardTable);
    awardHeader->setSectionPainter([this](QPainter *painter, const QRect &rect, int section) {
        paintHeader(painter, rect, section, m_wardModel);
    });
    m_awardTable->setHorizontalHeader(awardHeader);
    awardHeader->setSectionResizeMode(QHeaderView::Stretch);
    ZItemDelegate *delegate = ZItemDelegate::create(8);
    delegate->setParent(m_awardTable);
    const ZItemDelegate::EditorFactory standard = ZItemDelegate::standardEditorFactory(delegate);
    delegate->editorFactory = [this, standard](QWidget *parent, const QStyleOptionViewItem &option,
                                               const QModelIndex &index) {
        QWidget *editor = standard(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && index.column() == 0) {
            line->setMaxLength(AwardNameBytes);
            line->setValidator(makeTitleValidator(line));
        } else if (auto *box = qobject_cast<QSpinBox *>(editor); box && index.column() == 1) {
            box->setSuffix(tr("名"));
            box->setRange(1, 1000);
        }
        return editor;
    };
    delegate->editorGeometrySetter = [](QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) {
        if (index.column() == 3)
            return true;
        editor->setGeometry(option.rect.adjusted(8, 0, 0, 0));
        return false;
    };
    delegate->modelDataSetter = [this](QWidget *editor, QAbstractItemModel *, const QModelIndex &index) {
        return commitAwardEdit(editor, index);
    };
    m_awardTable->setItemDelegate(delegate);
    m_awardTable->verticalHeader()->hide();
    m_awardTable->setShowGrid(false);
    m_awardTable->viewport()->installEventFilter(
        makeStripedBackgroundFilter(qMax(1, m_awardTable->verticalHeader()->defaultSectionSize()), m_awardTable));
    for (int r = 0; r < m_wardModel->rowCount(); ++r)
        addDeleteButton(r);
    if (m_wardModel->rowCount() > 0)
        m_awardTable->setCurrentIndex(m_wardModel->index(0, 0));
}

void ZLotteryWidget::showPage(bool persons)
{
    for (QWidget *widget : {m_personWidget, m_pictureTitle, m_picture, static_cast<QWidget *>(m_hintPhotos),
                            static_cast<QWidget *>(m_hintUpdate), static_cast<QWidget *>(m_loadPerson),
                            static_cast<QWidget *>(m_refreshPerson)})
        widget->setVisible(persons);
    for (QWidget *widget : {m_awardWidget, static_cast<QWidget *>(m_hintAwards), static_cast<QWidget *>(m_addAward)})
        widget->setVisible(!persons);
}

bool ZLotteryWidget::rejectEmptyName()
{
    if (!m_title->text().isEmpty())
        return false;
    ZTipDlg::information(this, tr("提示"), tr("名称不能为空!"), ZTipDlg::Ok);
    m_title->setFocus();
    return true;
}

LotteryData ZLotteryWidget::lotteryData()
{
    m_data.name = m_title->text();
    return m_data;
}

void ZLotteryWidget::on_personTable_currentRowChanged(int current, int)
{
    if (current < 0 || current >= m_data.persons.size())
        m_preview = QImage(LotteryData::defaultPersonPicture());
    else
        m_preview = (m_data.persons.begin() + current)->second.picture;
    m_picture->update();
}

bool ZLotteryWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_picture && event->type() == QEvent::Paint)
        paintPreview(m_picture);
    return QWidget::eventFilter(watched, event);
}

void ZLotteryWidget::paintPreview(QWidget *target)
{
    if (m_preview.isNull())
        m_preview = QImage(LotteryData::defaultPersonPicture());
    const qint64 w = m_preview.width();
    const qint64 h = m_preview.height();
    if (w <= 0 || h <= 0)
        return; // nothing to draw (a picture of no size would divide by 0)
    const qint64 W = target->width();
    const qint64 H = target->height();
    QRect place;
    if (h * W < w * H) {
        const int drawn = int(h * W / w);
        place = QRect(0, int((H - drawn) / 2), int(W), drawn);
    } else {
        const int drawn = int(w * H / h);
        place = QRect(int((W - drawn) / 2), 0, drawn, int(H));
    }
    QPainter painter(target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, m_preview);
}

bool ZLotteryWidget::askReset(const QString &text)
{
    if (ZTipDlg::question(this, tr("提示"), text, ZTipDlg::StandardButtons(ZTipDlg::Yes | ZTipDlg::No), ZTipDlg::Yes)
        != ZTipDlg::Yes)
        return false;
    resetLottery();
    return true;
}

void ZLotteryWidget::importParticipants(const QString &folder)
{
    using namespace zlotterywidget;
    // An empty folder would list the working folder
    if (folder.isEmpty())
        return;
    if (m_item && m_item->isDrawStarted()) {
        const QString what = folder == m_data.personFolder ? tr("刷新") : tr("重新导入");
        if (!askReset(tr("抽奖已开始，不建议%1名单，\n继续操作将重置抽奖，是否继续？").arg(what)))
            return;
    }
    m_data.personFolder = folder;
    m_personTable->setCurrentIndex(QModelIndex());
    QStringList files = QDir(folder).entryList({QStringLiteral("*.jpg"), QStringLiteral("*.png")}, QDir::Files,
                                               QDir::Name | QDir::IgnoreCase);
    std::stable_sort(files.begin(), files.end(),
                     [](const QString &a, const QString &b) { return baseName(a) < baseName(b); });
    files.erase(std::unique(files.begin(), files.end(),
                            [](const QString &a, const QString &b) { return baseName(a) == baseName(b); }),
                files.end());
    m_data.setPersonFiles(files);
    m_total->setText(tr("总人数：%1").arg(m_data.persons.size()));
    m_personModel->resetPersons(folder, m_data.personFiles());
    m_personTable->setCurrentIndex(QModelIndex());
    if (m_personModel->rowCount() > 0)
        m_personTable->setCurrentIndex(m_personModel->index(0, 0));
    else
        on_personTable_currentRowChanged(-1, -1);
}

void ZLotteryWidget::addAward()
{
    m_wardModel->appendAward();
    const int last = m_wardModel->rowCount() - 1;
    addDeleteButton(last);
    const QModelIndex quota = m_wardModel->index(last, 1);
    m_awardTable->setCurrentIndex(quota);
    // Hidden and shown again so that the new cell widget is laid out
    m_awardTable->hide();
    m_awardTable->show();
    m_awardTable->edit(quota);
}

void ZLotteryWidget::addDeleteButton(int row)
{
    using namespace zlotterywidget;
    auto *cell = new QWidget;
    cell->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(cell);
    layout->setSpacing(10);
    layout->setContentsMargins(8, 0, 0, 0);
    auto *button = new ZUILIB::ZToolButton(cell);
    const QImage strip = ZUILIB::sharedImage(QLatin1String(DeletePicture));
    button->setFixedSize(qMax(1, strip.width() / 4), qMax(1, strip.height()));
    button->setToolTip(tr("删除奖项"));
    ZUILIB::setButtonImageFile(button, QLatin1String(DeletePicture));
    layout->addWidget(button);
    layout->addStretch();
    m_awardTable->setIndexWidget(m_wardModel->index(row, 3), cell);
    m_deleteButtons.append(button);
    connect(button, &QAbstractButton::clicked, this, [this, button] { deleteAward(button); });
}

void ZLotteryWidget::deleteAward(ZUILIB::ZToolButton *button)
{
    const int row = m_deleteButtons.indexOf(button);
    if (row < 0 || row >= m_data.awards.size())
        return;
    if (m_data.awards.at(row).drawn != 0
        && !askReset(tr("该奖项已使用，不建议删除此奖项，\n继续操作将重置抽奖，是否继续？")))
        return;
    m_awardTable->setIndexWidget(m_wardModel->index(row, 3), nullptr);
    m_deleteButtons.removeAt(row);
    m_wardModel->removeAward(row);
}

bool ZLotteryWidget::commitAwardEdit(QWidget *editor, const QModelIndex &index)
{
    if (!index.isValid() || index.row() >= m_data.awards.size())
        return false;
    const int drawn = m_data.awards.at(index.row()).drawn;
    if (auto *box = qobject_cast<QSpinBox *>(editor); box && index.column() == 1) {
        if (drawn > 0 && box->value() < drawn
            && !askReset(tr("该奖项已使用%1名，总奖项不能低于%1名，\n继续操作将重置抽奖，是否继续？").arg(drawn)))
            return false;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && index.column() == 0) {
        if (drawn > 0 && !askReset(tr("该奖项已使用， 不能重命名，\n继续操作将重置抽奖，是否继续？")))
            return false;
        line->setText(ZLabelEditor::limitBytes(line->text(), AwardNameBytes));
    }
    return true;
}

void ZLotteryWidget::resetLottery()
{
    if (m_item)
        ZPanelCommands::runRebuilt(ZCMD::ZCommandPtr(new CmdImpl::Media::LotteryReset(m_item)));
    for (LotteryAward &award : m_data.awards)
        award.drawn = 0;
    m_awardTable->viewport()->update();
}
