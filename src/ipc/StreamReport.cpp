// SPDX-License-Identifier: GPL-3.0-or-later
#include "ipc/StreamReport.h"

#include <charconv>
#include <cstdio>
#include <utility>

namespace formats {

namespace {

char kindLetter(StreamKind kind)
{
    // readStream knows just these three letters and refuses others, so both must change together.
    return kind == StreamKind::Picture ? 'p' : kind == StreamKind::Sound ? 's' : 'o';
}

// The next space- or newline-ended word of text, taken off its front.
std::string_view word(std::string_view &text)
{
    // Exactly one separator is taken off with the word, so two in a row give an empty word. Text
    // without a separator is taken whole and leaves nothing.
    const size_t end = text.find_first_of(" \n");
    const std::string_view w = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return w;
}

template <typename Number> bool number(std::string_view w, Number &value)
{
    const auto [end, error] = std::from_chars(w.data(), w.data() + w.size(), value);
    // The number must fill the word: "12x" fails for its rest, and an empty word fails as no
    // number.
    return error == std::errc() && end == w.data() + w.size();
}

bool flag(std::string_view w, bool &value)
{
    if (w != "0" && w != "1")
        return false;
    value = w == "1";
    return true;
}

// "KIND DEFAULT COVER RATE CHANNELS LABELLED CODEC".
bool readStream(std::string_view &text, StreamFacts &s)
{
    const std::string_view kind = word(text);
    s.kind = kind == "p" ? StreamKind::Picture : kind == "s" ? StreamKind::Sound : StreamKind::Other;
    // Each call takes the next word, so the order of these tests is the order of the fields, with
    // the held seconds between LABELLED and CODEC. Writing !(x >= 0) refuses NaN as well as
    // negative lengths.
    if ((kind != "p" && kind != "s" && kind != "o") || !flag(word(text), s.defaultFlag) ||
        !flag(word(text), s.coverArt) || !number(word(text), s.frameRate) || !number(word(text), s.channels) ||
        !flag(word(text), s.channelsLabelled) || !number(word(text), s.heldSeconds) || !(s.heldSeconds >= 0))
        return false;
    s.codec = std::string(word(text));
    return !s.codec.empty();
}

// "COUNT titled" or "COUNT untitled", of one chapter at least.
bool readChapters(std::string_view &text, InputStreams &input)
{
    // An input without chapters has no such line, so a count of 0 is refused; the caller also
    // relies on a count above 0 to notice a second line.
    if (!number(word(text), input.chapters) || input.chapters <= 0)
        return false;
    const std::string_view titles = word(text);
    input.untitledChapters = titles == "untitled";
    return titles == "titled" || titles == "untitled";
}

// Four names, none of them empty.
bool readColours(std::string_view &text, PictureColours &colours)
{
    // The same order as writeStreamReport's; the words carry no labels, so a swap would go
    // unnoticed.
    for (std::string *name : {&colours.transfer, &colours.primaries, &colours.matrix, &colours.range}) {
        *name = std::string(word(text));
        if (name->empty())
            return false;
    }
    return true;
}

} // namespace

std::string writeStreamReport(const InputStreams &input)
{
    std::string text;
    char line[128];
    for (const StreamFacts &s : input.streams) {
        // 17 significant digits bring a double back exactly, so a frame rate such as 30000/1001 is
        // the same value at the other end.
        std::snprintf(line, sizeof line, "stream %c %d %d %.17g %d %d %.17g ", kindLetter(s.kind), int(s.defaultFlag),
                      int(s.coverArt), s.frameRate, s.channels, int(s.channelsLabelled), s.heldSeconds);
        // The reader refuses an empty codec, so an unnamed one travels, and arrives, as "none".
        text += line + (s.codec.empty() ? std::string("none") : s.codec) + '\n';
    }
    const CoverImage &c = input.cover;
    if (!c.mime.empty()) {
        // The size goes ahead of the bytes because image data may hold newlines and spaces itself.
        std::snprintf(line, sizeof line, " %d %d %zu\n", c.width, c.height, c.data.size());
        text += "cover " + c.mime + line;
        text += c.data;
        text += '\n';
    }
    if (const PictureColours &p = input.colours; !p.transfer.empty())
        text += "colours " + p.transfer + ' ' + p.primaries + ' ' + p.matrix + ' ' + p.range + '\n';
    if (input.chapters > 0)
        text += "chapters " + std::to_string(input.chapters) + (input.untitledChapters ? " untitled\n" : " titled\n");
    text += "end\n";
    return text;
}

std::optional<InputStreams> readStreamReport(std::string_view text)
{
    InputStreams input;
    // Ends on any input: once the text runs out, the key is empty and falls to the last branch, so
    // a report cut short before its "end" gives nothing.
    for (;;) {
        const std::string_view key = word(text);
        if (key == "end")
            return text.empty() ? std::optional(input) : std::nullopt;
        if (key == "stream") {
            StreamFacts s;
            if (!readStream(text, s))
                return std::nullopt;
            input.streams.push_back(std::move(s));
        } else if (key == "cover" && input.cover.mime.empty()) {
            CoverImage &c = input.cover;
            size_t size = 0;
            c.mime = std::string(word(text));
            // The size is compared before text[size] is read. For size 3 and "abc\nend\n", text[3]
            // is the closing newline, "abc" becomes the data and "end\n" remains.
            if (c.mime.empty() || !number(word(text), c.width) || !number(word(text), c.height) ||
                !number(word(text), size) || size >= text.size() || text[size] != '\n')
                return std::nullopt;
            c.data = std::string(text.substr(0, size));
            text.remove_prefix(size + 1);
        } else if (key == "colours" && input.colours.transfer.empty()) {
            if (!readColours(text, input.colours))
                return std::nullopt;
        } else if (key == "chapters" && input.chapters == 0) {
            if (!readChapters(text, input))
                return std::nullopt;
        } else {
            // Reached by unknown words and also by a second cover, colours or chapters line, since
            // the branches above take each only while its field is unset.
            return std::nullopt;
        }
    }
}

} // namespace formats
