// The prize draw's editor and its two tables on real photo folders written by QImage and a real
// draw item whose winners come from the commands the playback runs; question boxes are answered
// by timers.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBrush>
#include <QTest>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QValidator>
#include <memory>

#include "kinds/items/arttext/cmdaddlottery.h"
#include "kinds/items/arttext/cmdlotterychangeaward.h"
#include "kinds/items/arttext/cmdlotteryfinishonce.h"
#include "kinds/items/arttext/cmdlotterysetting.h"
#include "mediacommandfixture.h"
#include "base/core/zcommandmanager.h"
#include "platform/zconfig/zconfiger.h"
#include "base/toolkit/dialogs/zframedialog.h"
#include "kinds/items/arttext/zlotterymediaitem.h"
#include "surfaces/mediapanels/zlotterypersonmodel.h"
#include "surfaces/mediapanels/zlotterywardmodel.h"
#include "surfaces/mediapanels/zlotterywidget.h"
#include "base/core/zsafeobjectregistry.h"
#include "base/common/widgets/ztablewidget.h"
#include "base/toolkit/dialogs/ztipdlg.h"
#include "base/toolkit/uilib/ztoolbutton.h"
#include "zvdialoganswer.h"

namespace lotteryeditortest {
namespace {

using zvtest::answerNextDialog;

void run(ZCMD::ZCommandBase *command)
{
    ZCMD::executeCommand(ZCMD::ZCommandPtr(command));
}

void writePhoto(const QString &path, const QColor &colour, const QSize &size = QSize(40, 30))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

QStringList column(const QAbstractItemModel *model, int c, int role = Qt::DisplayRole)
{
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->index(r, c).data(role).toString();
    return values;
}

// A draw "年会" over a folder of three photos (张三.jpg red, 李四.png green, 王五.2024.png blue)
// with awards 一等奖 (3 places) and 三等奖 (1 place).
class LotteryEditorTest : public mediacmdtest::MediaCommandTest
{
protected:
    void SetUp() override
    {
        MediaCommandTest::SetUp();
        ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString());
        ASSERT_TRUE(photos.isValid());
        writePhoto(photos.filePath(QStringLiteral("张三.jpg")), Qt::red);
        writePhoto(photos.filePath(QStringLiteral("李四.png")), Qt::green);
        writePhoto(photos.filePath(QStringLiteral("王五.2024.png")), Qt::blue);
        const QVariant made = ZCMD::executeCommand(
            ZCMD::ZCommandPtr(new CmdImpl::Media::AddLottery(ZSafeObjectRegistry::createGuid(), media)));
        draw = dynamic_cast<ZLotteryMediaItem *>(made.value<QObject *>());
        ASSERT_TRUE(draw);
        LotteryData data;
        data.name = QStringLiteral("年会");
        data.personFolder = photos.path();
        data.setPersonFiles({"张三.jpg", "李四.png", "王五.2024.png"});
        data.awards = {LotteryAward{QStringLiteral("一等奖"), 3, 0}, LotteryAward{QStringLiteral("三等奖"), 1, 0}};
        run(new CmdImpl::Media::LotterySetting(draw, data));
    }
    void TearDown() override
    {
        editor.reset();
        MediaCommandTest::TearDown();
    }
    ZLotteryWidget *open()
    {
        editor.reset(new ZLotteryWidget(draw, draw->exportData(true)));
        editor->show();
        return editor.get();
    }
    void win(const QString &award, const QStringList &persons)
    {
        run(new CmdImpl::Media::LotteryChangeAward(draw, award));
        for (const QString &person : persons)
            run(new CmdImpl::Media::LotteryFinishOnce(draw, person));
        QCoreApplication::processEvents();
    }
    // Commits a value typed into the award cell through the table's delegate.
    void commit(int row, int column, const QVariant &value)
    {
        QTableView *table = editor->awardTable();
        const QModelIndex index = table->model()->index(row, column);
        std::unique_ptr<QWidget> cell(table->itemDelegate()->createEditor(table->viewport(), QStyleOptionViewItem(), index));
        ASSERT_TRUE(cell);
        if (auto *box = qobject_cast<QSpinBox *>(cell.get()))
            box->setValue(value.toInt());
        else if (auto *line = qobject_cast<QLineEdit *>(cell.get()))
            line->setText(value.toString());
        table->itemDelegate()->setModelData(cell.get(), table->model(), index);
    }

