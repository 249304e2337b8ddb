// SPDX-License-Identifier: GPL-3.0-or-later
#include "OggDamage.h"

#include <QtEndian>

namespace OggDamage {

namespace {

// Ogg's page checksum: highest bit first, starting from 0, with no final inversion. It is defined
// over the page with its own checksum field set to zero, which the caller must do first.
quint32 pageChecksum(const char *data, qsizetype size)
{
    quint32 crc = 0;
    for (qsizetype i = 0; i < size; ++i) {
        crc ^= quint32(quint8(data[i])) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// Spoils every packet that starts on the page at `page`.
void spoilPackets(QByteArray &ogg, qsizetype page, qsizetype laces)
{
    // A page is a 27-byte header, a table of `laces` length bytes, then the packets. A length of
    // 255 means the packet goes on in the next entry: 255, 20, 30 are two packets, at 0 and 275.
    qsizetype at = page + 27 + laces;
    bool starts = true;
    for (qsizetype i = 0; i < laces; ++i) {
        const int lace = quint8(ogg[page + 27 + i]);
        if (starts && lace > 1) {
            // The low two bits set to 3 say that the next byte holds the frame count, and that
            // count is then made 0, which Opus forbids. This touches two bytes, hence lace > 1.
            ogg[at] = char(ogg[at] | 3);
            ogg[at + 1] = char(ogg[at + 1] & 0xc0);
        }
        at += lace;
        starts = lace < 255;
    }
}

} // namespace

// Works on its own copy and returns it with page sizes unchanged, or an empty array when no Opus
// stream is found or the pages don't fill the data exactly.
QByteArray spoilOpusStart(QByteArray ogg, double seconds)
{
    qsizetype page = 0;
    quint32 opus = 0;
    bool found = false;
    while (page + 27 <= ogg.size() && ogg.mid(page, 4) == "OggS") {
        const qint64 granule = qFromLittleEndian<qint64>(ogg.constData() + page + 6);
        const quint32 serial = qFromLittleEndian<quint32>(ogg.constData() + page + 14);
        const qsizetype laces = quint8(ogg[page + 26]);
        const qsizetype body = page + 27 + laces;
        qsizetype size = 0;
        for (qsizetype i = 0; i < laces; ++i)
            size += quint8(ogg[page + 27 + i]);
        if (body + size > ogg.size())
            return {};
        if (ogg.mid(body, 8) == "OpusHead") {
            opus = serial;
            found = true;
        } else if (found && serial == opus && granule > 0 && double(granule) / 48000 < seconds) {
            spoilPackets(ogg, page, laces);
            qToLittleEndian<quint32>(0, ogg.data() + page + 22);
            qToLittleEndian<quint32>(pageChecksum(ogg.constData() + page, body + size - page), ogg.data() + page + 22);
        }
        page = body + size;
    }
    return found && page == ogg.size() ? ogg : QByteArray();
}

} // namespace OggDamage
