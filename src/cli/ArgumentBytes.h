// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Command-line arguments are bytes; Qt decodes them as UTF-8 and replaces
// what does not decode. A file name that does not survive that would name a
// different file, so such arguments are caught while they are still bytes.
namespace ArgumentBytes {

// Whether the bytes decode as UTF-8 and encode back to the same bytes.
bool isText(const QByteArray &bytes);

// The bytes for a message: what decodes as is, each other byte as \xHH.
QString shown(const QByteArray &bytes);

// The arguments after the program name that are not text, as shown().
QStringList undecodable(int argc, const char *const *argv);

} // namespace ArgumentBytes