    QTemporaryDir photos;
    ZLotteryMediaItem *draw = nullptr;
    std::unique_ptr<ZLotteryWidget> editor;
};

TEST_F(LotteryEditorTest, ThePersonTableNamesEachPhotoAndTellsAMissingOne)
{
    ZLotteryPersonModel model(photos.path(), {"张三.jpg", "王五.2024.png", "无点"});
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(column(&model, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(&model, 1), (QStringList{"张三", "王五", "无点"}));
    EXPECT_EQ(model.index(0, 2).data().toString(), photos.filePath(QStringLiteral("张三.jpg")));
    EXPECT_EQ(model.index(2, 2).data().toString(), QStringLiteral("照片缺失"));
    ASSERT_TRUE(QFile::remove(photos.filePath(QStringLiteral("张三.jpg"))));
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("照片缺失")) << "asked again at each request";
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("姓名"));
    EXPECT_FALSE(model.headerData(1, Qt::Vertical).isValid());
    EXPECT_EQ(model.index(1, 1).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
    EXPECT_FALSE(model.index(1, 1).data(Qt::EditRole).isValid());
    EXPECT_FALSE(model.flags(model.index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.index(1, 1).parent().isValid());
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0) << "flat";
}

TEST_F(LotteryEditorTest, TheAwardTableNamesNewAwardsAndRefusesEmptyOrRepeatedNames)
{
    const struct
    {
        const char *language;
        QVector<LotteryAward> awards;
        const char *next;
    } cases[] = {
        {"", {{"一等奖", 1, 0}, {"三等奖", 1, 0}}, "二等奖"},
        {"", {}, "一等奖"},
        {"en", {{"Prize 1", 1, 0}}, "Prize 2"},
    };
    for (const auto &each : cases) {
        ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString::fromLatin1(each.language));
        QVector<LotteryAward> awards = each.awards;
        ZLotteryWardModel model(awards);
        model.appendAward();
        ASSERT_EQ(awards.size(), each.awards.size() + 1);
        EXPECT_EQ(awards.last(), (LotteryAward{QString::fromUtf8(each.next), 1, 0}));
        EXPECT_EQ(model.index(awards.size() - 1, 1).data().toString(), QStringLiteral("1名"));
        EXPECT_EQ(model.index(awards.size() - 1, 1).data(Qt::EditRole), QVariant(1));
    }
    ZConfiger::instance()->setConfigValue(QStringLiteral("Language"), QString());

    QVector<LotteryAward> awards{{"一等奖", 2, 1}, {"二等奖", 1, 0}};
    ZLotteryWardModel model(awards);
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("操作"));
    EXPECT_EQ(model.index(0, 2).data().toInt(), 1);
    EXPECT_FALSE(model.index(0, 2).data(Qt::EditRole).isValid());
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.flags(QModelIndex()), Qt::NoItemFlags);

    QStringList told;
    answerNextDialog(&told, ZTipDlg::Ok);
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("  一等奖 ")));
    EXPECT_TRUE(told.contains(QStringLiteral("奖项名称不能重复！"))) << told.join('|').toStdString();
    told.clear();
    answerNextDialog(&told, ZTipDlg::Ok);
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("   ")));
    EXPECT_TRUE(told.contains(QStringLiteral("奖项名称不能为空！"))) << told.join('|').toStdString();
    EXPECT_EQ(awards.at(1).name, QStringLiteral("二等奖"));
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral(" 二等奖  "))) << "its own name, trimmed";
    EXPECT_EQ(awards.at(1).name, QStringLiteral("二等奖"));
    EXPECT_FALSE(model.setData(model.index(1, 0), QStringLiteral("特等奖"), Qt::DisplayRole));
    EXPECT_TRUE(model.setData(model.index(1, 1), 7));
    EXPECT_EQ(awards.at(1).places, 7);
    model.removeAward(0);
    EXPECT_EQ(awards.size(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("二等奖"));
}

