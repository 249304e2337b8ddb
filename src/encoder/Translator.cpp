#include "encoder/Translator.h"

#include "encoder/AdapterTables.h"
#include "formats/Containers.h"
#include "formats/FormatTables.h"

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

std::string convertValue(ValueRule rule, const std::string &value)
{
    switch (rule) {
    case ValueRule::KbitToBits:
        return isDecimal(value) ? value + "k" : value;
    case ValueRule::KbyteToKbit:
        if (isDecimal(value)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%gk", std::stod(value) * 8);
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

// Scales the picture, by its display shape, to fit in WxH and pads the rest
// with black: the frame size a device expects, people neither thin nor fat.
std::string fitAndPad(int w, int h)
{
    const std::string W = std::to_string(w), H = std::to_string(h);
    return "scale=w='max(2,min(" + W + ",trunc(" + H + "*dar/2)*2))':h='max(2,min(" + H + ",trunc(" + W +
           "/dar/2)*2))',pad=" + W + ":" + H + ":(ow-iw)/2:(oh-ih)/2,setsar=1";
}

// Keeps the picture's size but makes its pixels square, so players that
// ignore the pixel shape still show it right; sides rounded down to a
// multiple the encoder takes.
std::string squarePixels(int multiple)
{
    const std::string m = std::to_string(multiple);
    return "scale=w='max(" + m + ",trunc(iw*sar/" + m + ")*" + m + ")':h='max(" + m + ",trunc(ih/" + m + ")*" + m +
           ")',setsar=1";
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
            value = convertValue(rule->value, args[++i]);
        }
        switch (rule->role) {
        case OptionRole::Input:
            p.input = value;
            p.haveInput = true;
            break;
        case OptionRole::Overwrite:
            p.overwrite = true;
            break;
        case OptionRole::FrameRate:
            p.frameRate = value;
            break;
        case OptionRole::FrameSize:
            p.frameSize = value;
            break;
        case OptionRole::Deinterlace:
            p.deinterlace = true;
            break;
        case OptionRole::SameQuality:
            p.sameQuality = true;
            break;
        case OptionRole::Format:
            p.format = value;
            break;
        case OptionRole::VideoCodec:
            p.videoCodec = value;
            break;
        case OptionRole::AudioCodec:
            p.audioCodec = value;
            break;
        case OptionRole::VideoBitrate:
            p.videoBitrate = value;
            break;
        case OptionRole::BitrateTolerance:
            p.tolerance = value;
            break;
        case OptionRole::Quantiser:
            p.quantiser = value;
            break;
        case OptionRole::LoopOutput:
            p.loop = value;
            break;
        case OptionRole::PixelFormat:
            break;
        case OptionRole::Plain:
            setOption(p.plain, std::string(rule->ffmpegOption), value);
            break;
        }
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

// The fps filter's rate for "the input's own": FFmpeg's guess of it, at most
// `ceiling` when there is one, and the ceiling (else 25) when FFmpeg has no
// guess. A rate within a hundredth of a whole number is that number: a
// camera's 500000/33333 is 15, which the codecs and containers can declare,
// where the odd rate itself is declared rounded and a full decode then finds
// two frames at one time. Rounded to whole frames a second outright when
// asked. Quoted: the commas belong to the expression, not to the chain.
std::string inputRateCappedAt(std::string_view ceiling, bool whole)
{
    const std::string top = ceiling.empty() ? std::string("25") : std::string(ceiling);
    const std::string known = ceiling.empty() ? "source_fps" : "min(source_fps," + top + ")";
    const std::string rate =
        whole ? "max(1,round(" + known + "))"
              : "if(lt(abs(" + known + "-round(" + known + ")),0.01),round(" + known + ")," + known + ")";
    return "'if(gt(source_fps,0)," + rate + "," + top + ")'";
}

// A rate ("25", "29.97", "30000/1001") as the nearest whole number of
// frames a second; a rate under half a frame stays as it is, for FFmpeg to
// refuse as before.
std::string wholeRate(const std::string &rate)
{
    const auto slash = rate.find('/');
    double value = std::strtod(rate.substr(0, slash).c_str(), nullptr);
    if (slash != std::string::npos) {
        const double den = std::strtod(rate.substr(slash + 1).c_str(), nullptr);
        value = den > 0 ? value / den : 0;
    }
    const long long whole = std::llround(value);
    return whole >= 1 ? std::to_string(whole) : rate;
}

// The channel layout of the usual order for a number of channels.
std::string plainLayout(int channels)
{
    static constexpr std::string_view kLayouts[] = {"", "mono", "stereo", "3.0", "quad", "5.0", "5.1", "6.1", "7.1"};
    return channels > 0 && channels < int(std::size(kLayouts)) ? std::string(kLayouts[channels]) : std::string();
}

// A cover as the comment Ogg players read it from: a FLAC picture block in
// base64. Empty when it would not fit in one argument of a command line.
std::string pictureTag(const CoverImage &cover)
{
    constexpr size_t kLargest = 96 * 1024; // of the block, before base64
    std::string block;
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            block.push_back(char((v >> shift) & 0xff));
    };
    be32(3); // front cover
    be32(uint32_t(cover.mime.size()));
    block += cover.mime;
    be32(0); // no description
    be32(uint32_t(cover.width));
    be32(uint32_t(cover.height));
    be32(24);
    be32(0);
    be32(uint32_t(cover.data.size()));
    block += cover.data;
    if (block.size() > kLargest)
        return {};
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((block.size() + 2) / 3 * 4);
    for (size_t i = 0; i < block.size(); i += 3) {
        const size_t n = std::min<size_t>(3, block.size() - i);
        uint32_t v = uint32_t(uint8_t(block[i])) << 16;
        if (n > 1)
            v |= uint32_t(uint8_t(block[i + 1])) << 8;
        if (n > 2)
            v |= uint32_t(uint8_t(block[i + 2]));
        out += kDigits[(v >> 18) & 63];
        out += kDigits[(v >> 12) & 63];
        out += n > 1 ? kDigits[(v >> 6) & 63] : '=';
        out += n > 2 ? kDigits[v & 63] : '=';
    }
    return out;
}

std::string join(const std::vector<std::string> &parts, const char *sep)
{
    std::string s;
    for (const auto &part : parts)
        s += (s.empty() ? "" : sep) + part;
    return s;
}

} // namespace

Translation translate(const std::vector<std::string> &oldArgs, const EncoderProbe &hasEncoder,
                      std::string_view workingDir, const InputStreams *input)
{
    Parsed p;
    if (auto error = parse(oldArgs, p))
        return *error;

    // A relative name means nothing without the folder it is relative to:
    // never guessed, never "/".
    for (const std::string *path : {&p.input, &p.output})
        if (workingDir.empty() && !path->starts_with('/'))
            return fail(Translation::BadValue,
                        "Cannot use the relative name \"" + *path + "\": the working folder cannot be read");

    const std::string ext = lowerExtension(p.output);
    std::string muxer;
    if (auto error = chooseMuxer(p, ext, muxer))
        return *error;
    static const ContainerRule kNoRule{};
    const ContainerRule &container = findContainerRule(ext) ? *findContainerRule(ext) : kNoRule;
    const bool gif = ext == "gif" || p.format == "gif";
    const bool wantVideo = !formats::carriesSoundOnly(ext);
    const bool wantAudio = !gif;

    ResolvedCodec video, audio;
    if (wantVideo)
        if (auto error = resolveCodec(MediaKind::Video, p.videoCodec, container.videoSwaps, hasEncoder, video))
            return *error;
    std::optional<std::string> audioName = p.audioCodec;
    if (!audioName && !container.defaultAudio.empty())
        audioName = std::string(container.defaultAudio);
    if (wantAudio)
        if (auto error = resolveCodec(MediaKind::Audio, audioName, container.audioSwaps, hasEncoder, audio))
            return *error;
    const std::string videoEncoder = gif                      ? "gif"
                                     : !video.encoder.empty() ? video.encoder
                                                              : std::string(container.defaultVideo);

    OptionList out;
    std::vector<std::string> flags;
    std::vector<std::string> filters;
    if (p.deinterlace)
        filters.emplace_back("yadif=deint=interlaced");

    // The streams the output check compares with: the same choice. Without
    // a picture or a sound to map, FFmpeg is asked for one it cannot find and
    // says so ("matches no streams"), which the job turns into its reason.
    formats::ChosenStreams chosen;
    if (input)
        chosen = formats::chooseStreams(input->streams);
    const formats::StreamFacts *picture = chosen.picture >= 0 ? &input->streams[size_t(chosen.picture)] : nullptr;
    const formats::StreamFacts *sound = chosen.sound >= 0 ? &input->streams[size_t(chosen.sound)] : nullptr;
    auto streamSpec = [](int index) { return "0:" + std::to_string(index); };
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
    const std::string pictureMap = picture && chosen.picture != firstOf(formats::StreamKind::Picture)
                                       ? streamSpec(chosen.picture)
                                       : std::string("0:V:0");
    const bool firstSound = !sound || chosen.sound == firstOf(formats::StreamKind::Sound);

    if (wantVideo) {
        // The picture, and the sound if there is one.
        flags.insert(flags.end(), {"-map", pictureMap});
        if (wantAudio)
            flags.insert(flags.end(), {"-map", firstSound ? std::string("0:a:0?") : streamSpec(chosen.sound)});
        if (!video.encoder.empty())
            setOption(out, "-c:v", video.encoder);
        if (video.fellBack && !video.rule->fallbackTag.empty())
            setOption(out, "-tag:v", std::string(video.rule->fallbackTag));

        std::optional<std::pair<int, int>> size;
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

        // Few frames first, so the scaling and the palette work on fewer.
        if (gif)
            filters.push_back("fps=" + p.frameRate.value_or("2") + ":eof_action=pass");
        // The picture keeps its shape on every player: square pixels, fitted
        // and padded into a fixed frame, or kept at its own size.
        if (size)
            filters.push_back(fitAndPad(size->first, size->second));
        else
            filters.push_back(squarePixels(gif ? 1 : std::max(2, video.rule ? video.rule->dimensionMultiple : 0)));

        if (const std::string_view formats = pictureFormatsFor(videoEncoder); !formats.empty())
            filters.push_back("format=" + std::string(formats));

        if (gif) {
            // A palette made for each frame: faithful colours, memory bounded
            // whatever the clip's length.
            filters.emplace_back("split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1");
            setOption(out, "-vf", join(filters, ","));
            setOption(out, "-loop", p.loop.value_or("0"));
        } else {
            // FFmpeg 5.1 drops the last frame's duration behind any filter, so
            // a held last frame (a slide show, a 1 fps clip, an Apple Video
            // clip's last second) would be cut short; the fps filter first
            // keeps it. Without a rate of the profile's, the input's own,
            // capped where the container has a ceiling (FFmpeg knows it when
            // the filter starts, so the command does not wait for the input's
            // streams).
            std::string rate = p.frameRate ? *p.frameRate : rateFloorFor(container, picture ? picture->frameRate : 0);
            if (container.wholeFrameRate && !rate.empty())
                rate = wholeRate(rate);
            filters.insert(
                filters.begin(),
                "fps=" + (rate.empty() ? inputRateCappedAt(container.maxFrameRate, container.wholeFrameRate) : rate));
            setOption(out, "-vf", join(filters, ","));
            if (!rate.empty())
                setOption(out, "-r", rate);
            else if (!container.maxFrameRate.empty())
                setOption(out, "-fpsmax", std::string(container.maxFrameRate));
            if (container.constantFrameRate)
                setOption(out, "-fps_mode", "cfr");
        }

        const bool x264 = videoEncoder == "libx264";
        if (p.sameQuality) {
            const SameQualityRule &q = sameQualityFor(videoEncoder);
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
    } else {
        // Only the sound: a missing one is a clear error, not an empty file.
        flags.insert(flags.end(), {"-map", firstSound ? std::string("0:a:0") : streamSpec(chosen.sound)});
        // Music keeps its cover where the container has a place for it.
        if (sound && chosen.cover >= 0 && !input->cover.mime.empty()) {
            switch (formats::coverPlace(ext)) {
            case formats::CoverPlace::AttachedPicture:
                flags.insert(flags.end(), {"-map", streamSpec(chosen.cover)});
                setOption(out, "-c:v", "copy");
                setOption(out, "-disposition:v:0", "attached_pic");
                break;
            case formats::CoverPlace::PictureTag:
                if (std::string tag = pictureTag(input->cover); !tag.empty())
                    setOption(out, "-metadata", "METADATA_BLOCK_PICTURE=" + tag);
                break;
            case formats::CoverPlace::None:
                break;
            }
        }
    }

    for (const auto &[option, value] : p.plain) {
        const bool audioOption = option == "-tag:a" || option == "-b:a" || option == "-ar" || option == "-ac";
        if ((audioOption && wantAudio) || (!audioOption && wantVideo))
            setOption(out, option, value);
    }

    if (wantAudio) {
        // Channels nobody labelled get the usual order for their number
        // rather than FFmpeg's guess (2.1 for three), which encoders such as
        // Opus refuse.
        std::vector<std::string> soundFilters;
        if (sound && !sound->channelsLabelled && sound->channels >= 3)
            if (const std::string layout = plainLayout(sound->channels); !layout.empty())
                soundFilters.push_back("channelmap=channel_layout=" + layout);
        if (container.continuousSound)
            soundFilters.emplace_back("aresample=async=1:first_pts=0");
        if (const std::string_view layouts = layoutsFor(audio.encoder); !layouts.empty())
            soundFilters.push_back("aformat=channel_layouts=" + std::string(layouts));
        if (!soundFilters.empty())
            setOption(out, "-af", join(soundFilters, ","));
        if (!audio.encoder.empty())
            setOption(out, "-c:a", audio.encoder);
        if (audio.rule && !audio.fellBack) {
            if (!audio.rule->sampleRate.empty())
                setOption(out, "-ar", std::string(audio.rule->sampleRate));
            if (!audio.rule->channels.empty())
                setOption(out, "-ac", std::string(audio.rule->channels));
            if (!audio.rule->bitrate.empty())
                setOption(out, "-b:a", std::string(audio.rule->bitrate));
        }
    } else {
        // A GIF is the picture alone.
    }

    std::string strict;
    for (const CodecRule *rule : {wantVideo ? video.rule : nullptr, wantAudio ? audio.rule : nullptr})
        if (rule && !rule->strict.empty() && (strict.empty() || rule->strict < strict))
            strict = std::string(rule->strict);
    if (!strict.empty())
        setOption(out, "-strict", strict);
    setOption(out, "-f", muxer);

    Translation t;
    t.args = {"-hide_banner", "-nostdin"};
    if (p.overwrite)
        t.args.emplace_back("-y");
    // Only plain files, and only demuxers that read nothing but the input.
    t.args.insert(t.args.end(), {"-protocol_whitelist", "file", "-format_whitelist",
                                 std::string(formats::inputFormatWhitelist()), "-i", fileUrl(p.input, workingDir)});
    t.args.insert(t.args.end(), flags.begin(), flags.end());
    for (const auto &[option, value] : out)
        t.args.insert(t.args.end(), {option, value});
    t.args.push_back(fileUrl(p.output, workingDir));
    return t;
}

} // namespace adapter
