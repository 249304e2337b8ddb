// SPDX-License-Identifier: GPL-3.0-or-later
#include "encoder/Translator.h"

#include "encoder/AdapterTables.h"
#include "encoder/FilterText.h"
#include "formats/Containers.h"
#include "formats/FormatTables.h"
#include "formats/SubtitleCodecs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace adapter {

namespace {

using OptionList = std::vector<std::pair<std::string, std::string>>;

// Sets an option, replacing an earlier value so FFmpeg never sees it twice.
void setOption(OptionList &list, const std::string &option, const std::string &value)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const auto &p) { return p.first == option; });
    if (it != list.end())
        it->second = value;
    else
        list.emplace_back(option, value);
}

bool allDigits(std::string_view v)
{
    return !v.empty() && std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "123" or "12.5".
bool isDecimal(std::string_view v)
{
    const auto dot = v.find('.');
    return dot == std::string_view::npos ? allDigits(v) : allDigits(v.substr(0, dot)) && allDigits(v.substr(dot + 1));
}

// "25", "29.97" or "30000/1001".
bool isRate(std::string_view v)
{
    const auto slash = v.find('/');
    return slash == std::string_view::npos ? isDecimal(v)
                                           : allDigits(v.substr(0, slash)) && allDigits(v.substr(slash + 1));
}

// Nothing when a number is past what the new unit can hold.
std::optional<std::string> convertValue(ValueRule rule, const std::string &value)
{
    switch (rule) {
    case ValueRule::KbitToBits:
        return isDecimal(value) ? value + "k" : value;
    case ValueRule::KbyteToKbit:
        if (isDecimal(value)) {
            double kilobytes = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), kilobytes);
            if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(kilobytes * 8))
                return std::nullopt;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%gk", kilobytes * 8);
            return buf;
        }
        return value;
    case ValueRule::FrameRate:
        for (const auto &r : frameRateRules())
            if (r.decimal == value)
                return std::string(r.fraction);
        return value;
    case ValueRule::None:
    case ValueRule::Same:
        break;
    }
    return value;
}

std::string lowerExtension(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string::npos)
        return {};
    std::string ext = name.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// "a=b c=d": the replacement of `name`, or `name` itself.
std::string swapName(std::string_view pairs, const std::string &name)
{
    size_t pos = 0;
    while (pos < pairs.size()) {
        size_t end = pairs.find(' ', pos);
        if (end == std::string_view::npos)
            end = pairs.size();
        const std::string_view pair = pairs.substr(pos, end - pos);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && pair.substr(0, eq) == name)
            return std::string(pair.substr(eq + 1));
        pos = end + 1;
    }
    return name;
}

// "-a 1 -b 2": each option set in turn; with keep, options already set stay.
void setOptions(OptionList &list, std::string_view spaced, bool keep = false)
{
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < spaced.size()) {
        size_t end = spaced.find(' ', pos);
        if (end == std::string_view::npos)
            end = spaced.size();
        if (end > pos)
            words.emplace_back(spaced.substr(pos, end - pos));
        pos = end + 1;
    }
    for (size_t i = 0; i + 1 < words.size(); i += 2) {
        const bool set = std::any_of(list.begin(), list.end(), [&](const auto &p) { return p.first == words[i]; });
        if (!keep || !set)
            setOption(list, words[i], words[i + 1]);
    }
}

// "WIDTHxHEIGHT", each of one to five digits.
std::optional<std::pair<int, int>> parseSize(std::string_view size)
{
    const auto x = size.find('x');
    if (x == std::string_view::npos)
        return std::nullopt;
    const std::string_view w = size.substr(0, x), h = size.substr(x + 1);
    if (!allDigits(w) || !allDigits(h) || w.size() > 5 || h.size() > 5)
        return std::nullopt;
    return std::make_pair(std::stoi(std::string(w)), std::stoi(std::string(h)));
}

