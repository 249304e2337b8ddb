// SPDX-License-Identifier: GPL-3.0-or-later
#include "job/HelperEnvironment.h"

#include <QStringList>

#include <array>

namespace HelperEnvironment {

namespace {

// What FFmpeg 5.1 reads from the environment that names or opens files:
// FFREPORT writes a log (to a file it names), the colour switches change the
// log the program reads, the data folders hold presets it reads, and the
// plug-in paths are folders of code that its filters load.
constexpr std::array kFFmpegVariables = {
    "FFREPORT",       "AV_LOG_FORCE_NOCOLOR", "AV_LOG_FORCE_COLOR", "AV_LOG_FORCE_256COLOR",
    "FFMPEG_DATADIR", "AVCONV_DATADIR",       "FREI0R_PATH",        "LADSPA_PATH",
};

} // namespace

bool isWithheld(const QString &name)
{
    if (name.startsWith(QLatin1String("REELWISE_")))
        return true;
    for (const char *variable : kFFmpegVariables)
        if (name == QLatin1String(variable))
            return true;
    return false;
}

QProcessEnvironment clean()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : environment.keys())
        if (isWithheld(name))
            environment.remove(name);
    return environment;
}

std::vector<std::string> cleanEntries()
{
    std::vector<std::string> entries;
    for (const QString &entry : clean().toStringList())
        entries.push_back(entry.toStdString());
    return entries;
}

} // namespace HelperEnvironment
