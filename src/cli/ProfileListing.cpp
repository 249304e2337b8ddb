// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProfileListing.h"

#include "profiles/ProfileCatalogue.h"

#include <QCoreApplication>
#include <QStringList>

namespace ProfileListing {

namespace {

// Builds the profile list as one string, walking the names twice: once to find the longest, once
// to write the lines.
QString summaryOf(const QString &name)
{
    // A listed name that find() does not know is no error: it gets the custom settings text below.
    if (const Profile *p = ProfileCatalogue::find(name))
        return ProfileCatalogue::describe(*p);
    return QCoreApplication::translate("ProfileListing",
                                       "your own settings: --vcodec, --size, --ext and the other custom options");
}

} // namespace

QString text(bool withSummaries)
{
    const QStringList names = ProfileCatalogue::listOrder();
    qsizetype width = 0;
    for (const QString &name : names)
        width = std::max(width, name.size());
    QString out;
    for (const QString &name : names) {
        // The longest name sets the column: with names of 3 and 8 characters, both are padded to
        // 10 before the summary.
        if (withSummaries)
            out += name.leftJustified(width + 2) + summaryOf(name);
        else
            out += name;
        out += u'\n';
    }
    return out;
}

} // namespace ProfileListing
