// SPDX-License-Identifier: GPL-3.0-or-later
// Every fixed profile on every real file it fits (files from Debian packages,
// fetched by tests/corpus/fetch.sh), through the program's command line. Each
// run must be clean (exit 0, a full decode without an error, the streams the
// profile promises, each as long as its source, the picture's shape kept) or
// clearly refused (exit 1, no file left, a message that names the cause).

#include "MediaScan.h"
#include "OggDamage.h"
#include "TestSupport.h"
#include "job/AVC.h"
#include "job/EncoderCommand.h"
#include "profiles/ProfileCatalogue.h"

#include <QtTest>

#include <algorithm>
#include <atomic>

namespace {

// Extensions whose profiles carry sound only, and those that carry pictures only.
const QStringList kSoundOnly{".mp3", ".wav",  ".wma", ".ogg", ".oga", ".m4a", ".aac",
                             ".ac3", ".flac", ".mp2", ".amr", ".au",  ".ra",  ".opus"};
const QStringList kPictureOnly{".gif"};
// Lines that follow a fault without naming it.
const QStringList kGenericLines{"Conversion failed!",
                                "Error initializing output stream",
                                "exit code",
                                "muxing overhead",
                                "Qavg",
                                "does not contain any stream",
                                "Error while decoding",
                                "encoder         :",
                                "Done"};

// Files of the corpus cut short at test time: name and the share kept.
const std::pair<const char *, double> kDamagedCopies[] = {
    {"asf-wmv2-wmav2-560x320-4.4s.asf", 0.52},          {"surround-5.1-aac-mpeg4-720p-3.6s.mkv", 0.77},
    {"phone-vfr-h264-1080p-aac-stereo-1.6s.mp4", 0.31}, {"ogg-theora-vorbis-mono-560x320-5.5s.ogv", 0.52},
    {"mp3-44khz-stereo-bounce-5.3s.mp3", 0.52},         {"screencast-theora-repeat-packets-held-end-14.4s.ogv", 0.6},
};
const QStringList kForDamaged{"WAVE Sound (WAV)",     "MP3 Sound (MP3)",       "Zune WMV",
                              "Zune MPEG-4 Video",    "MP4 Video (H.264/AAC)", "WebM Video (VP9/Opus)",
                              "MPEG (Max Compatible)"};
const QStringList kForUnreadable{"MP3 Sound (MP3)", "MP4 Video (H.264/AAC)"};

// Files of kinds no Debian package holds, made at test time from a real
// file: its name, FFmpeg's options, and the copy's name. TTA and Speex carry
// no channel layout; RealAudio 1.0 stamps every packet with the same time.
struct MadeCopy {
    const char *source;
    QStringList options;
    const char *name;
};
const MadeCopy kMadeCopies[] = {
    {"hello-8khz-mono.wav", {"-c:a", "tta"}, "tta-mono-8khz-no-layout.tta"},
    {"hello-8khz-mono.wav", {"-c:a", "libspeex"}, "speex-mono-8khz-no-layout.spx"},
    {"hello-8khz-mono.wav", {"-c:a", "real_144"}, "realaudio-1.0-mono-8khz-same-timestamps.ra"},
};

// Whole files that readers have called damaged: every profile that fits
// must convert them, a refusal is as wrong as a bad output.
const QStringList kWhole{"screencast-theora-repeat-packets-held-end-14.4s.ogv"};

// The shape of the picture inside any black bars: a picture fitted into a
// fixed frame keeps its shape inside the bars, not the frame's.
struct Area {
    double width = 0, height = 0;
    double aspect(double pixel) const { return height > 0 ? width * pixel / height : 0; }
    // The shapes a picture of this area could have, a couple of pixels either
    // way: black bars are found to the pixel only, and a small frame rounds.
    bool couldShow(double aspect, double pixel) const
    {
        return height > 2 && aspect >= (width - 2) * pixel / (height + 2) * 0.97 &&
               aspect <= (width + 2) * pixel / (height - 2) * 1.03;
    }
};

const QString kCropDetect = QStringLiteral("cropdetect=limit=24:round=2:reset=0");

// The last area cropdetect reported in an ffmpeg log.
Area reportedArea(const QByteArray &log)
{
    const qsizetype at = log.lastIndexOf("crop=");
    if (at < 0)
        return {};
    const QList<QByteArray> f = log.mid(at + 5).split('\n').first().trimmed().split(':');
    return f.size() >= 2 ? Area{f[0].toDouble(), f[1].toDouble()} : Area{};
}

// Given a rate, only the frames a picture kept at that rate shows count: an
// animation that fills its frame only now and then fills the frames an
// animated GIF keeps less often.
Area activeArea(const QString &path, const QString &rate)
{
    QByteArray log;
    TestSupport::runProgram(QStringLiteral("ffmpeg"),
                            {"-nostdin", "-hide_banner", "-i", "file:" + path, "-map", "0:V:0", "-vf",
                             rate.isEmpty() ? kCropDetect : "fps=" + rate + ":eof_action=pass," + kCropDetect, "-f",
                             "null", "-"},
                            &log);
    return reportedArea(log);
}

// What a full decode of an output says: FFmpeg's first line of error level
// (as "ffmpeg -v error -i FILE -f null -" prints them), and, for a picture,
// the area inside any black bars, found in the same decode.
struct Decoded {
    QString error;
    Area area;
};

Decoded decodeOutput(const QString &path, bool picture)
{
    QByteArray log;
    QStringList arguments{"-nostdin", "-hide_banner", "-nostats", "-loglevel", "level+info", "-i", "file:" + path};
    if (picture)
        arguments << "-vf" << kCropDetect;
    TestSupport::runProgram(QStringLiteral("ffmpeg"),
                            arguments << "-f"
                                      << "null"
                                      << "-",
                            &log);
    Decoded decoded{{}, picture ? reportedArea(log) : Area{}};
    for (const QByteArray &line : log.split('\n')) {
        for (const char *level : {"[error] ", "[fatal] ", "[panic] "}) {
            const qsizetype at = line.indexOf(level);
            if (at >= 0) {
                decoded.error = QString::fromUtf8(line.left(at) + line.mid(at + qsizetype(strlen(level)))).trimmed();
                return decoded;
            }
        }
    }
    return decoded;
}

// A source's area is the same for every run of it at a rate: found once, by
// the first run that needs it.
Area sourceArea(const QString &path, const QString &rate)
{
    static QMutex lock;
    static QHash<QString, Area> known;
    const QString key = rate + u'|' + path;
    {
        QMutexLocker locked(&lock);
        if (const auto found = known.constFind(key); found != known.cend())
            return *found;
    }
    const Area area = activeArea(path, rate);
    QMutexLocker locked(&lock);
    known.insert(key, area);
    return area;
}

struct Run {
    QString profile, file, extension;
    QTemporaryDir out;
    bool finished = false; // ended by itself, not stopped past its time
    int exitCode = -1;
    QString text;    // what the program printed
    QString problem; // empty when clean or clearly refused
    QString refusal; // when set, the run must be refused with a reason that says this
};

// Converts with the program and keeps what it said. Called on a worker
// thread: the process lives and ends there.
void convert(Run &run, const QString &program)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {"--profile", run.profile, "--output-dir", run.out.path(), run.file});
    if (!process.waitForFinished(300000))
        process.kill(), process.waitForFinished();
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.text = QString::fromUtf8(process.readAll()).trimmed();
}

