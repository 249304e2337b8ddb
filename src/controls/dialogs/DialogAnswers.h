// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <deque>

// The next answer a test left for a dialog, if any: the dialog is then not shown.
template <typename T> bool takeAnswer(std::deque<T> &answers, T &out)
{
    if (answers.empty())
        return false;
    out = answers.front();
    answers.pop_front();
    return true;
}
