// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentBytes.h"

namespace ArgumentBytes {

namespace {

// The length a UTF-8 sequence announces in its first byte; 0 for a byte that
// cannot start one.
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    // C0 and C1 could only begin overlong forms of ASCII, so the two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

} // namespace

bool isText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

QString shown(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = sequenceLength(static_cast<unsigned char>(bytes[i]));
        const QByteArray piece = bytes.mid(i, length);
        // The size test catches a sequence cut short by the end of the bytes, and isText() one
        // whose later bytes do not fit the lead.
        if (length > 0 && piece.size() == length && isText(piece)) {
            text += QString::fromUtf8(piece);
            i += length;
        } else {
            text += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes[i]), 2, 16, QLatin1Char('0'));
            // Only one byte is passed over, so that a good character after a broken lead is kept:
            // E2 41 announces three bytes, has two, and comes out as \xe2 and then A.
            ++i;
        }
    }
    return text;
}

QStringList undecodable(int argc, const char *const *argv)
{
    QStringList found;
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (!isText(bytes))
            found << shown(bytes);
    }
    return found;
}

} // namespace ArgumentBytes
