// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

// The thirteen options kept between runs, under "Options" in the per-user
// settings file, as texts.
namespace StoredOptions {

struct Option {
    const char *key;     // "Op1" .. "Op13"
    const char *control; // the control it belongs to
    const char *defaultText;
};

// In key order.
const Option (&options())[13];

// The per-user settings file: INI, organisation and application "Reelwise".
// A file there that cannot be a settings file is set aside first.
QSettings *openSettings();
// What was set aside since the last call, one line each.
QStringList takeNotices();

inline constexpr int kMaxTextLength = 1024;

// The stored text of a key, or its default when absent, not a text, or
// longer than any value the window offers.
QString read(QSettings &settings, const Option &option);
void write(QSettings &settings, const Option &option, const QString &text);

// How many files of a list the window converts at the same time, kept
// beside the thirteen as "AtOnce": 0, the default, chooses from the cores and
// the profile's encoder. Anything but a whole number up to kMaxAtOnce reads 0.
inline constexpr int kMaxAtOnce = 16;
int readAtOnce(QSettings &settings);
void writeAtOnce(QSettings &settings, int value);

// The output folder the user picked or typed, kept beside the thirteen as
// "OutputFolder"; empty (the default) is the default output folder, which
// follows the program wherever it is.
QString readOutputFolder(QSettings &settings);
void writeOutputFolder(QSettings &settings, const QString &folder);

// The window's "Fit into ... MB": whether it is on, kept beside the thirteen
// as "FitInto" ("True"/"False", off by default), and its size in MB, kept as
// "FitIntoMB" (a whole number from 1 to kMaxFitMegabytes, else the default)
// so that the size stays when the box is off.
inline constexpr int kMaxFitMegabytes = 999999;
inline constexpr int kDefaultFitMegabytes = 25;
struct FitInto {
    bool on = false;
    int megabytes = kDefaultFitMegabytes;
};
FitInto readFitInto(QSettings &settings);
void writeFitInto(QSettings &settings, const FitInto &fit);

// "True"/"False" as the store keeps them; nullopt-like -1 for anything else.
int parseBoolean(const QString &text);    // 1 true, 0 false, -1 not a Boolean
int parseCheckValue(const QString &text); // 0, 1 or 2; -1 for anything else

} // namespace StoredOptions
