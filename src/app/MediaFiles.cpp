// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MediaFiles.h"

#include "formats/MediaExtensions.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace MediaFiles {

namespace {

// A run of digits from i on: its end.
qsizetype digitsEnd(const QString &s, qsizetype i)
{
    while (i < s.size() && s[i].isDigit())
        ++i;
    return i;
}

// As a person reads names: numbers by their value, letters without regard
// to case; the system's collation may not know numbers.
bool readsBefore(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype ie = digitsEnd(a, i), je = digitsEnd(b, j);
            QStringView x = QStringView(a).mid(i, ie - i), y = QStringView(b).mid(j, je - j);
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size();
            if (const int c = x.compare(y); c != 0)
                return c < 0;
            i = ie;
            j = je;
            continue;
        }
        const QChar p = a[i].toCaseFolded(), q = b[j].toCaseFolded();
        if (p != q)
            return p < q;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b; // the same but for case or leading zeros: still one order
}

} // namespace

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
    std::sort(g.files.begin(), g.files.end(), readsBefore);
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