struct ResolvedCodec {
    std::string encoder; // empty: FFmpeg's default for the container
    const CodecRule *rule = nullptr;
    bool fellBack = false;
};

struct Parsed {
    std::string input;
    std::string output;
    bool haveInput = false;
    bool overwrite = false;
    bool deinterlace = false;
    bool sameQuality = false;
    std::optional<std::string> frameRate, frameSize, format, videoCodec, audioCodec, loop, videoBitrate, tolerance,
        quantiser;
    OptionList plain; // options passed through in their order
};

Translation fail(Translation::Status status, std::string message)
{
    Translation t;
    t.status = status;
    t.message = std::move(message);
    return t;
}

// Where the later steps look for what an old option says: its value, or
// that it was given.
struct RoleSlot {
    OptionRole role;
    std::optional<std::string> Parsed::*value;
    bool Parsed::*given;
};
constexpr RoleSlot kRoleSlots[] = {
    {OptionRole::Overwrite, nullptr, &Parsed::overwrite},
    {OptionRole::Deinterlace, nullptr, &Parsed::deinterlace},
    {OptionRole::SameQuality, nullptr, &Parsed::sameQuality},
    {OptionRole::FrameRate, &Parsed::frameRate, nullptr},
    {OptionRole::FrameSize, &Parsed::frameSize, nullptr},
    {OptionRole::Format, &Parsed::format, nullptr},
    {OptionRole::VideoCodec, &Parsed::videoCodec, nullptr},
    {OptionRole::AudioCodec, &Parsed::audioCodec, nullptr},
    {OptionRole::VideoBitrate, &Parsed::videoBitrate, nullptr},
    {OptionRole::BitrateTolerance, &Parsed::tolerance, nullptr},
    {OptionRole::Quantiser, &Parsed::quantiser, nullptr},
    {OptionRole::LoopOutput, &Parsed::loop, nullptr},
    // PixelFormat has no slot: the palette filter chooses the pixels.
};

void take(const OptionRule &rule, std::string value, Parsed &p)
{
    if (rule.role == OptionRole::Input) {
        p.input = std::move(value);
        p.haveInput = true;
        return;
    }
    if (rule.role == OptionRole::Plain) {
        setOption(p.plain, std::string(rule.ffmpegOption), value);
        return;
    }
    // One slot a role.
    const auto slot = std::find_if(std::begin(kRoleSlots), std::end(kRoleSlots),
                                   [&](const RoleSlot &s) { return s.role == rule.role; });
    if (slot == std::end(kRoleSlots))
        return;
    if (slot->value)
        p.*slot->value = std::move(value);
    else
        p.*slot->given = true;
}

// Step 1: the old command line read into its parts, or why it cannot be.
std::optional<Translation> parse(const std::vector<std::string> &args, Parsed &p)
{
    if (args.size() < 3)
        return fail(Translation::BadUsage, "usage: avformat.dll -i INPUT [options] OUTPUT");
    p.output = args.back();
    const size_t last = args.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        const OptionRule *rule = findOptionRule(args[i]);
        if (!rule)
            return fail(Translation::BadUsage, "unknown option \"" + args[i] + "\"");
        std::string value;
        if (rule->value != ValueRule::None) {
            if (i + 1 >= last)
                return fail(Translation::BadUsage, "option \"" + args[i] + "\" needs a value");
            const auto converted = convertValue(rule->value, args[++i]);
            if (!converted)
                return fail(Translation::BadValue, "the value of option \"" + args[i - 1] + "\" is out of range");
            value = *converted;
        }
        take(*rule, std::move(value), p);
    }
    if (!p.haveInput)
        return fail(Translation::BadUsage, "no input file given (\"-i\")");
    return std::nullopt;
}

