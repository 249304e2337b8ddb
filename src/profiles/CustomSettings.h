// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The values of the window's custom-format controls, read by "Custom Format".
struct CustomSettings {
    QString videoCodec;   // Combo2
    QString videoBitrate; // Combo3
    QString frameRate;    // Combo7
    QString frameSize;    // Combo8
    QString extension;    // Combo9, used as typed: no dot is added
    QString audioCodec;   // Combo4
    QString audioBitrate; // Combo5
    QString sampleRate;   // Combo6
    bool mono = false;    // Option1
    bool stereo = false;  // Option2
    int sameQuality = 0;  // Check1: 0 unchecked, 1 checked, 2 greyed
    int deInterlace = 0;  // Check2
};
