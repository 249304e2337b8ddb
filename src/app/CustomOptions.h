// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "profiles/CustomSettings.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;
class QSettings;

// "Custom Format" on the command line: one option per custom control of the
// window, each defaulting to the window's stored value and then to the
// window's own default.
namespace CustomOptions {

// The custom values the window would show at start, from its stored options.
CustomSettings stored(QSettings &settings);

QList<QCommandLineOption> commandLineOptions();

struct Outcome {
    CustomSettings settings;
    QString error;      // why a value was refused; empty when all were taken
    bool given = false; // whether any custom option was on the command line
};

// The base values with the command line's own laid over them.
Outcome apply(const QCommandLineParser &parser, const CustomSettings &base);

} // namespace CustomOptions