TEST_F(LotteryEditorTest, AFolderGivesOnePersonPerBaseNameAndShowsTheFirstPhoto)
{
    QTemporaryDir other;
    writePhoto(other.filePath(QStringLiteral("张三.jpg")), Qt::red);
    writePhoto(other.filePath(QStringLiteral("张三.png")), Qt::yellow);
    writePhoto(other.filePath(QStringLiteral("李四.JPG")), Qt::cyan, QSize(80, 20));
    QFile text(other.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();

    ZLotteryWidget *widget = open();
    EXPECT_EQ(widget->totalLabel()->text(), QStringLiteral("总人数：3"));
    EXPECT_EQ(widget->nameEdit()->text(), QStringLiteral("年会"));
    widget->importParticipants(other.path());
    EXPECT_EQ(widget->totalLabel()->text(), QStringLiteral("总人数：2"));
    const LotteryData data = widget->lotteryData();
    EXPECT_EQ(data.personFolder, other.path());
    ASSERT_EQ(data.persons.size(), 2);
    QStringList names;
    for (const auto &person : data.persons)
        names << person.second.displayName;
    EXPECT_EQ(names, (QStringList{"张三", "李四"}));
    EXPECT_EQ(widget->personTable()->model()->rowCount(), 2);
    EXPECT_EQ(widget->personTable()->currentIndex().row(), 0);
    const QColor first = widget->previewPicture().pixelColor(1, 1);
    EXPECT_TRUE(first.red() > 200 && first.green() < 60 && first.blue() < 60) << "the red JPEG of 张三";

    // The second participant's photo, drawn across the width (it is relatively wider).
    widget->personTable()->setCurrentIndex(widget->personTable()->model()->index(1, 0));
    EXPECT_EQ(widget->previewPicture().size(), QSize(80, 20));
    QWidget *picture = widget->findChild<QWidget *>(QStringLiteral("picture"));
    ASSERT_TRUE(picture);
    const QImage shown = picture->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(Qt::cyan));
    EXPECT_NE(shown.pixelColor(shown.width() / 2, 2), QColor(Qt::cyan)) << "letterboxed above";

    // An empty folder (a refresh before any folder was chosen) changes nothing.
    widget->importParticipants(QString());
    EXPECT_EQ(widget->lotteryData().persons.size(), 2);
}

TEST_F(LotteryEditorTest, ChangingParticipantsAfterTheDrawStartedAsksAndYesResetsIt)
{
    win(QStringLiteral("一等奖"), {QStringLiteral("张三.jpg")});
    ASSERT_TRUE(draw->isDrawStarted());
    ZLotteryWidget *widget = open();
    ASSERT_EQ(widget->lotteryData().awards.at(0).drawn, 1);

    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::No);
    widget->importParticipants(photos.path());
    EXPECT_TRUE(seen.contains(QStringLiteral("抽奖已开始，不建议刷新名单，\n继续操作将重置抽奖，是否继续？")))
        << seen.join('|').toStdString();
    EXPECT_TRUE(draw->isDrawStarted());
    EXPECT_EQ(widget->lotteryData().awards.at(0).drawn, 1);

    QTemporaryDir other;
    writePhoto(other.filePath(QStringLiteral("赵六.png")), Qt::gray);
    seen.clear();
    answerNextDialog(&seen, ZTipDlg::No);
    widget->importParticipants(other.path());
    EXPECT_TRUE(seen.contains(QStringLiteral("抽奖已开始，不建议重新导入名单，\n继续操作将重置抽奖，是否继续？")))
        << seen.join('|').toStdString();
    EXPECT_EQ(widget->lotteryData().personFolder, photos.path()) << "No leaves the folder";
    EXPECT_EQ(widget->lotteryData().persons.size(), 3);

    answerNextDialog(nullptr, ZTipDlg::Yes);
    widget->importParticipants(other.path());
    EXPECT_FALSE(draw->isDrawStarted()) << "the reset acts on the item at once";
    EXPECT_EQ(widget->lotteryData().awards.at(0).drawn, 0);
    EXPECT_EQ(widget->lotteryData().persons.size(), 1);
}

TEST_F(LotteryEditorTest, LoweringAQuotaBelowItsWinnersOrRenamingAUsedAwardAsksFirst)
{
    win(QStringLiteral("一等奖"), {QStringLiteral("张三.jpg"), QStringLiteral("李四.png")});
    ZLotteryWidget *widget = open();
    ASSERT_EQ(widget->lotteryData().awards.at(0).drawn, 2);

    commit(0, 1, 2);
    EXPECT_EQ(widget->lotteryData().awards.at(0).places, 2) << "not below the winners: no question";
    QStringList seen;
    answerNextDialog(&seen, ZTipDlg::No);
    commit(0, 1, 1);
    EXPECT_TRUE(seen.contains(QStringLiteral("该奖项已使用2名，总奖项不能低于2名，\n继续操作将重置抽奖，是否继续？")))
        << seen.join('|').toStdString();
    EXPECT_EQ(widget->lotteryData().awards.at(0).places, 2);
    seen.clear();
    answerNextDialog(&seen, ZTipDlg::No);
    commit(0, 0, QStringLiteral("特等奖"));
    EXPECT_TRUE(seen.contains(QStringLiteral("该奖项已使用， 不能重命名，\n继续操作将重置抽奖，是否继续？")));
    EXPECT_EQ(widget->lotteryData().awards.at(0).name, QStringLiteral("一等奖"));

    answerNextDialog(nullptr, ZTipDlg::Yes);
    commit(0, 1, 1);
    EXPECT_EQ(widget->lotteryData().awards.at(0).places, 1);
    EXPECT_EQ(widget->lotteryData().awards.at(0).drawn, 0);
    EXPECT_FALSE(draw->isDrawStarted());
    // A cancelled dialog keeps the reset: the item has no winners whatever the copy holds.
    editor.reset();
    EXPECT_EQ(draw->exportData(true).awards.at(0).drawn, 0);
}

