#include "job/HelperFolder.h"

#include "job/EncoderCommand.h"

#include <QDir>
#include <QFileInfo>

namespace HelperFolder {

QString relativeToProgramFolder()
{
    return QStringLiteral(REELWISE_HELPERS_FROM_PROGRAM);
}

bool isInstalled(const QString &programFolder)
{
    const QString privateFolder = QDir::cleanPath(programFolder + u'/' + relativeToProgramFolder());
    return QFileInfo(privateFolder + u'/' + QLatin1String(EncoderCommand::kEncoderFileName)).isFile();
}

QString forProgramFolder(const QString &programFolder)
{
    // The private folder first: a stale adapter left beside an installed
    // program by an older install is never the one that runs.
    return isInstalled(programFolder) ? QDir::cleanPath(programFolder + u'/' + relativeToProgramFolder())
                                      : programFolder;
}

} // namespace HelperFolder