std::optional<Translation> resolveCodec(MediaKind kind, const std::optional<std::string> &name, std::string_view swaps,
                                        const EncoderProbe &hasEncoder, ResolvedCodec &out)
{
    if (!name)
        return std::nullopt;
    const std::string oldName = swapName(swaps, *name);
    out.rule = findCodecRule(kind, oldName);
    const char *what = kind == MediaKind::Video ? "video" : "audio";
    if (out.rule && out.rule->encoder.empty())
        return fail(Translation::BadValue, std::string("cannot encode the ") + what + " codec \"" + *name +
                                               "\": FFmpeg can read it but has no encoder for it");
    out.encoder = out.rule ? std::string(out.rule->encoder) : oldName;
    if (out.rule && !out.rule->fallbackEncoder.empty() && !hasEncoder(out.encoder)) {
        out.encoder = std::string(out.rule->fallbackEncoder);
        out.fellBack = true;
    }
    return std::nullopt;
}

// A plain file, whatever its name: "file:" keeps a name like "concat:x" or
// "http://x" from reading as a protocol and "%d" from reading as a pattern,
// and an absolute path keeps a leading dash from reading as an option.
std::string fileUrl(const std::string &path, std::string_view workingDir)
{
    if (path.starts_with('/'))
        return "file:" + path;
    std::string dir(workingDir);
    if (!dir.ends_with('/'))
        dir += '/';
    return "file:" + dir + path;
}

// The muxer that writes this output as one file, or why there is none.
std::optional<Translation> chooseMuxer(const Parsed &p, const std::string &ext, std::string &muxer)
{
    const std::string shown = "\"." + ext + "\"";
    if (const formats::RefusedOutputRule *refused = formats::findRefusedOutputRule(ext))
        return fail(Translation::BadValue, "Cannot write " + shown + ": " + std::string(refused->why));
    if (p.format) {
        if (!formats::isSingleFileMuxer(*p.format))
            return fail(Translation::BadValue,
                        "Cannot write the format \"" + *p.format + "\": it is not a single-file format");
        muxer = *p.format;
        return std::nullopt;
    }
    const formats::Container *container = formats::findContainer(ext);
    if (!container)
        return fail(Translation::BadValue, ext.empty()
                                               ? std::string("Cannot write a file without an extension")
                                               : "Cannot write " + shown + ": no single-file format is known for it");
    muxer = std::string(container->muxer);
    return std::nullopt;
}

// The frame rate a container with a floor gets when the profile names none
// and the input's rate is under it; empty otherwise (the container's ceiling
// then applies through -fpsmax). Only RealVideo has a floor: under it its
// rate buffer cannot hold a frame ("VBV buffer too small").
std::string rateFloorFor(const ContainerRule &container, double inputRate)
{
    if (container.minFrameRate.empty() || inputRate <= 0 || inputRate >= std::stod(std::string(container.minFrameRate)))
        return {};
    return std::string(container.minFrameRate);
}

// Step 2: the output's extension, its muxer and what its container needs.
struct Output {
    std::string ext;
    std::string muxer;
    const ContainerRule *container = nullptr; // never null once chosen
    bool gif = false;
    bool wantVideo = false;
    bool wantAudio = false;
};

std::optional<Translation> chooseOutput(const Parsed &p, std::string_view workingDir, Output &o)
{
    // A relative name means nothing without the folder it is relative to:
    // never guessed, never "/".
    for (const std::string *path : {&p.input, &p.output})
        if (workingDir.empty() && !path->starts_with('/'))
            return fail(Translation::BadValue,
                        "Cannot use the relative name \"" + *path + "\": the working folder cannot be read");

    const std::string ext = lowerExtension(p.output);
    if (auto error = chooseMuxer(p, ext, o.muxer))
        return error;
    static const ContainerRule kNoRule{};
    const ContainerRule &container = findContainerRule(ext) ? *findContainerRule(ext) : kNoRule;
    o.ext = ext;
    o.container = &container;
    o.gif = ext == "gif" || p.format == "gif";
    o.wantVideo = !formats::carriesSoundOnly(ext);
    o.wantAudio = !o.gif;
    return std::nullopt;
}

