/*
 * Finds a free name for an output file and claims it by creating an empty file there. The input's
 * name loses its last extension, then the bare name and numbered variants of it are tried in turn
 * in the target folder until one can be created. The answer holds either the claimed path or a
 * translated reason why there is none.
 */
#include "OutputNaming.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace OutputNaming {

namespace {

QString trimSpaces(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("OutputNaming", text);
}

} // namespace

QString stem(const QString &inputFileName)
{
    // A dot at position 0 starts a hidden file's name, not an extension: ".profile" stays whole,
    // while "a.b.avi" gives "a.b".
    const qsizetype dot = inputFileName.lastIndexOf(u'.');
    return trimSpaces(dot > 0 ? inputFileName.left(dot) : inputFileName);
}

QString join(const QString &folder, const QString &name)
{
    if (folder.isEmpty() || folder.endsWith(u'/') || folder.endsWith(QDir::separator()))
        return folder + name;
    return folder + u'/' + name;
}

bool isTaken(const QString &path)
{
    // exists() follows a link and is false when the target is gone, so isSymLink() is asked too.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

Reservation reserve(const QString &folder, const QString &inputFileName, const QString &extension)
{
    const QString base = stem(inputFileName);
    // The pass at -1 is the bare name: "clip.avi" with ".mp4" tries clip.mp4, then clip0.mp4, then
    // clip1.mp4.
    for (int number = -1; number <= kLastNumber; ++number) {
        const QString name = (number < 0 ? base : base + QString::number(number)) + extension;
        const QString path = join(folder, name);
        if (isTaken(path))
            continue;
        // NewOnly refuses a file that already exists, so two runs cannot both claim one name.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return {path, {}};
        // Taken between the test and the creation: try the next number.
        if (isTaken(path))
            continue;
        return {{}, tr("Cannot create the output file %1: %2").arg(QDir::toNativeSeparators(path), file.errorString())};
    }
    return {{}, tr("No free output name: %1 and every numbered name up to %2 already exist in %3")
                    .arg(base + extension)
                    .arg(kLastNumber)
                    .arg(QDir::toNativeSeparators(folder))};
}

bool isValidExtension(const QString &extension)
{
    // The dot and one to ten ASCII letters or digits.
    if (extension.size() < 2 || extension.size() > 11 || extension.front() != u'.')
        return false;
    return std::all_of(extension.begin() + 1, extension.end(), [](QChar c) {
        return c.unicode() < 128 && c.isLetterOrNumber();
    });
}

} // namespace OutputNaming
