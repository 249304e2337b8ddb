// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// The access key a caption defines: the character after the first single
// "&", lower-cased; none (a null QChar) otherwise.
QChar accessKeyOf(const QString &caption);
