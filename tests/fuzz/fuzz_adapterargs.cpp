// SPDX-License-Identifier: GPL-3.0-or-later
// The adapter's whole argument list: old options from its own table, each
// with a number value of any shape and length, on an input whose streams the
// probe reported, to any output extension. Built from the bytes, so that the
// fuzzer spends its time on values rather than on spelling option names.
#include "encoder/AdapterTables.h"
#include "encoder/Translator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

class Bytes
{
public:
    Bytes(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return pos_ >= size_; }
    uint8_t next() { return pos_ < size_ ? data_[pos_++] : 0; }
    std::string take(size_t n)
    {
        std::string s;
        while (n-- > 0 && !empty())
            s += char(next());
        return s;
    }

private:
    const uint8_t *data_;
    size_t size_, pos_ = 0;
};

constexpr std::array kWords = {"0",   "-0",      "+5",    "1.",          ".5",  "29.97", "23.976", "25",
                               "nan", "inf",     "1e999", "30000/1001",  "1/0", "0/0",   "0x10",   " 1",
                               "1 ",  "320x240", "0x0",   "99999x99999", "",    "-1",    "4:3",    "1,2"};

// Digits: the first from a byte, then up to 2047 more of one repeated digit.
std::string digits(Bytes &b)
{
    std::string s(1, char('0' + b.next() % 10));
    const size_t more = (size_t(b.next()) << 3 | b.next() % 8) % 2048;
    s.append(more, char('0' + b.next() % 10));
    return s;
}

std::string number(Bytes &b)
{
    switch (b.next() % 8) {
    case 0:
        return digits(b);
    case 1:
        return digits(b) + "." + digits(b);
    case 2:
        return digits(b) + "e" + digits(b);
    case 3:
        return "-" + digits(b);
    case 4:
        return digits(b) + "/" + digits(b);
    case 5:
        return digits(b) + "x" + digits(b);
    case 6:
        return kWords[b.next() % kWords.size()];
    default:
        return b.take(b.next() % 32);
    }
}

constexpr std::array kExtensions = {".avi",  ".mp4", ".mpg", ".wmv", ".asf", ".flv", ".mov", ".3gp",
                                    ".3g2",  ".mp3", ".wav", ".gif", ".rm",  ".ogg", ".m4a", ".mkv",
                                    ".webm", ".amr", ".ac3", ".mp2", "",     ".xyz", ".m4v", ".aac"};

constexpr std::array kRates = {0.0,
                               1.0,
                               5.0,
                               25.0,
                               29.97,
                               1000.0,
                               1e300,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN(),
                               -25.0};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Bytes b(data, size);
    // The first bytes: which encoders exist, the input's streams, the output.
    const uint8_t flags = b.next();
    const std::string output = std::string("o") + kExtensions[b.next() % kExtensions.size()];
    formats::InputStreams input;
    if (flags & 2) {
        formats::StreamFacts picture;
        picture.kind = formats::StreamKind::Picture;
        picture.frameRate = kRates[b.next() % kRates.size()];
        input.streams.push_back(picture);
    }
    if (flags & 4) {
        formats::StreamFacts sound;
        sound.kind = formats::StreamKind::Sound;
        sound.channels = int(b.next() % 10);
        input.streams.push_back(sound);
    }
    std::vector<std::string> args;
    if (!(flags & 8))
        args = {"-i", "in.avi"};
    const auto rules = adapter::optionRules();
    while (!b.empty()) {
        const uint8_t pick = b.next();
        if (pick % (rules.size() + 1) == rules.size()) {
            args.push_back(number(b)); // a value where an option belongs
            continue;
        }
        const adapter::OptionRule &rule = rules[pick % (rules.size() + 1)];
        args.emplace_back(rule.oldOption);
        if (rule.value != adapter::ValueRule::None)
            args.push_back(number(b));
    }
    args.push_back(output);
    const bool encodersExist = flags & 1;
    const auto t = adapter::translate(
        args, [encodersExist](std::string_view) { return encodersExist; }, "/w", (flags & 16) ? &input : nullptr);
    // A translation names FFmpeg's input and output; a refusal says why.
    if (t.status == adapter::Translation::Ok ? t.args.size() < 4 : t.message.empty())
        __builtin_trap();
    return 0;
}
