#include "kinds/items/boxbody/st_boxbodymediastru.h"

#include <QLinearGradient>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/core/zdatapack.h"
#include "base/core/zpackfieldreader.h"
#include "base/core/zpacktextforms.h"

namespace stboxbody {

using R = st_BoxBodyMediaStru;
using Member = std::variant<int R::*, bool R::*, QColor R::*, QBrush R::*, QString R::*>;

// Every kind key in writing order with its field.
const std::pair<const char *, Member> Fields[] = {
    {"boxWidth", &R::boxWidth},         {"boxHeight", &R::boxHeight},       {"boxRow", &R::boxRow},
    {"boxCol", &R::boxCol},             {"fillMode", &R::fillMode},         {"serialMode", &R::serialMode},
    {"enInnerLine", &R::enInnerLine},   {"innerWidth", &R::innerWidth},     {"innerColor", &R::innerColor},
    {"enOuterLine", &R::enOuterLine},   {"outerWidth", &R::outerWidth},     {"outerColor", &R::outerColor},
    {"enDiagonal", &R::enDiagonal},     {"diagonalWidth", &R::diagonalWidth}, {"diagonalColor", &R::diagonalColor},
    {"enRing", &R::enRing},             {"ringRadius", &R::ringRadius},     {"ringWidth", &R::ringWidth},
    {"ringColor", &R::ringColor},       {"enSerial", &R::enSerial},         {"serialFontSize", &R::serialFontSize},
    {"serialColor", &R::serialColor},   {"enResolution", &R::enResolution}, {"resoFontSize", &R::resoFontSize},
    {"resoColor", &R::resoColor},       {"enBodyNum", &R::enBodyNum},       {"numFontSize", &R::numFontSize},
    {"brush", &R::brush},               {"colorBar", &R::colorBar},         {"numColor", &R::numColor},
    {"oddColor", &R::oddColor},         {"evenColor", &R::evenColor},
};

QVariant toPackValue(const QColor &value) { return ZPackTextForms::colorToText(value); }
QVariant toPackValue(const QBrush &value) { return ZPackTextForms::brushToText(value); }
template <class T>
QVariant toPackValue(const T &value) { return QVariant::fromValue(value); }

void readPackValue(const ZPackFieldReader &r, const QString &key, QColor &field)
{
    if (r.has(key))
        field = ZPackTextForms::colorFromText(r.pack.value(key).toString());
}
void readPackValue(const ZPackFieldReader &, const QString &, QBrush &) {}
template <class T>
void readPackValue(const ZPackFieldReader &r, const QString &key, T &field)
{
    r.read(key, field);
}

} // namespace stboxbody

st_BoxBodyMediaStru::st_BoxBodyMediaStru()
{
    QLinearGradient gradient(0, 0, boxWidth, 0);
    gradient.setColorAt(0, QColor(QStringLiteral("#ff5d79")));
    gradient.setColorAt(1, QColor(QStringLiteral("#0fafef")));
    brush = QBrush(gradient);
}

void st_BoxBodyMediaStru::pack(ZDataPack &target) const
{
    st_MediaInfoStru::pack(target);
    ZDataPack::ValueMap values;
    for (const auto &field : stboxbody::Fields) {
        std::visit([&](auto member) { values.insert(QString::fromLatin1(field.first), stboxbody::toPackValue(this->*member)); },
                   field.second);
    }
    target.setValues(values);
}

void st_BoxBodyMediaStru::unpack(const ZDataPack &source)
{
    st_MediaInfoStru::unpack(source);
    const st_BoxBodyMediaStru defaults;
    const ZPackFieldReader r{source};
    // The brush is read first, as it always was.
    brush = r.has(QStringLiteral("brush")) ? ZPackTextForms::brushFromText(source.value(QStringLiteral("brush")).toString())
                                           : defaults.brush;
    for (const auto &field : stboxbody::Fields) {
        std::visit(
            [&](auto member) {
                using T = std::decay_t<decltype(this->*member)>;
                if constexpr (!std::is_same_v<T, QBrush>) {
                    this->*member = defaults.*member;
                    stboxbody::readPackValue(r, QString::fromLatin1(field.first), this->*member);
                }
            },
            field.second);
    }
}