TEST_F(LotteryEditorTest, AwardNamesAreCutAtTwentyBytesAndTitlesRefuseTheMarkedCharacters)
{
    ZLotteryWidget *widget = open();
    commit(1, 0, QStringLiteral("一二三四五六七八九十甲乙丙丁戊"));
    EXPECT_EQ(widget->lotteryData().awards.at(1).name, QStringLiteral("一二三四五六七八九十"));
    commit(1, 0, QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(widget->lotteryData().awards.at(1).name, QStringLiteral("abcdefghijklmnopqrst"));

    std::unique_ptr<QValidator> validator(ZLotteryWidget::makeTitleValidator(nullptr));
    const QString refused = QStringLiteral("-+/%`~\\\"!@#$^&*()=|{}':;,[].<>?") + QStringLiteral("【】“”？：；、《》（）")
        + QChar(0x2014);
    EXPECT_EQ(refused.size(), 44);
    for (const QChar c : refused) {
        QString text = QStringLiteral("年会") + c;
        int position = text.size();
        EXPECT_EQ(validator->validate(text, position), QValidator::Invalid) << QString(c).toStdString();
    }
    for (const QString &fine : {QStringLiteral("年会，抽奖。"), QStringLiteral("Gala 2024"), QStringLiteral("   ")}) {
        QString text = fine;
        int position = text.size();
        EXPECT_EQ(validator->validate(text, position), QValidator::Acceptable) << fine.toStdString();
    }
    // A stored title is shown as it was.
    LotteryData data = draw->exportData(true);
    run(new CmdImpl::Media::LotterySetting(draw, data));
    data.name = QStringLiteral("A*B");
    ZLotteryWidget shown(draw, data);
    EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("A*B"));
    QTest::keyClicks(shown.nameEdit(), QStringLiteral("*"));
    EXPECT_EQ(shown.nameEdit()->text(), QStringLiteral("A*B"));
}

TEST_F(LotteryEditorTest, AnEmptyTitleKeepsTheDialogOpenAndSpacesPass)
{
    ZLotteryWidget *widget = open();
    QStringList told;
    widget->nameEdit()->clear();
    answerNextDialog(&told, ZTipDlg::Ok);
    EXPECT_TRUE(widget->rejectEmptyName());
    EXPECT_TRUE(told.contains(QStringLiteral("名称不能为空!"))) << told.join('|').toStdString();
    widget->nameEdit()->setText(QStringLiteral("   "));
    EXPECT_FALSE(widget->rejectEmptyName());
    EXPECT_EQ(widget->lotteryData().name, QStringLiteral("   "));
}

TEST_F(LotteryEditorTest, AddedAwardsOpenTheirQuotaAndDeleteButtonsKeepToTheirRows)
{
    ZLotteryWidget *widget = open();
    QAbstractButton *add = widget->findChild<QAbstractButton *>(QStringLiteral("addAward"));
    ASSERT_TRUE(add);
    widget->findChild<QAbstractButton *>(QStringLiteral("award"))->click();
    EXPECT_TRUE(add->isVisible());
    EXPECT_FALSE(widget->findChild<QWidget *>(QStringLiteral("loadPerson"))->isVisible());
    add->click();
    ASSERT_EQ(widget->lotteryData().awards.size(), 3);
    EXPECT_EQ(widget->lotteryData().awards.at(2), (LotteryAward{QStringLiteral("二等奖"), 1, 0}));
    auto *quota = widget->awardTable()->viewport()->findChild<QSpinBox *>();
    ASSERT_TRUE(quota) << "the new award's quota is being edited";
    EXPECT_EQ(quota->minimum(), 1);
    EXPECT_EQ(quota->maximum(), 1000);
    EXPECT_EQ(quota->suffix(), QStringLiteral("名"));
    widget->awardTable()->setFocus();

    ASSERT_EQ(widget->deleteButtons().size(), 3);
    widget->deleteButtons().at(0)->click();
    ASSERT_EQ(widget->deleteButtons().size(), 2);
    EXPECT_EQ(column(widget->awardTable()->model(), 0), (QStringList{"三等奖", "二等奖"}));
    widget->deleteButtons().at(1)->click();
    EXPECT_EQ(column(widget->awardTable()->model(), 0), (QStringList{"三等奖"}));
}

} // namespace
} // namespace lotteryeditortest
