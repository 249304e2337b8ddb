// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

struct SourceFacts;

// A file's facts in one line, as the window shows them beside its picture:
// "640x360, 16:9, 25 fps, 0:42, 1 sound track (AAC stereo), 0 subtitle tracks".
class SourceSummary
{
    Q_DECLARE_TR_FUNCTIONS(SourceSummary)
public:
    static QString text(const SourceFacts &facts);

    // The parts, for the line above and for the tests.
    static QString aspect(const SourceFacts &facts); // "16:9"; empty when the size is unknown
    static QString rate(int num, int den);           // "25 fps", "29.97 fps"; empty when unknown
    static QString length(double seconds);           // "0:42", "1:02:03"
    static QString soundName(const QString &codec, const QString &layout, int channels); // "AAC stereo"
};
