// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/SharedCommand.h"

#include <algorithm>
#include <string_view>

namespace adapter {

namespace {

// The tags FFmpeg drops from the input's when it copies them without being told to.
constexpr const char *kNotCopied[] = {"duration", "creation_time", "company_name", "product_name", "product_version"};
// Options that name inputs inside a text of their own.
constexpr std::string_view kGraphs[] = {"-filter_complex", "-lavfi", "-filter_complex_script", "-filter_script"};

bool isOneOf(std::string_view word, const auto &list)
{
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// Options of an output whose value names an input by its place ("-map",
// "-map_metadata:s:a", "-map_chapters").
bool namesAnInput(std::string_view option)
{
    return option == "-map" || option.starts_with("-map_metadata") || option.starts_with("-map_chapters");
}

// "0", "0:a:0" or "-0:s" of the file's own command, as its input is
// numbered in the shared one; "-1" (none) stays.
std::string renumbered(const std::string &value, size_t input)
{
    const size_t start = value.starts_with('-') ? 1 : 0;
    const std::string_view rest = std::string_view(value).substr(start);
    if (rest != "0" && !rest.starts_with("0:") && !rest.starts_with("0?"))
        return value;
    return value.substr(0, start) + std::to_string(input) + std::string(rest.substr(1));
}

// Whether the output names the input of its file's tags ("-map_metadata",
// "-map_metadata:g"; not a stream's, "-map_metadata:s:a") or chapters.
bool has(const std::vector<std::string> &words, std::string_view option)
{
    return std::any_of(words.begin(), words.end(), [option](const std::string &w) {
        return w == option || (w.starts_with(option) && std::string_view(w).substr(option.size()) == ":g");
    });
}

} // namespace

std::optional<std::vector<std::string>> sharedCommand(const std::vector<std::vector<std::string>> &commands)
{
    std::vector<std::string> inputs, outputs;
    for (size_t k = 0; k < commands.size(); ++k) {
        const std::vector<std::string> &c = commands[k];
        const auto in = std::find(c.begin(), c.end(), "-i");
        if (in == c.end() || in + 2 >= c.end() || std::find(in + 1, c.end(), "-i") != c.end())
            return std::nullopt;
        // What comes before the input are its own options and the run's,
        // which FFmpeg takes wherever they stand.
        inputs.insert(inputs.end(), c.begin(), in + 2);
        const std::vector<std::string> output(in + 2, c.end());
        // Without these FFmpeg gives every output the first input's tags and
        // the chapters of the first input that has any: the file's own
        // command takes them from its input, the only one.
        if (!has(output, "-map_metadata")) {
            outputs.insert(outputs.end(), {"-map_metadata", std::to_string(k)});
            // What FFmpeg leaves out of the tags it copies by itself, and so
            // of the file's own run's output.
            for (const char *tag : kNotCopied)
                outputs.insert(outputs.end(), {"-metadata", std::string(tag) + "="});
        }
        if (!has(output, "-map_chapters"))
            outputs.insert(outputs.end(), {"-map_chapters", std::to_string(k)});
        for (size_t i = 0; i < output.size(); ++i) {
            if (isOneOf(output[i], kGraphs) || output[i].find("[0:") != std::string::npos)
                return std::nullopt;
            outputs.push_back(output[i]);
            if (namesAnInput(output[i]) && i + 1 < output.size())
                outputs.push_back(renumbered(output[++i], k));
        }
    }
    inputs.insert(inputs.end(), outputs.begin(), outputs.end());
    return inputs;
}

} // namespace adapter