QString judgeLength(const char *what, const Stream &out, const Stream &in)
{
    const double frame = out.packets ? out.length() / out.packets : 0;
    const double tolerance = std::max({0.5, in.length() * 0.02, frame});
    if (std::abs(out.length() - in.length()) <= tolerance)
        return {};
    return QStringLiteral("%1 %2 s long, source %3 s")
        .arg(what)
        .arg(out.length(), 0, 'f', 2)
        .arg(in.length(), 0, 'f', 2);
}

QString judge(Run &run, const Media &input)
{
    const QString last = run.text.section(u'\n', -1).trimmed();
    const QStringList left = QDir(run.out.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!run.finished)
        return QStringLiteral("crashed or timed out");
    if (run.exitCode == 1) {
        if (!left.isEmpty())
            return QStringLiteral("refused, but left %1").arg(left.join(u' '));
        if (kWhole.contains(QFileInfo(run.file).fileName()))
            return QStringLiteral("refused a whole file: %1").arg(last);
        if (!run.refusal.isEmpty() && !last.contains(run.refusal))
            return QStringLiteral("refused for another reason: %1").arg(last);
        for (const QString &generic : kGenericLines)
            if (last.contains(generic))
                return QStringLiteral("refused with a generic reason: %1").arg(last);
        return last.isEmpty() ? QStringLiteral("refused without a reason") : QString();
    }
    if (run.exitCode != 0)
        return QStringLiteral("exit code %1: %2").arg(run.exitCode).arg(last);
    if (!run.refusal.isEmpty())
        return QStringLiteral("Done, though it should be refused: %1").arg(last);
    if (left.size() != 1)
        return QStringLiteral("Done, with %1 files in the output folder").arg(left.size());
    const QString output = run.out.filePath(left.first());
    const Media result = scanMedia(output);
    const Decoded decoded = decodeOutput(output, result.picture.packets > 0);
    if (!decoded.error.isEmpty())
        return QStringLiteral("Done, but decoding says: %1").arg(decoded.error);
    QStringList wrong;
    const bool wantsPicture = !kSoundOnly.contains(run.extension) && input.hasPicture();
    const bool wantsSound = !kPictureOnly.contains(run.extension) && input.hasSound();
    if (wantsPicture && result.picture.packets == 0)
        wrong << QStringLiteral("no picture");
    if (wantsSound && !result.hasSound())
        wrong << QStringLiteral("no sound");
    if (wantsPicture && result.picture.packets > 0) {
        wrong << judgeLength("picture", result.picture, input.picture);
        auto sameShape = [](double a, double b) { return a > 0 && b > 0 && std::abs(a / b - 1) <= 0.03; };
        if (!sameShape(result.picture.aspect, input.picture.aspect)) {
            const Area area = decoded.area;
            const double shown = area.aspect(result.picture.pixel);
            // The animated GIFs keep two frames a second.
            const Area sourcePicture = sourceArea(run.file, run.extension == ".gif" ? "2" : QString());
            const double source = sourcePicture.aspect(input.picture.pixel);
            // A wholly black picture (a DVD menu's blank background) shows
            // no shape to compare inside the bars.
            if (source > 0 && !sameShape(shown, source) && !sameShape(shown, input.picture.aspect) &&
                !area.couldShow(source, result.picture.pixel) &&
                !area.couldShow(input.picture.aspect, result.picture.pixel))
                wrong << QStringLiteral("aspect %1 (picture %2) instead of %3 (picture %4)")
                             .arg(result.picture.aspect, 0, 'f', 3)
                             .arg(shown, 0, 'f', 3)
                             .arg(input.picture.aspect, 0, 'f', 3)
                             .arg(source, 0, 'f', 3);
        }
    }
    if (wantsSound && result.hasSound())
        wrong << judgeLength("sound", result.sound, input.sound);
    wrong.removeAll(QString());
    return wrong.isEmpty() ? QString() : QStringLiteral("Done, but ") + wrong.join(QStringLiteral("; "));
}

