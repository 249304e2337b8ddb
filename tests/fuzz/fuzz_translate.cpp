// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's translation of an old command line, on any arguments.
#include "encoder/Translator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Arguments separated by NUL; the first byte decides which encoders exist.
    if (size == 0)
        return 0;
    const bool encodersExist = data[0] & 1;
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    args.push_back(current);
    const auto t = adapter::translate(
        args, [encodersExist](std::string_view) { return encodersExist; }, "/w");
    if (t.status == adapter::Translation::Ok && t.args.size() < 4)
        __builtin_trap(); // a translation always names FFmpeg's input and output
    return 0;
}
