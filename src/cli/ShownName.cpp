// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ShownName.h"

#include <QList>

namespace ShownName {

namespace {

// Turns characters that would act on the terminal or stay invisible into backslash escapes.
// escaped() walks the text by code point, needsEscape() picks by Unicode category and escapeOf()
// chooses the notation.
bool needsEscape(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

QString escapeOf(char32_t c)
{
    switch (c) {
    case u'\a':
        return QStringLiteral("\\a");
    case u'\b':
        return QStringLiteral("\\b");
    case u'\t':
        return QStringLiteral("\\t");
    case u'\n':
        return QStringLiteral("\\n");
    case u'\v':
        return QStringLiteral("\\v");
    case u'\f':
        return QStringLiteral("\\f");
    case u'\r':
        return QStringLiteral("\\r");
    case 0x1b:
        return QStringLiteral("\\e");
    default:
        break;
    }
    if (c < 0x100)
        return QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    return QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
}

} // namespace

QString escaped(const QString &text)
{
    QString shown;
    shown.reserve(text.size());
    // UTF-32 joins surrogate pairs, so a format character beyond U+FFFF is classified whole and
    // not as two halves.
    for (const uint u : text.toUcs4()) {
        const char32_t c = u;
        if (c == u'\\')
            shown += QStringLiteral("\\\\");
        else if (needsEscape(c))
            shown += escapeOf(c);
        else
            shown += QString::fromUcs4(&c, 1);
    }
    return shown;
}

} // namespace ShownName