// Step 3: the encoders, with the container's own choices and swaps.
struct Codecs {
    ResolvedCodec video, audio;
    std::string videoEncoder; // the one that runs, named or the container's default
};

std::optional<Translation> chooseCodecs(const Parsed &p, const Output &o, const EncoderProbe &hasEncoder, Codecs &c)
{
    const ContainerRule &container = *o.container;
    if (o.wantVideo)
        if (auto error = resolveCodec(MediaKind::Video, p.videoCodec, container.videoSwaps, hasEncoder, c.video))
            return error;
    std::optional<std::string> audioName = p.audioCodec;
    if (!audioName && !container.defaultAudio.empty())
        audioName = std::string(container.defaultAudio);
    if (o.wantAudio)
        if (auto error = resolveCodec(MediaKind::Audio, audioName, container.audioSwaps, hasEncoder, c.audio))
            return error;
    c.videoEncoder = o.gif ? "gif" : !c.video.encoder.empty() ? c.video.encoder : std::string(container.defaultVideo);
    return std::nullopt;
}

std::string streamSpec(int index)
{
    return "0:" + std::to_string(index);
}

// Step 4: the streams the output check compares with: the same choice.
// Without a picture or a sound to map, FFmpeg is asked for one it cannot
// find and says so ("matches no streams"), which the job turns into its
// reason.
struct Streams {
    const InputStreams *input = nullptr;
    formats::ChosenStreams chosen;
    const formats::StreamFacts *picture = nullptr;
    const formats::StreamFacts *sound = nullptr;
    std::string pictureMap;
    bool firstSound = true;
};

Streams chooseMaps(const InputStreams *input)
{
    Streams s;
    s.input = input;
    if (input)
        s.chosen = formats::chooseStreams(input->streams);
    s.picture = s.chosen.picture >= 0 ? &input->streams[size_t(s.chosen.picture)] : nullptr;
    s.sound = s.chosen.sound >= 0 ? &input->streams[size_t(s.chosen.sound)] : nullptr;
    // The chosen stream by index, or as "the first of its kind" when it is
    // that one: the same command as without knowing the streams, which the
    // adapter may have started already.
    auto firstOf = [&](formats::StreamKind kind) {
        if (input)
            for (size_t i = 0; i < input->streams.size(); ++i)
                if (input->streams[i].kind == kind && !input->streams[i].coverArt)
                    return int(i);
        return -1;
    };
    s.pictureMap = s.picture && s.chosen.picture != firstOf(formats::StreamKind::Picture) ? streamSpec(s.chosen.picture)
                                                                                          : std::string("0:V:0");
    s.firstSound = !s.sound || s.chosen.sound == firstOf(formats::StreamKind::Sound);
    return s;
}

// What the command has gathered: the maps, then the output's options in order.
struct Command {
    std::vector<std::string> inputs; // after the input itself
    std::vector<std::string> flags;
    OptionList out;
};

// The frame size asked for, checked against what the encoder takes, and the
// frame rate asked for, checked as a rate.
std::optional<Translation> checkFrame(const Parsed &p, const ResolvedCodec &video,
                                      std::optional<std::pair<int, int>> &size)
{
    if (p.frameSize) {
        size = parseSize(*p.frameSize);
        if (!size || size->first < 2 || size->second < 2)
            return fail(Translation::BadValue, "invalid frame size \"" + *p.frameSize + "\"");
    }
    if (video.rule && size) {
        const std::string sizes(video.rule->frameSizes);
        const std::string text = std::to_string(size->first) + "x" + std::to_string(size->second);
        if (!sizes.empty() && (" " + sizes + " ").find(" " + text + " ") == std::string::npos)
            return fail(Translation::BadValue,
                        "the video codec \"" + *p.videoCodec + "\" takes only these frame sizes: " + sizes);
        const int m = video.rule->dimensionMultiple;
        if (m > 1 && (size->first % m || size->second % m))
            return fail(Translation::BadValue, "the video codec \"" + *p.videoCodec +
                                                   "\" needs a width and height that are multiples of " +
                                                   std::to_string(m));
    }
    if (p.frameRate && !isRate(*p.frameRate))
        return fail(Translation::BadValue, "invalid frame rate \"" + *p.frameRate + "\"");
    return std::nullopt;
}

