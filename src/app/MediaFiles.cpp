#include "app/MediaFiles.h"

#include "formats/MediaExtensions.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace MediaFiles {

Gathered inFolder(const QString &folder)
{
    Gathered g;
    // Hidden files and folders are a program's own; links to folders are not
    // followed, so a link to a parent cannot loop.
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (formats::isReadableMediaExtension(info.suffix().toStdString()))
            g.files << QDir::toNativeSeparators(info.filePath());
        else
            ++g.skipped;
    }
    QCollator collator;
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(g.files.begin(), g.files.end(),
              [&collator](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return g;
}

Gathered gather(const QStringList &paths)
{
    Gathered all;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isDir()) {
            all.files << path;
            continue;
        }
        const Gathered g = inFolder(path);
        all.files << g.files;
        all.skipped += g.skipped;
    }
    return all;
}

} // namespace MediaFiles
