// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/button/AccessKey.h"

QChar accessKeyOf(const QString &caption)
{
    if (caption.size() < 2)
        return {};
    const qsizetype p = caption.indexOf(u'&');
    if (p < 0 || p == caption.size() - 1)
        return {};
    if (caption[p + 1] != u'&')
        return caption[p + 1].toLower();
    // A doubled "&" is a literal one: look at the next "&" after it.
    const qsizetype q = caption.indexOf(u'&', p + 2);
    if (q < 0 || q == caption.size() - 1 || caption[q + 1] == u'&')
        return {};
    return caption[q + 1].toLower();
}
