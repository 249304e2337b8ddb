// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/SourceFacts.h"

#include <cstring>

namespace {

// Pictures the probe makes are a few hundred pixels a side at most.
constexpr int kLargestSide = 1024;

// Fills the six numbers in the order the line gives them: size, pixel aspect, frame rate. The loop
// stops at the first word that is no number, which can leave `f` half filled; parse() then drops
// the whole answer. Only the size must be positive: an aspect or rate of 0 passes.
bool readPicture(const QList<QByteArray> &w, SourceFacts &f)
{
    if (w.size() != 7)
        return false;
    int *fields[] = {&f.width, &f.height, &f.aspectNum, &f.aspectDen, &f.rateNum, &f.rateDen};
    bool ok = true;
    for (int i = 0; i < 6 && ok; ++i)
        *fields[i] = w[i + 1].toInt(&ok);
    return ok && f.width > 0 && f.height > 0;
}

// A word that should be a number and isn't refuses the answer, while an unknown first word leaves
// `ok` true and is skipped. split() gives at least one item, so w[0] exists even for an empty
// line.
bool readLine(const QByteArray &line, SourceFacts &f)
{
    const QList<QByteArray> w = line.split(' ');
    bool ok = true;
    if (w[0] == "length" && w.size() == 2)
        f.seconds = w[1].toDouble(&ok);
    else if (w[0] == "picture")
        ok = readPicture(w, f);
    else if (w[0] == "turn" && w.size() >= 2)
        f.turn = w[1].toInt(&ok);
    else if (w[0] == "hdr" && w.size() == 2)
        f.hdr = QString::fromLatin1(w[1]);
    else if (w[0] == "sound" && (w.size() == 3 || w.size() == 4))
        f.sounds.append({QString::fromLatin1(w[1]), w[2].toInt(&ok), QString::fromLatin1(w.value(3))});
    else if (w[0] == "subtitle" && w.size() == 2)
        f.subtitles.append(QString::fromLatin1(w[1]));
    // Facts this window does not show yet are no reason to refuse the rest.
    return ok;
}

// The pixels after "frame W H"; a null image when they are not all there.
QImage readFrame(const QByteArray &line, const QByteArray &pixels)
{
    const QList<QByteArray> w = line.split(' ');
    bool okW = false, okH = false;
    const int width = w.value(1).toInt(&okW), height = w.value(2).toInt(&okH);
    // Both sides are bounded before they are multiplied. The byte count must match exactly: "frame
    // 2 2" needs 12 bytes after it, neither more nor less.
    if (w.size() != 3 || !okW || !okH || width < 1 || height < 1 || width > kLargestSide || height > kLargestSide ||
        pixels.size() != qsizetype(width) * height * 3)
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    // Copied row by row, since QImage pads each row to a multiple of four bytes: at width 3 the
    // answer has 9 bytes a row, the image 12.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels.constData() + qsizetype(y) * width * 3, size_t(width) * 3);
    return image;
}

} // namespace

std::optional<SourceFacts> SourceFacts::parse(const QByteArray &answer)
{
    SourceFacts facts;
    qsizetype at = 0;
    bool length = false;
    while (at < answer.size()) {
        // Each line must end in a newline, so an answer cut off in the middle of a line is
        // refused.
        const qsizetype end = answer.indexOf('\n', at);
        if (end < 0)
            return std::nullopt;
        const QByteArray line = answer.mid(at, end - at);
        at = end + 1;
        // Pixel bytes may contain a newline, so all that follows this line is taken as pixels and
        // the loop ends: a frame comes last.
        if (line.startsWith("frame ")) {
            facts.picture = readFrame(line, answer.mid(at));
            if (facts.picture.isNull())
                return std::nullopt;
            break;
        }
        if (line.isEmpty() || !readLine(line, facts))
            return std::nullopt;
        length = length || line.startsWith("length ");
    }
    if (!length || facts.seconds < 0)
        return std::nullopt;
    return facts;
}
