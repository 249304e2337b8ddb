// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the encoder, installed as "avformat.dll" in a test's program
// folder. FAKE_ENCODER_MODE picks what it does; FAKE_ENCODER_ARGS, when set,
// names a file that receives its arguments, one per line, NUL-separated.
// "paced" converts an input named like "clip12s.wav" as a 12 s sound, its
// progress reported second by second, FAKE_ENCODER_MS_PER_SECOND (30) apart.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void writeArgs(int argc, char **argv)
{
    const char *path = std::getenv("FAKE_ENCODER_ARGS");
    if (!path)
        return;
    FILE *f = std::fopen(path, "wb");
    for (int i = 1; i < argc; ++i)
        std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
    std::fclose(f);
}

void touch(const char *path, const char *content)
{
    if (FILE *f = std::fopen(path, "wb")) {
        std::fputs(content, f);
        std::fclose(f);
    }
}

// A real sound file of the given length (8 kHz, mono, 8 bits of silence),
// so that FFmpeg's probe reads its length back.
void writeWave(const char *path, int seconds)
{
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return;
    const unsigned rate = 8000, bytes = rate * unsigned(seconds);
    auto u32 = [f](unsigned v) { std::fwrite(&v, 4, 1, f); };
    auto u16 = [f](unsigned short v) { std::fwrite(&v, 2, 1, f); };
    std::fputs("RIFF", f);
    u32(36 + bytes);
    std::fputs("WAVEfmt ", f);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    std::fputs("data", f);
    u32(bytes);
    for (unsigned i = 0; i < bytes; ++i)
        std::fputc(128, f);
    std::fclose(f);
}

void writeExitStamp()
{
    // For the wind-up benchmark: when this process is about to end.
    if (const char *path = std::getenv("FAKE_ENCODER_EXIT_STAMP")) {
        const auto ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        touch(path, std::to_string(ns).c_str());
    }
}

} // namespace

int main(int argc, char **argv)
{
    writeArgs(argc, argv);
    // It converts one file a run: a run of several is declined as the real
    // adapter declines one it cannot do, and each file converts alone.
    if (std::getenv("REELWISE_SHARED_FILES")) {
        std::fprintf(stderr, "avformat.dll: these files cannot share one run\n");
        return 3;
    }
    std::string mode = std::getenv("FAKE_ENCODER_MODE") ? std::getenv("FAKE_ENCODER_MODE") : "ok";
    if (mode == "byname") {
        // For lists: the input's name picks what happens to that file.
        std::string input;
        for (int i = 1; i + 1 < argc; ++i)
            if (std::strcmp(argv[i], "-i") == 0)
                input = argv[i + 1];
        const std::string name = input.substr(input.find_last_of('/') + 1);
        mode = name.find("fail") != std::string::npos   ? "fail"
               : name.find("hang") != std::string::npos ? "hang"
                                                        : "mute";
        if (name.find("slow") != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    // Like the real adapter, it writes the open file it is handed, when it is.
    const char *handed = std::getenv("REELWISE_OUTPUT_FD");
    const std::string handedPath = handed ? std::string("/proc/self/fd/") + handed : std::string();
    const char *dest = handed ? handedPath.c_str() : argc > 1 ? argv[argc - 1] : "";

    if (mode == "paced") {
        std::string input;
        for (int i = 1; i + 1 < argc; ++i)
            if (std::strcmp(argv[i], "-i") == 0)
                input = argv[i + 1];
        const std::string name = input.substr(input.find_last_of('/') + 1);
        const int seconds = std::atoi(name.substr(name.find_first_of("0123456789")).c_str());
        const char *pace = std::getenv("FAKE_ENCODER_MS_PER_SECOND");
        const int ms = pace ? std::atoi(pace) : 30;
        std::fprintf(stderr, "Input #0, wav, from 'in.wav':\n  Duration: 00:00:%02d.00, start: 0.000000\n", seconds);
        for (int t = 0; t <= seconds; ++t) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            std::fprintf(stderr, "size=  1kB time=00:00:%02d.00 bitrate= 1kbits/s\r", t);
            std::fflush(stderr);
        }
        writeWave(dest, seconds);
        return 0;
    }
    if (mode == "ok") {
        std::fputs("Input #0, avi, from 'in.avi':\n  Duration: 00:00:10.00, start: 0.000000\n", stderr);
        for (int t = 0; t <= 10; t += 5)
            std::fprintf(stderr, "frame=  %d fps=0.0 q=2.0 size=  1kB time=00:00:%02d.00 bitrate= 1kbits/s\r", t, t);
        writeWave(dest, 10);
        writeExitStamp();
        return 0;
    }
    if (mode == "short" || mode == "empty") {
        // Ends "successfully" with a result that is not whole.
        std::fputs("Input #0, avi, from 'in.avi':\n  Duration: 00:01:00.00, start: 0.000000\n", stderr);
        if (mode == "short")
            writeWave(dest, 12);
        else
            touch(dest, "");
        return 0;
    }
    if (mode == "mute" || mode == "mute-short") {
        // A whole (or short) result and not one line of log.
        writeWave(dest, mode == "mute" ? 10 : 3);
        writeExitStamp();
        return 0;
    }
    if (mode == "random") {
        // 5000 bytes that are no media at all, and no log.
        if (FILE *f = std::fopen(dest, "wb")) {
            unsigned x = 12345;
            for (int i = 0; i < 5000; ++i) {
                x = x * 1103515245u + 12345u;
                std::fputc(int(x >> 24), f);
            }
            std::fclose(f);
        }
        return 0;
    }
    if (mode == "fail") {
        std::fputs("Input #0, avi, from 'in.avi':\nin.avi: Invalid data found when processing input\n", stderr);
        return 1;
    }
    if (mode == "silentfail")
        return 4;
    if (mode == "crash") {
        std::fputs("about to crash\n", stderr);
        std::abort();
    }
    if (mode == "noisy" || mode == "noisy-null") {
        // 20 MB of output in 100-byte lines, with a little work between
        // lines as an encoder would do, as fast as the reader lets it.
        if (mode == "noisy-null" && !std::freopen("/dev/null", "w", stdout))
            return 9;
        static char line[100];
        std::memset(line, 'x', sizeof line);
        line[sizeof line - 1] = '\r';
        volatile unsigned work = 1;
        for (int i = 0; i < 200 * 1024; ++i) {
            for (int k = 0; k < 2000; ++k)
                work = work * 1664525u + 1013904223u;
            std::fwrite(line, 1, sizeof line, stdout);
        }
        std::fflush(stdout);
        touch(dest, "converted");
        writeExitStamp();
        return 0;
    }
    if (mode == "quick") {
        touch(dest, "converted");
        writeExitStamp();
        return 0;
    }
    if (mode == "hang" || mode == "stubborn") {
        if (mode == "stubborn")
            std::signal(SIGTERM, SIG_IGN);
        std::fputs("  Duration: 00:01:00.00, start: 0.000000\n", stderr);
        std::fprintf(stderr, "pid=%d\n", static_cast<int>(getpid()));
        for (;;)
            pause();
    }
    std::fprintf(stderr, "unknown FAKE_ENCODER_MODE %s\n", mode.c_str());
    return 2;
}
