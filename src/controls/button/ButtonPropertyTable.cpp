// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/ButtonPropertyTable.h"

#include "controls/PropertyBag.h"
#include "controls/button/ButtonPointer.h"

#include <type_traits>

namespace ButtonPropertyTable {

namespace {

using Props = ButtonProperties;

// How each member type is stored.
QVariant stored(int v)
{
    return v;
}
// Widened so that the bag holds a plain int, the same type that fixed<0> gives as the fallback.
QVariant stored(qint16 v)
{
    return int(v);
}
QVariant stored(bool v)
{
    return v;
}
QVariant stored(const QString &v)
{
    return v;
}
QVariant stored(const QFont &v)
{
    return v;
}
// loaded() reads colours back with toLongLong, so the two must change together.
QVariant stored(ColorValue v)
{
    return qint64(v);
}
QVariant stored(const ButtonPicture &v)
{
    return QVariant::fromValue(v);
}

// The bool test must precede the integral one, since bool is an integral type too: a stored text
// "true" is true through toBool but 0 through toInt.
template <typename T> T loaded(const QVariant &v)
{
    if constexpr (std::is_same_v<T, ColorValue>)
        return ColorValue(v.toLongLong());
    else if constexpr (std::is_same_v<T, bool>)
        return v.toBool();
    else if constexpr (std::is_integral_v<T>)
        return T(v.toInt());
    else if constexpr (std::is_same_v<T, QString>)
        return v.toString();
    else
        return v.value<T>();
}

template <auto Member> QVariant get(const Props &p)
{
    return stored(p.*Member);
}

template <auto Member> void set(Props &p, const QVariant &v)
{
    using T = std::remove_cvref_t<decltype(p.*Member)>;
    p.*Member = loaded<T>(v);
}

// The fallback is a plain function pointer, so the lambdas in the table cannot capture anything.
// The picture flag follows from the member's type and cannot disagree with it.
template <auto Member> constexpr Row row(const char *key, QVariant (*fallback)(const Props &, const QFont &))
{
    using T = std::remove_cvref_t<decltype(std::declval<Props>().*Member)>;
    return {key, &get<Member>, &set<Member>, fallback, std::is_same_v<T, ButtonPicture>};
}

// The type of Value picks the stored() overload, which is why the colour rows cast their constants
// to ColorValue.
template <auto Value> QVariant fixed(const Props &, const QFont &)
{
    return stored(Value);
}

QVariant none(const Props &, const QFont &)
{
    return QVariant::fromValue(ButtonPicture());
}

// BCOL must stay above BCOLO and FCOL above FCOLO. With the order reversed, a missing hover colour
// would copy the value props held before loading.
const Row kRows[] = {
    row<&Props::ButtonType>("BTYPE", fixed<2>),
    row<&Props::Caption>("TX", [](const Props &, const QFont &) { return QVariant(QString()); }),
    row<&Props::Enabled>("ENAB", fixed<true>),
    row<&Props::Font>("FONT", [](const Props &, const QFont &surface) { return QVariant(surface); }),
    row<&Props::ColorScheme>("COLTYPE", fixed<1>),
    row<&Props::ShowFocusRect>("FOCUSR", fixed<true>),
    row<&Props::BackColor>("BCOL", fixed<ColorValue(ColorMath::ButtonFace)>),
    // The hover colours default to the colours just loaded.
    row<&Props::BackOver>("BCOLO", [](const Props &p, const QFont &) { return stored(p.BackColor); }),
    row<&Props::ForeColor>("FCOL", fixed<ColorValue(ColorMath::ButtonText)>),
    row<&Props::ForeOver>("FCOLO", [](const Props &p, const QFont &) { return stored(p.ForeColor); }),
    row<&Props::MaskColor>("MCOL", fixed<ColorValue(12632256)>),
    row<&Props::MousePointer>("MPTR", fixed<0>),
    row<&Props::MouseIcon>("MICON", none),
    row<&Props::PictureNormal>("PICN", none),
    row<&Props::PictureOver>("PICH", none),
    row<&Props::UseMaskColor>("UMCOL", fixed<true>),
    row<&Props::SoftBevel>("SOFT", fixed<false>),
    row<&Props::PicturePosition>("PICPOS", fixed<0>),
    row<&Props::UseGreyscale>("NGREY", fixed<false>),
    row<&Props::SpecialEffect>("FX", fixed<0>),
    row<&Props::HandPointer>("HAND", fixed<false>),
    row<&Props::CheckBoxBehaviour>("CHECK", fixed<false>),
    row<&Props::Value>("VALUE", fixed<false>),
};

} // namespace

const Row *begin()
{
    return std::begin(kRows);
}

// One past the last row, so begin() and end() bound a loop in the usual way.
const Row *end()
{
    return std::end(kRows);
}

// A row's fallback is worked out even when its key is present, and just before its set, so it sees
// all earlier rows applied.
void load(ButtonProperties &props, const PropertyBag &bag, const QFont &surfaceFont)
{
    for (const Row &r : kRows)
        r.set(props, bag.read(QLatin1String(r.key), r.fallback(props, surfaceFont)));
    // HandPointer replaces the pointer and icon just read, whichever it is.
    applyHandPointer(props);
}

void save(const ButtonProperties &props, PropertyBag &bag)
{
    for (const Row &r : kRows) {
        const QVariant value = r.get(props);
        // Removing the key also clears a picture that an earlier save left in the bag.
        if (r.isPicture && value.value<ButtonPicture>().isNull())
            bag.remove(QLatin1String(r.key));
        else
            bag.write(QLatin1String(r.key), value);
    }
}

// Both branches overwrite MousePointer and MouseIcon, so a pointer or icon set by hand does not
// outlive this call.
void applyHandPointer(ButtonProperties &props)
{
    if (props.HandPointer) {
        props.MouseIcon = ButtonPicture::fromImage(ButtonPointer::handCursor().pixmap().toImage(), true);
        props.MousePointer = 99;
    } else {
        props.MouseIcon = ButtonPicture();
        props.MousePointer = 1;
    }
}

} // namespace ButtonPropertyTable