// The command a profile hands the encoder, for a stand-in input and output.
QStringList commandOf(const Profile &profile)
{
    AVC job(QStringLiteral("/nonexistent"));
    ProfileCatalogue::apply(profile, job);
    JobSettings settings = job.currentSettings();
    settings.SourceFile = QStringLiteral("/in/input");
    settings.DestFile = QStringLiteral("/out/output") + QLatin1String(profile.extension);
    return EncoderCommand::arguments(settings, true);
}

// The real Ogg file with its sound made Opus, then its first 4 s spoiled.
QString spoilSoundStart(const QStringList &files, const QTemporaryDir &dir)
{
    const auto source = std::find_if(files.cbegin(), files.cend(), [](const QString &f) {
        return f.endsWith(QLatin1String("ogg-theora-vorbis-mono-560x320-5.5s.ogv"));
    });
    const QString opus = dir.filePath(QStringLiteral("opus.ogv"));
    if (source == files.cend() ||
        TestSupport::runProgram(QStringLiteral("ffmpeg"),
                                {"-nostdin", "-hide_banner", "-loglevel", "error", "-i", "file:" + *source, "-c:v",
                                 "copy", "-c:a", "libopus", "file:" + opus}) != 0)
        return {};
    QFile whole(opus);
    if (!whole.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = OggDamage::spoilOpusStart(whole.readAll(), 4.3);
    const QString spoiled = dir.filePath(QStringLiteral("sound-start-spoiled-ogg-theora-opus-5.5s.ogv"));
    QFile out(spoiled);
    if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return spoiled;
}

} // namespace

