// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/BrowseFilter.h"

#include "formats/Containers.h"

#include <QCoreApplication>

namespace BrowseFilter {

namespace {

// The classic pairs; the dialog control adds each pattern after its description.
struct Pair {
    const char *description;
    const char *patterns;
};
constexpr Pair kClassicPairs[] = {
    {"All Graphic", "*.wmv;*.flv;*.avi;*.mpg;*.mpeg;*.mov;*.wav;*.mp3"},
    {"AVI", "*.avi"},
    {"WMV", "*.wmv"},
    {"FLV", "*.flv"},
    {"MPG", "*.mpg"},
    {"MPEG", "*.mpeg"},
    {"MOV", "*.mov"},
    {"WAVE", "*.wav"},
    {"MP3", "*.mp3"},
};

} // namespace

QStringList mediaPatterns()
{
    // What FFmpeg commonly reads, the nine classic extensions included.
    QStringList patterns;
    for (const formats::Container &c : formats::containers())
        if (c.openable)
            patterns << QStringLiteral("*.") + QLatin1String(c.extension);
    return patterns;
}

QString text()
{
    QStringList texts;
    texts << QCoreApplication::translate("BrowseFilter", "All media files") << mediaPatterns().join(u';');
    for (const Pair &pair : kClassicPairs)
        texts << QLatin1String(pair.description) << QLatin1String(pair.patterns);
    texts << QCoreApplication::translate("BrowseFilter", "All files") << QStringLiteral("*");
    // Descriptions and patterns must alternate, so entries are added two strings at a time. The 22
    // strings here get 21 NULs between them and none at the end.
    return texts.join(QChar(0));
}

} // namespace BrowseFilter