// The picture's filters before the frame rate's: deinterlacing, the GIF's
// few frames, the shape, the pixel formats.
std::vector<std::string> pictureFilters(const Parsed &p, const Output &o, const Codecs &c,
                                        const std::optional<std::pair<int, int>> &size)
{
    std::vector<std::string> filters;
    if (p.deinterlace)
        filters.emplace_back("yadif=deint=interlaced");
    // Few frames first, so the scaling and the palette work on fewer.
    if (o.gif)
        filters.push_back("fps=" + p.frameRate.value_or("2") + ":eof_action=pass");
    // The picture keeps its shape on every player: square pixels, fitted
    // and padded into a fixed frame, or kept at its own size.
    if (size)
        filters.push_back(fitAndPad(size->first, size->second));
    else
        filters.push_back(squarePixels(o.gif ? 1 : std::max(2, c.video.rule ? c.video.rule->dimensionMultiple : 0)));

    if (const std::string_view formats = pictureFormatsFor(c.videoEncoder); !formats.empty())
        filters.push_back("format=" + std::string(formats));
    return filters;
}

// A picture of high dynamic range is tone-mapped to the standard range every
// profile writes, once it has its final size (fewer pixels to map) and
// before the encoder's pixel format, which would cut its depth first.
void addToneMap(const Streams &s, const Codecs &c, std::vector<std::string> &filters)
{
    const std::string toneMap = s.input ? toneMapToSdr(s.input->colours) : std::string();
    if (toneMap.empty())
        return;
    const std::string_view formats = pictureFormatsFor(c.videoEncoder);
    const auto encoderFormat = std::find(filters.begin(), filters.end(), "format=" + std::string(formats));
    filters.insert(formats.empty() ? filters.end() : encoderFormat, toneMap);
}

// FFmpeg 5.1 copies the input stream's side data (an HDR10 mastering
// display, its light levels) onto an output stream mapped from it, and the
// MP4, MOV and Matroska muxers write them out: players would take the
// tone-mapped picture for HDR. A stream made by a filter graph takes them
// from the graph's first picture input instead, so that input is a blank
// frame that is thrown away, and the picture's chain runs after it.
void dropHdrSideData(const Streams &s, Command &cmd)
{
    if (!s.input || toneMapToSdr(s.input->colours).empty())
        return;
    const auto chain =
        std::find_if(cmd.out.begin(), cmd.out.end(), [](const auto &option) { return option.first == "-vf"; });
    const auto map = std::find(cmd.flags.begin(), cmd.flags.end(), s.pictureMap);
    if (chain == cmd.out.end() || map == cmd.flags.end())
        return;
    cmd.inputs = {"-f", "lavfi", "-i", "nullsrc=s=16x16:r=1:d=1"};
    const std::string graph = "[1:v]nullsink;[" + s.pictureMap + "]" + chain->second + "[v]";
    *map = "[v]";
    cmd.flags.insert(cmd.flags.begin(), {"-filter_complex", graph});
    cmd.out.erase(chain);
}

// A stream whose last frames are repeats FFmpeg never reads (see
// StreamFacts::heldSeconds) would stop at its last real frame: the last
// picture is held to the stream's own end, behind the filter that sets the
// rate, so that the repeats come at that rate.
void holdLastFrame(const Streams &s, std::vector<std::string> &filters)
{
    if (!s.picture || !(s.picture->heldSeconds > 0))
        return;
    const auto rate =
        std::find_if(filters.begin(), filters.end(), [](const std::string &f) { return f.starts_with("fps="); });
    if (rate == filters.end())
        return;
    char duration[48];
    std::snprintf(duration, sizeof duration, "trim=duration=%.6f", s.picture->heldSeconds);
    filters.insert(rate + 1, {"tpad=stop=-1:stop_mode=clone", duration});
}

