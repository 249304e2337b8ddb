// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QComboBox;

// Shows the entries of a list that cannot work greyed, with the reason as
// their tooltip. They stay choosable: a stored choice still loads, and
// Convert then says why it cannot work.
void greyUnusableEntries(QComboBox *combo, QString (*whyUnusable)(const QString &entry));
