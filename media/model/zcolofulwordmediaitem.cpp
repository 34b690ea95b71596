#include "zcolofulwordmediaitem.h"

#include <QDataStream>
#include <QMutexLocker>
#include <QPainter>

#include "zdatapack.h"
#include "zglobalinitializer.h"
#include "zkindpack.h"
#include "zmediagroup.h"

ZColofulWordMediaItem::ZColofulWordMediaItem(int mediaType, const QString &guid, const QString &name, QObject *parent)
    : ZGeneratedImageMediaItemBase(mediaType, guid, name, parent)
{
    setMimeText(QStringLiteral("zmedia/colorfulWord"));
    keepStateInProject();
}

ZColofulWordMediaItem *ZColofulWordMediaItem::create(const QString &guid, ZMediaGroup *group)
{
    auto *item = new ZColofulWordMediaItem(0x8000000, guid, ZMediaItemBase::typeName(0x8000000));
    item->deriveFromSettings();
    if (group)
        group->addChild(item, -1, false);
    return item;
}

ZMediaItemBase *ZColofulWordMediaItem::fromPack(ZDataPack pack)
{
    return ZKindPack::namedFromPack<ZColofulWordMediaItem>(pack);
}

ColorfulWord::ZColorfulWordParam ZColofulWordMediaItem::settings() const
{
    QMutexLocker lock(&settingsLock());
    return m_settings;
}

void ZColofulWordMediaItem::applySettings(const ColorfulWord::ZColorfulWordParam &settings)
{
    {
        QMutexLocker lock(&settingsLock());
        m_settings = settings;
    }
    deriveFromSettings();
    m_settingsChanged = true;
}

void ZColofulWordMediaItem::deriveFromSettings()
{
    const ColorfulWord::ZColorfulWordParam look = settings();
    info().width = look.size.width();
    info().height = look.size.height();
    info().name = look.derivedName();
}

QImage ZColofulWordMediaItem::drawPicture() const
{
    const ColorfulWord::ZColorfulWordParam look = settings();
    if (look.size.width() < 1 || look.size.height() < 1)
        return QImage();
    QImage picture(look.size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(picture.rect(), look.backgroundColor);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QFont font = look.font;
    font.setUnderline(look.underline);
    painter.setFont(font);
    painter.setPen(QPen(look.brush, 1));
    QString text = look.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

QByteArray ZColofulWordMediaItem::serializedState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << settings();
    return bytes;
}

void ZColofulWordMediaItem::restoreSerializedState(const QByteArray &state)
{
    ColorfulWord::ZColorfulWordParam look;
    QDataStream stream(state);
    stream >> look;
    if (stream.status() != QDataStream::Ok)
        return;
    const QString name = this->name();
    applySettings(look);
    rename(name, false);
}

void ZColofulWordMediaItem::updateFromPack(const ZDataPack &pack)
{
    ZKindPack::takeName(*this, pack);
}

namespace zcolofulwordmediaitem {
[[maybe_unused]] const bool registered =
    ZGlobalInitializer::registerMediaItemCreator(0x8000000, &ZColofulWordMediaItem::fromPack);
} // namespace zcolofulwordmediaitem