// FFmpeg 5.1 drops the last frame's duration behind any filter, so a held
// last frame (a slide show, a 1 fps clip, an Apple Video clip's last second)
// would be cut short; the fps filter first keeps it. Without a rate of the
// profile's, the input's own, capped where the container has a ceiling
// (FFmpeg knows it when the filter starts, so the command does not wait for
// the input's streams).
void addFrameRate(const Parsed &p, const Output &o, const Streams &s, std::vector<std::string> filters, OptionList &out)
{
    const ContainerRule &container = *o.container;
    std::string rate = p.frameRate ? *p.frameRate : rateFloorFor(container, s.picture ? s.picture->frameRate : 0);
    if (container.wholeFrameRate && !rate.empty())
        rate = wholeRate(rate);
    filters.insert(filters.begin(),
                   "fps=" + (rate.empty() ? inputRateCappedAt(container.maxFrameRate, container.wholeFrameRate,
                                                              container.millisecondClock)
                                          : rate));
    holdLastFrame(s, filters);
    setOption(out, "-vf", join(filters, ","));
    if (!rate.empty())
        setOption(out, "-r", rate);
    else if (!container.maxFrameRate.empty())
        setOption(out, "-fpsmax", std::string(container.maxFrameRate));
    if (container.constantFrameRate)
        setOption(out, "-fps_mode", "cfr");
}

// A palette made for each frame: faithful colours, memory bounded whatever
// the clip's length.
void addGifPalette(const Parsed &p, std::vector<std::string> filters, OptionList &out)
{
    filters.emplace_back("split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1");
    setOption(out, "-vf", join(filters, ","));
    setOption(out, "-loop", p.loop.value_or("0"));
}

// The quality: a fixed one for the removed "-sameq", or the bit rates; then
// what the encoder and the container need.
void addQuality(const Parsed &p, const Output &o, const Codecs &c, OptionList &out)
{
    const ContainerRule &container = *o.container;
    const bool x264 = c.videoEncoder == "libx264";
    if (p.sameQuality) {
        const SameQualityRule &q = sameQualityFor(c.videoEncoder);
        setOptions(out, q.options);
    } else {
        if (p.videoBitrate)
            setOption(out, "-b:v", *p.videoBitrate);
        if (p.tolerance)
            setOption(out, "-bt", *p.tolerance);
    }
    if (p.quantiser && !p.sameQuality && !(x264 && p.videoBitrate))
        setOption(out, "-q:v", *p.quantiser);
    if (x264)
        setOption(out, "-pix_fmt", "yuv420p");
    if (x264 && container.noBFrames)
        setOption(out, "-bf", "0");
    // Limits the container needs, unless the profile set its own.
    setOptions(out, container.videoLimits, true);
}

// Step 5: the picture, and the sound's map if there is one.
std::optional<Translation> addPicture(const Parsed &p, const Output &o, const Codecs &c, const Streams &s, Command &cmd)
{
    cmd.flags.insert(cmd.flags.end(), {"-map", s.pictureMap});
    if (o.wantAudio)
        cmd.flags.insert(cmd.flags.end(), {"-map", s.firstSound ? std::string("0:a:0?") : streamSpec(s.chosen.sound)});
    if (!c.video.encoder.empty())
        setOption(cmd.out, "-c:v", c.video.encoder);
    if (c.video.fellBack && !c.video.rule->fallbackTag.empty())
        setOption(cmd.out, "-tag:v", std::string(c.video.rule->fallbackTag));

    std::optional<std::pair<int, int>> size;
    if (auto error = checkFrame(p, c.video, size))
        return error;
    std::vector<std::string> filters = pictureFilters(p, o, c, size);
    addToneMap(s, c, filters);
    if (o.gif) {
        holdLastFrame(s, filters);
        addGifPalette(p, std::move(filters), cmd.out);
    } else
        addFrameRate(p, o, s, std::move(filters), cmd.out);
    dropHdrSideData(s, cmd);
    addQuality(p, o, c, cmd.out);
    return std::nullopt;
}

