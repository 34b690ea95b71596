#include "surfaces/mediapanels/zmediaplayarea.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/zconfig/zconfigkeys.h"
#include "base/core/zfileinimanager.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/project/preplan/zpreplanmediaitem.h"
#include "model/media/zmediatypes.h"

namespace playarea {
constexpr int StateInitialising = 2;
constexpr int StateReady = 3;
constexpr int StateFailed = 4;
constexpr int PrePlanType = MT_PrePlan;
const char *const Res = ":/mediaitem/Resources/mediaItem/";

QImage &failedPicture()
{
    static QImage picture(QString::fromLatin1(Res) + QStringLiteral("icon_sunhuaiwenjian.png"));
    return picture;
}

QString endModeIcon(int mode)
{
    static const char *const icons[] = {"icon_tingzhi.png", "icon_zuihouyizhen.png", "icon_xiayige.png",
                                        "icon_zhiding.png", "icon_xunhuan.png"};
    if (mode < 0 || mode > 4)
        return QString();
    return QString::fromLatin1(Res) + QString::fromLatin1(icons[mode]);
}

// The output badge's picture, once chosen
QString &outputBadge()
{
    static QString picture;
    return picture;
}
} // namespace playarea

ZMediaPlayArea::ZMediaPlayArea(QWidget *parent)
    : QFrame(parent), m_loadingLabel(new QLabel(this)), m_cacheIndicator(new QLabel(this))
{
    setAttribute(Qt::WA_NativeWindow);
    m_loadingLabel->setFixedSize(30, 30);
    m_loadingLabel->hide();
    m_cacheIndicator->setFixedSize(30, 30);
    m_cacheIndicator->setStyleSheet(QStringLiteral("background-color: rgb(170, 0, 0);"));
    m_cacheIndicator->hide();
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_loadingLabel, 0, Qt::AlignCenter);
    box->addWidget(m_cacheIndicator, 0, Qt::AlignCenter);
}

void ZMediaPlayArea::setMediaItem(ZMediaItemBase *item)
{
    m_item = item;
    update();
}

ZMediaItemBase *ZMediaPlayArea::mediaItem() const
{
    return m_item.data();
}

void ZMediaPlayArea::setCacheIndicatorColor(const QColor &color)
{
    m_cacheIndicator->setStyleSheet(color == QColor(Qt::red) ? QStringLiteral("background-color: rgb(170, 0, 0);")
                                                             : QStringLiteral("background-color: rgb(0, 170, 0);"));
}

QRect ZMediaPlayArea::centredRect(const QSize &area, const QSize &picture)
{
    // Offsets by integer halving; the picture keeps its own size (shrinking the area by the offset
    // on both sides would stretch it by a pixel when the difference is odd)
    return QRect((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2, picture.width(),
                 picture.height());
}

QRect ZMediaPlayArea::thumbnailRect(const QSize &area, const QSize &thumbnail)
{
    if (thumbnail.width() < area.width() && thumbnail.height() < area.height())
        return centredRect(area, thumbnail);
    if (thumbnail == QSize(60, 60))
        return centredRect(area, QSize(45, 45));
    return QRect(QPoint(0, 0), area);
}

void ZMediaPlayArea::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    ZMediaItemBase *item = m_item.data();
    if (!item || !ZMediaManager::instance()->isNodeAlive(item))
        return;
    QPainter painter(this);
    switch (item->initState()) {
    case playarea::StateInitialising: {
        painter.fillRect(rect(), Qt::black);
        QFont font = painter.font();
        font.setPixelSize(28);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, tr("加载中..."));
        break;
    }
    case playarea::StateReady:
        drawThumbnail(painter);
        break;
    case playarea::StateFailed:
        drawFailedPicture(painter);
        break;
    default:
        break;
    }
    if (item->mediaType() == playarea::PrePlanType)
        drawPrePlanBadges(painter);
}

void ZMediaPlayArea::drawThumbnail(QPainter &painter)
{
    ZMediaItemBase *item = m_item.data();
    painter.fillRect(rect(), item->color());
    const QPixmap thumbnail = item->thumbnail();
    if (thumbnail.isNull())
        return;
    const QRect target = thumbnailRect(size(), thumbnail.size());
    if (target.size() == thumbnail.size())
        painter.drawPixmap(target, thumbnail);
    else if (thumbnail.size() == QSize(60, 60))
        painter.drawPixmap(target, thumbnail.scaled(45, 45, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    else
        painter.drawPixmap(target, thumbnail);
}

void ZMediaPlayArea::drawFailedPicture(QPainter &painter)
{
    painter.fillRect(rect(), Qt::black);
    QImage &picture = playarea::failedPicture();
    if (picture.isNull())
        return;
    if (picture.width() < width() && picture.height() < height()) {
        painter.drawImage(centredRect(size(), picture.size()), picture);
    } else if (picture.size() != QSize(60, 60)) {
        painter.drawImage(rect(), picture);
    } else {
        picture = picture.scaled(45, 45, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        painter.drawImage(centredRect(size(), picture.size()), picture);
    }
}

QString ZMediaPlayArea::outputBadgePicture()
{
    return playarea::outputBadge();
}

void ZMediaPlayArea::drawPrePlanBadges(QPainter &painter)
{
    auto *preplan = qobject_cast<ZPrePlanMediaItem *>(m_item.data());
    if (!preplan)
        return;
    static QImage output;
    static QImage edit;
    static QImage shortcutPicture;
    static bool loaded = false;
    if (!loaded) {
        loaded = true;
        // The per-user language as a text, "zh_cn" when missing
        const QString language =
            ZFileIniManager::getValue(QLatin1String(ZUserKey::Language), QStringLiteral("zh_cn")).toString();
        const bool chinese = language == QLatin1String("zh_cn");
        const QString res = QString::fromLatin1(playarea::Res);
        playarea::outputBadge() = res + (chinese ? QStringLiteral("iconPrePlanOutput.png") : QStringLiteral("iconPrePlanOutputen.png"));
        output = QImage(playarea::outputBadge());
        edit = QImage(res + (chinese ? QStringLiteral("iconPrePlanEdit.png") : QStringLiteral("iconPrePlanEditen.png")));
        shortcutPicture = QImage(res + QStringLiteral("btn_kuaijiejian_dis_nor_hover_press.png"));
    }
    ZMediaManager *manager = ZMediaManager::instance();
    if (manager->currentRealPrePlan() == preplan && !output.isNull())
        painter.drawImage(width() - output.width(), 0, output);
    else if (manager->currentPreeditPrePlan() == preplan && !edit.isNull())
        painter.drawImage(width() - edit.width(), 0, edit);
    const QString key = preplan->shortcut();
    if (!key.isEmpty()) {
        const QRect box(0, height() - shortcutPicture.height(), shortcutPicture.width(), shortcutPicture.height());
        painter.drawImage(box.topLeft(), shortcutPicture);
        QFont font = painter.font();
        font.setPixelSize(14);
        painter.save();
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(Qt::white);
        painter.drawText(box, Qt::AlignCenter, key);
        painter.restore();
    }
    const QString endIcon = playarea::endModeIcon(preplan->endModeLogo());
    if (!endIcon.isEmpty())
        painter.drawImage(QRect(0, 0, 16, 16), QImage(endIcon));
    if (preplan->audioDisabled())
        painter.drawImage(0, 20, QImage(QString::fromLatin1(playarea::Res) + QStringLiteral("icon_novoice.png")));
}