class TestE2ECorpus : public QObject
{
    Q_OBJECT
private slots:
    void everyProfileOnEveryFile();
};

// The line a run printed for the file: "Done: FILE -> OUTPUT" or "Failed: FILE: why".
QString resultLine(const QString &text, const QString &file)
{
    for (const QString &line : text.split(u'\n'))
        if (line.startsWith("Done: " + file + " -> ") || line.startsWith("Failed: " + file + ": "))
            return line;
    return {};
}

QByteArray outputOf(const QString &doneLine)
{
    QFile f(doneLine.section(QStringLiteral(" -> "), 1));
    return f.open(QIODevice::ReadOnly) ? TestSupport::withoutOggSerials(f.readAll()) : QByteArray();
}

// The files converted alone once more as one list, two at a time, so that
// the short ones share FFmpeg runs: each must end as it ended alone, a done
// one with the same bytes. What differs, as rows of the report's table.
QStringList listDifferences(const QString &profile, const std::vector<const Run *> &alone, const QString &program)
{
    QTemporaryDir out;
    QStringList args{"--profile", profile, "--output-dir", out.path(), "--jobs", "2", "--"};
    for (const Run *r : alone)
        args << r->file;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, args);
    if (!process.waitForFinished(600000))
        process.kill(), process.waitForFinished();
    const QString text = QString::fromUtf8(process.readAll());
    QStringList rows;
    for (const Run *r : alone) {
        const QString listed = resultLine(text, r->file), own = resultLine(r->text, r->file);
        const bool done = own.startsWith(QLatin1String("Done: "));
        QString why;
        if (listed.isEmpty() || own.isEmpty())
            why = QStringLiteral("no result line");
        else if (done != listed.startsWith(QLatin1String("Done: ")) || (!done && listed != own))
            why = listed;
        else if (done && outputOf(listed) != outputOf(own))
            why = QStringLiteral("another output than alone");
        if (!why.isEmpty())
            rows << QStringLiteral("%1 | %2 | in a list: %3").arg(profile, QFileInfo(r->file).fileName(), why);
    }
    return rows;
}