// Step 5, without a picture: only the sound; a missing one is a clear error,
// not an empty file. Music keeps its cover where the container has a place
// for it.
void addSoundOnly(const Output &o, const Streams &s, Command &cmd)
{
    cmd.flags.insert(cmd.flags.end(), {"-map", s.firstSound ? std::string("0:a:0") : streamSpec(s.chosen.sound)});
    if (!s.sound || s.chosen.cover < 0 || s.input->cover.mime.empty())
        return;
    switch (formats::coverPlace(o.ext)) {
    case formats::CoverPlace::AttachedPicture:
        cmd.flags.insert(cmd.flags.end(), {"-map", streamSpec(s.chosen.cover)});
        setOption(cmd.out, "-c:v", "copy");
        setOption(cmd.out, "-disposition:v:0", "attached_pic");
        break;
    case formats::CoverPlace::PictureTag:
        if (std::string tag = pictureTag(s.input->cover); !tag.empty())
            setOption(cmd.out, "-metadata", "METADATA_BLOCK_PICTURE=" + tag);
        break;
    case formats::CoverPlace::None:
        break;
    }
}

// The options passed through, each only where its stream is written.
void addPlainOptions(const Parsed &p, const Output &o, OptionList &out)
{
    for (const auto &[option, value] : p.plain) {
        const bool audioOption = option == "-tag:a" || option == "-b:a" || option == "-ar" || option == "-ac";
        if ((audioOption && o.wantAudio) || (!audioOption && o.wantVideo))
            setOption(out, option, value);
    }
}

// Step 6: the sound (a GIF is the picture alone).
void addSound(const Output &o, const Codecs &c, const Streams &s, OptionList &out)
{
    const ContainerRule &container = *o.container;
    // Channels nobody labelled get the usual order for their number rather
    // than FFmpeg's guess (2.1 for three), which encoders such as Opus refuse.
    std::vector<std::string> soundFilters;
    if (s.sound && !s.sound->channelsLabelled && s.sound->channels >= 3)
        if (const std::string layout = plainLayout(s.sound->channels); !layout.empty())
            soundFilters.push_back("channelmap=channel_layout=" + layout);
    if (container.continuousSound)
        soundFilters.emplace_back("aresample=async=1:first_pts=0");
    if (const std::string_view layouts = layoutsFor(c.audio.encoder); !layouts.empty())
        soundFilters.push_back("aformat=channel_layouts=" + std::string(layouts));
    if (!soundFilters.empty())
        setOption(out, "-af", join(soundFilters, ","));
    if (!c.audio.encoder.empty())
        setOption(out, "-c:a", c.audio.encoder);
    if (c.audio.rule && !c.audio.fellBack) {
        if (!c.audio.rule->sampleRate.empty())
            setOption(out, "-ar", std::string(c.audio.rule->sampleRate));
        if (!c.audio.rule->channels.empty())
            setOption(out, "-ac", std::string(c.audio.rule->channels));
        if (!c.audio.rule->bitrate.empty())
            setOption(out, "-b:a", std::string(c.audio.rule->bitrate));
    }
}

// The row of the container being written, where its muxer is the one that
// writes it (a format named with "-f" may be another); else nothing.
const formats::Container *writtenContainer(const Output &o)
{
    const formats::Container *container = formats::findContainer(o.ext);
    return container && container->muxer == o.muxer ? container : nullptr;
}

