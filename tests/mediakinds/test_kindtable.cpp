// Every media kind's answers to the kind tables: names, type flags, pictures and the masks of
// kinds, compared with the answers frozen before the tables were folded into one place.
#include <gtest/gtest.h>

#include <QString>

#include "base/core/zuitables.h"
#include "kindtablecases.h"
#include "model/media/zmediaitembase.h"
#include "model/media/zmediamanager.h"
#include "model/show/zprogramfileitembase.h"
#include "model/show/zprogramlayeritem.h"
#include "model/show/zprogramofficefileitem.h"

using kindtable::Cases;
using kindtable::KindCase;

namespace {

QString text(const char *value)
{
    return QString::fromUtf8(value);
}

bool inMasks(const KindCase &kind, const char *flag)
{
    return text(kind.masks).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(text(flag));
}

} // namespace

TEST(KindTable, TheNameTablesAnswerAsFrozen)
{
    for (const KindCase &kind : Cases) {
        EXPECT_EQ(ZMediaManager::typeName(kind.bit), text(kind.libraryName)) << kind.bit;
        const QString item = kind.itemName ? text(kind.itemName) : QStringLiteral("未知类型");
        EXPECT_EQ(ZMediaItemBase::typeName(kind.bit), item) << kind.bit;
    }
}

TEST(KindTable, TheTypeFlagsAnswerAsFrozen)
{
    for (const KindCase &kind : Cases)
        EXPECT_EQ(ZMediaManager::typeFlags(kind.bit), kind.typeFlags) << kind.bit;
}

TEST(KindTable, ThePictureTablesAnswerAsFrozen)
{
    for (const KindCase &kind : Cases) {
        EXPECT_EQ(g_MediaTypeIcons.value(kind.bit), text(kind.icon)) << kind.bit;
        EXPECT_EQ(g_MediaTypeThumbnailNames.value(kind.bit), text(kind.thumbnail)) << kind.bit;
    }
}

TEST(KindTable, ThePublicMasksAnswerAsFrozen)
{
    for (const KindCase &kind : Cases) {
        EXPECT_EQ((kind.bit & ZProgramLayerItem::OverlayKinds) != 0, inMasks(kind, "overlay")) << kind.bit;
        EXPECT_EQ((kind.bit & ZProgramFileItemBase::AudioKinds) != 0, inMasks(kind, "carriesSound")) << kind.bit;
        EXPECT_EQ((kind.bit & ZProgramOfficeFileItem::OfficeKinds) != 0, inMasks(kind, "document")) << kind.bit;
    }
}