void TestE2ECorpus::everyProfileOnEveryFile()
{
    const QString cache = qEnvironmentVariableIsSet("REELWISE_CORPUS_CACHE")
                              ? qEnvironmentVariable("REELWISE_CORPUS_CACHE")
                              : QStringLiteral(REELWISE_CORPUS_CACHE);
    QByteArray fetched;
    const int code = TestSupport::runProgram(QStringLiteral(REELWISE_CORPUS_FETCH), {cache}, &fetched);
    const QString listPath = QString::fromUtf8(fetched).trimmed().section(u'\n', -1);
    if (code != 0)
        QSKIP(qPrintable("the corpus cannot be fetched: " + listPath));
    QFile list(listPath);
    QVERIFY(list.open(QIODevice::ReadOnly));
    QStringList files = QString::fromUtf8(list.readAll()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(files.size() >= 15);
    // Damaged copies, byte for byte the start of real files, cut inside a
    // packet: each must convert what is there or be refused for its damage.
    QTemporaryDir damagedDir;
    QSet<QString> damaged;
    for (const auto &[name, fraction] : kDamagedCopies) {
        const auto source = std::find_if(files.cbegin(), files.cend(),
                                         [&](const QString &f) { return f.endsWith(QLatin1String(name)); });
        QFile whole(source == files.cend() ? QString() : *source);
        QVERIFY2(whole.open(QIODevice::ReadOnly), name);
        const QString cut = damagedDir.filePath(QStringLiteral("cut-%1-%2").arg(int(fraction * 100)).arg(name));
        QFile copy(cut);
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(whole.read(qint64(double(whole.size()) * fraction)));
        files << cut;
        damaged << cut;
    }
    for (const MadeCopy &made : kMadeCopies) {
        const auto source = std::find_if(files.cbegin(), files.cend(),
                                         [&](const QString &f) { return f.endsWith(QLatin1String(made.source)); });
        QVERIFY2(source != files.cend(), made.source);
        const QString copy = damagedDir.filePath(QLatin1String(made.name));
        QByteArray log;
        QVERIFY2(TestSupport::runProgram(
                     QStringLiteral("ffmpeg"),
                     QStringList{"-nostdin", "-hide_banner", "-loglevel", "error", "-i", "file:" + *source}
                         << made.options << "file:" + copy,
                     &log) == 0,
                 log.constData());
        files << copy;
    }
    // A real file's sound as Opus, its first 4 s spoiled so that they do not
    // decode (no Debian package holds such a file): every run is refused,
    // saying where the sound is damaged, whatever share of it decodes.
    QHash<QString, QString> refusals;
    const QString spoiled = spoilSoundStart(files, damagedDir);
    QVERIFY(!spoiled.isEmpty());
    files << spoiled;
    damaged << spoiled;
    refusals.insert(spoiled, QStringLiteral("the input's sound is damaged in its first 4.0 s"));
    // To look into one file or profile: REELWISE_CORPUS_ONLY=regex (file or profile name).
    const QRegularExpression only(qEnvironmentVariable("REELWISE_CORPUS_ONLY"));

    // Every run and every check is its own processes: as many at once as
    // there are cores, each worker converting then judging, so that no core
    // waits for another run's check.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
    std::vector<Media> examined(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i)
        pool.start([&examined, &files, i] { examined[size_t(i)] = scanMedia(files[i]); });
    pool.waitForDone();
    QHash<QString, Media> inputs;
    qsizetype unreadable = 0;
    for (qsizetype i = 0; i < files.size(); ++i) {
        inputs[files[i]] = examined[size_t(i)];
        unreadable += !examined[size_t(i)].hasPicture() && !examined[size_t(i)].hasSound();
    }
    // A few files are meant to be unreadable; most looking so means the
    // examination itself is broken, and the runs would prove nothing.
    QVERIFY2(unreadable * 4 < files.size(),
             qPrintable(QStringLiteral("%1 of %2 files look unreadable").arg(unreadable).arg(files.size())));

    std::vector<std::unique_ptr<Run>> runs;
    QHash<QStringList, QString> byCommand;
    for (const QString &name : ProfileCatalogue::listOrder()) {
        const Profile *profile = ProfileCatalogue::find(name);
        if (!profile)
            continue; // "Custom Format" needs values of its own
        // Profiles that hand the encoder the very same command make the
        // very same runs: the first of them stands for the others.
        const QStringList command = commandOf(*profile);
        if (const auto same = byCommand.constFind(command); same != byCommand.cend()) {
            qInfo().noquote() << QStringLiteral("%1: the same command as %2").arg(name, *same);
            continue;
        }
        byCommand.insert(command, name);
        const QString extension = QString::fromLatin1(profile->extension);
        for (const QString &f : files) {
            if (!only.match(f).hasMatch() && !only.match(name).hasMatch())
                continue;
            const Media &m = inputs[f];
            // The profile fits a file that has what it carries. A file with
            // neither must be refused, once for sound and once for pictures;
            // a damaged copy is tried with a profile of each container.
            const bool unreadable = !m.hasSound() && !m.hasPicture();
            const bool fits = unreadable                       ? kForUnreadable.contains(name)
                              : damaged.contains(f)            ? kForDamaged.contains(name)
                              : kSoundOnly.contains(extension) ? m.hasSound()
                                                               : m.hasPicture();
            if (!fits)
                continue;
            auto run = std::make_unique<Run>();
            run->profile = name;
            run->file = f;
            run->extension = extension;
            run->refusal = refusals.value(f);
            runs.push_back(std::move(run));
        }
    }

    // The costly runs first (pictures of large files, VP9 and H.264 above
    // all), so that the many short ones fill the cores at the end instead of
    // one long run keeping the test waiting alone. Only the order changes.
    const auto cost = [](const Run &r) {
        const double weight = kSoundOnly.contains(r.extension)                                               ? 0.2
                              : r.extension == QLatin1String(".webm")                                        ? 4
                              : r.extension == QLatin1String(".mp4") || r.extension == QLatin1String(".mov") ? 2
                                                                                                             : 1;
        return weight * double(QFileInfo(r.file).size());
    };
    std::stable_sort(runs.begin(), runs.end(),
                     [&](const std::unique_ptr<Run> &a, const std::unique_ptr<Run> &b) { return cost(*a) > cost(*b); });

    const QString program = TestSupport::programFolder() + QStringLiteral("/reelwise");
    std::atomic<size_t> done = 0;
    QElapsedTimer clock;
    clock.start();
    for (const auto &run : runs) {
        Run *r = run.get();
        pool.start([&, r] {
            QElapsedTimer own;
            own.start();
            convert(*r, program);
            r->problem = judge(*r, inputs.value(r->file));
            // A line a run, so a long test shows where it is and what costs.
            qInfo().noquote() << QStringLiteral("%1/%2 %3 s (%4 s) | %5 | %6 | %7")
                                     .arg(++done)
                                     .arg(runs.size())
                                     .arg(clock.elapsed() / 1000)
                                     .arg(double(own.elapsed()) / 1000, 0, 'f', 2)
                                     .arg(r->profile, QFileInfo(r->file).fileName(),
                                          r->problem.isEmpty() ? QStringLiteral("ok") : r->problem);
        });
    }
    pool.waitForDone();

    QStringList table;
    for (const auto &r : runs)
        if (!r->problem.isEmpty())
            table << QStringLiteral("%1 | %2 | %3").arg(r->profile, QFileInfo(r->file).fileName(), r->problem);
    // Each sound profile's short files again, as one list.
    QMap<QString, std::vector<const Run *>> shortSound;
    for (const auto &r : runs)
        if (kSoundOnly.contains(r->extension) && inputs.value(r->file).sound.length() <= 12)
            shortSound[r->profile].push_back(r.get());
    QMutex tableLock;
    for (auto it = shortSound.cbegin(); it != shortSound.cend(); ++it)
        pool.start([&, it] {
            const QStringList rows = listDifferences(it.key(), it.value(), program);
            qInfo().noquote() << QStringLiteral("%1: %2 short files as a list, %3 differ")
                                     .arg(it.key())
                                     .arg(it.value().size())
                                     .arg(rows.size());
            QMutexLocker locked(&tableLock);
            table << rows;
        });
    pool.waitForDone();
    const QString report = QStringLiteral("%1 runs in %2 s, %3 failed\nprofile | file | what was wrong\n%4\n")
                               .arg(runs.size())
                               .arg(clock.elapsed() / 1000)
                               .arg(table.size())
                               .arg(table.join(u'\n'));
    QFile out(qEnvironmentVariable("REELWISE_CORPUS_REPORT", QStringLiteral(REELWISE_CORPUS_REPORT)));
    if (out.open(QIODevice::WriteOnly))
        out.write(report.toUtf8());
    qInfo().noquote() << report;
    QVERIFY2(table.isEmpty(), "runs neither clean nor clearly refused: see the table above");
}

QTEST_GUILESS_MAIN(TestE2ECorpus)
#include "tst_e2e_corpus.moc"
