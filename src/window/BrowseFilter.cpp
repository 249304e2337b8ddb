#include "window/BrowseFilter.h"

#include <QCoreApplication>

namespace BrowseFilter {

namespace {

// What FFmpeg commonly reads, the nine classic extensions included.
constexpr const char *kMediaExtensions[] = {"mp4", "m4v", "mkv",  "webm", "ogv", "ogg", "oga", "opus", "flac", "m4a",
                                            "aac", "ts",  "mts",  "m2ts", "vob", "3gp", "3g2", "wma",  "wmv",  "mov",
                                            "avi", "mpg", "mpeg", "flv",  "rm",  "ra",  "wav", "mp3"};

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
    QStringList patterns;
    for (const char *ext : kMediaExtensions)
        patterns << QStringLiteral("*.") + QLatin1String(ext);
    return patterns;
}

QString text()
{
    QStringList texts;
    texts << QCoreApplication::translate("BrowseFilter", "All media files") << mediaPatterns().join(u';');
    for (const Pair &pair : kClassicPairs)
        texts << QLatin1String(pair.description) << QLatin1String(pair.patterns);
    texts << QCoreApplication::translate("BrowseFilter", "All files") << QStringLiteral("*");
    return texts.join(QChar(0));
}

} // namespace BrowseFilter
