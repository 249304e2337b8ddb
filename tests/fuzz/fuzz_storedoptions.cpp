// SPDX-License-Identifier: GPL-3.0-or-later
// The stored options read back from a settings file holding any bytes.
#include "app/StoredOptions.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

// Writes the input bytes out as an INI file, opens it through QSettings and, for each option in
// the table, checks that the text read keeps within its length limit and that both parsers answer
// within their ranges.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Reelwise.ini"));
    {
        // The inner scope closes the file, so the bytes are on disk before QSettings reads the
        // path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QSettings settings(path, QSettings::IniFormat);
    for (const auto &option : StoredOptions::options()) {
        const QString text = StoredOptions::read(settings, option);
        if (text.size() > StoredOptions::kMaxTextLength)
            __builtin_trap();
        const int b = StoredOptions::parseBoolean(text);
        const int c = StoredOptions::parseCheckValue(text);
        if (b < -1 || b > 1 || c < -1 || c > 2)
            __builtin_trap();
    }
    return 0;
}