// Step 7: every text subtitle track, each in the container's own text
// format and with its language, where the container carries subtitles.
void addSubtitles(const Output &o, const Streams &s, Command &cmd)
{
    const formats::Container *container = writtenContainer(o);
    if (!container || !s.input)
        return;
    int written = 0;
    for (const int index : s.chosen.subtitles) {
        const std::string_view encoder =
            formats::subtitleEncoder(container->subtitles, s.input->streams[size_t(index)].codec);
        if (encoder.empty())
            continue;
        cmd.flags.insert(cmd.flags.end(), {"-map", streamSpec(index)});
        setOption(cmd.out, "-c:s:" + std::to_string(written++), std::string(encoder));
    }
}

// Step 8: the chapters go where the container carries them. FFmpeg would
// write them into some others too; chapters without titles (a WAVE file's
// cue points) mean nothing to a player, and an M4A's chapter track made of
// them points nowhere.
void addChapters(const Output &o, const Streams &s, OptionList &out)
{
    if (!s.input || s.input->chapters == 0)
        return;
    const formats::Container *container = writtenContainer(o);
    if (s.input->untitledChapters || !container || !container->chapters)
        setOption(out, "-map_chapters", "-1");
}

// The loosest "-strict" level the encoders need (the lowest), then the muxer.
void addStrictAndMuxer(const Output &o, const Codecs &c, OptionList &out)
{
    std::string strict;
    for (const CodecRule *rule : {o.wantVideo ? c.video.rule : nullptr, o.wantAudio ? c.audio.rule : nullptr})
        if (rule && !rule->strict.empty() && (strict.empty() || rule->strict < strict))
            strict = std::string(rule->strict);
    if (!strict.empty())
        setOption(out, "-strict", strict);
    setOption(out, "-f", o.muxer);
}

// Step 9: FFmpeg's command line, input first, the output last.
Translation assemble(const Parsed &p, const Command &cmd, std::string_view workingDir)
{
    Translation t;
    // FFmpeg gives up without a word when most packets fail to decode; the
    // output check then says where the input is damaged instead.
    t.args = {"-hide_banner", "-nostdin", "-max_error_rate", "1"};
    if (p.overwrite)
        t.args.emplace_back("-y");
    // Only plain files, and only demuxers that read nothing but the input.
    t.args.insert(t.args.end(), {"-protocol_whitelist", "file", "-format_whitelist",
                                 std::string(formats::inputFormatWhitelist()), "-i", fileUrl(p.input, workingDir)});
    t.args.insert(t.args.end(), cmd.inputs.begin(), cmd.inputs.end());
    t.args.insert(t.args.end(), cmd.flags.begin(), cmd.flags.end());
    for (const auto &[option, value] : cmd.out)
        t.args.insert(t.args.end(), {option, value});
    t.args.push_back(fileUrl(p.output, workingDir));
    return t;
}

} // namespace

Translation translate(const std::vector<std::string> &oldArgs, const EncoderProbe &hasEncoder,
                      std::string_view workingDir, const InputStreams *input)
{
    Parsed p;
    if (auto error = parse(oldArgs, p))
        return *error;
    Output o;
    if (auto error = chooseOutput(p, workingDir, o))
        return *error;
    Codecs codecs;
    if (auto error = chooseCodecs(p, o, hasEncoder, codecs))
        return *error;
    const Streams streams = chooseMaps(input);
    Command cmd;
    if (o.wantVideo) {
        if (auto error = addPicture(p, o, codecs, streams, cmd))
            return *error;
    } else {
        addSoundOnly(o, streams, cmd);
    }
    addPlainOptions(p, o, cmd.out);
    if (o.wantAudio)
        addSound(o, codecs, streams, cmd.out);
    addSubtitles(o, streams, cmd);
    addChapters(o, streams, cmd.out);
    addStrictAndMuxer(o, codecs, cmd.out);
    return assemble(p, cmd, workingDir);
}

} // namespace adapter
