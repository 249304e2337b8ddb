// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace OggDamage {

// An Ogg file whose Opus sound does not decode for its first pages: each
// audio packet on a page that ends before `seconds` gets a header that
// announces no frames (code 3, a count of 0), which the decoder refuses and
// the demuxer passes on; the pages' checksums are made right again, so the
// file reads as whole. Empty when the bytes are not Ogg with Opus.
QByteArray spoilOpusStart(QByteArray ogg, double seconds);

} // namespace OggDamage
