// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProfileSuggestions.h"

#include <algorithm>
#include <vector>

namespace ProfileSuggestions {

// Ranks known names by how near they are to a typed one. closest() scores candidates with
// distance(), keeps those within a limit that grows with the typed length, adds those that merely
// contain the text, then sorts and cuts the list.
int distance(const QString &a, const QString &b)
{
    const QString x = a.toCaseFolded(), y = b.toCaseFolded();
    // One row of the table is enough: row[j] is the cost of turning the first i characters of x
    // into the first j of y, starting at i = 0, where j insertions are needed.
    std::vector<int> row(y.size() + 1);
    for (qsizetype j = 0; j <= y.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= x.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= y.size(); ++j) {
            // Saved before it is overwritten, because the next column needs it as its diagonal.
            const int above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[y.size()];
}

QStringList closest(const QString &typed, const QStringList &candidates, int limit)
{
    const QString needle = typed.trimmed();
    if (needle.isEmpty())
        return {};
    // About one slip in four characters, and always at least two.
    const int allowed = std::max(2, int(needle.size()) / 4);
    struct Scored {
        int score;
        QString name;
    };
    std::vector<Scored> found;
    for (const QString &name : candidates) {
        // Up to 11 typed characters allow 2 edits, and 12 allow 3.
        const int d = distance(needle, name);
        if (d <= allowed)
            found.push_back({d, name});
        else if (needle.size() >= 3 && name.contains(needle, Qt::CaseInsensitive))
            found.push_back({allowed + 1, name});
    }
    // The sort is stable, so equal scores keep the candidates' order. Names that only contain the
    // text were scored allowed + 1 and so follow every near match.
    std::stable_sort(found.begin(), found.end(), [](const Scored &l, const Scored &r) { return l.score < r.score; });
    QStringList names;
    for (const Scored &s : found) {
        if (names.size() == limit)
            break;
        names << s.name;
    }
    return names;
}

} // namespace ProfileSuggestions
