// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace TestSupport {

QString programFolder()
{
    return QStringLiteral(REELWISE_PROGRAM_DIR);
}

void copyProbe(const QString &folder)
{
    // QFile::copy does not overwrite, so a probe already in the folder stays; the installers below
    // therefore remove the old file first.
    QFile::copy(programFolder() + QStringLiteral("/reelwise-probe"), folder + QStringLiteral("/reelwise-probe"));
}

void installFakeProbe(const QString &folder)
{
    const QString probe = folder + QStringLiteral("/reelwise-probe");
    QFile::remove(probe);
    QFile::copy(QStringLiteral(REELWISE_FAKE_PROBE), probe);
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool installLengthProbe(const QString &folder)
{
    const QString real = folder + QStringLiteral("/real-probe");
    QFile::remove(real);
    QFile::remove(folder + QStringLiteral("/reelwise-probe"));
    if (!QFile::copy(programFolder() + QStringLiteral("/reelwise-probe"), real))
        return false;
    QFile script(folder + QStringLiteral("/reelwise-probe"));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    // After the shift, $# counts the files. With several, each gets a probe of its own and a
    // failed one prints "none", so the rest are still read; with one file, exec makes the probe's
    // exit status the script's own. For "--length a b", runs gains the line "a b", then a and b
    // are probed in turn. The exec before sleep keeps the pid just written to stuck.pid valid.
    script.write(QStringLiteral("#!/bin/sh\n"
                                "dir=$(dirname \"$0\")\n"
                                "[ \"$1\" = --length ] || exec '%1' \"$@\"\n"
                                "shift\n"
                                "echo \"$*\" >> \"$dir/runs\"\n"
                                "for url; do\n"
                                "  case \"$url\" in\n"
                                "  *stuck*) echo $$ > \"$dir/stuck.pid\"; exec sleep 600 ;;\n"
                                "  *crash*) kill -KILL $$ ;;\n"
                                "  esac\n"
                                "  if [ $# -gt 1 ]; then '%1' --length \"$url\" || echo none\n"
                                "  else exec '%1' --length \"$url\"; fi\n"
                                "done\n")
                     .arg(real)
                     .toUtf8());
    // Closed before anyone runs it: Linux refuses to execute a file that is still open for
    // writing.
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The returned path is good only while dir lives, since QTemporaryDir removes its folder when
// destroyed.
QString makeFakeProgramFolder(const QTemporaryDir &dir)
{
    const QString encoder = dir.filePath(QStringLiteral("avformat.dll"));
    QFile::remove(encoder);
    QFile::copy(QStringLiteral(REELWISE_FAKE_ENCODER), encoder);
    QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    copyProbe(dir.path());
    return dir.path();
}

int runProgram(const QString &program, const QStringList &args, QByteArray *output, const QStringList &extraEnvironment)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // A program that asks a question reads end of file here instead of waiting for an answer.
    p.setStandardInputFile(QProcess::nullDevice());
    if (!extraEnvironment.isEmpty())
        p.setEnvironment(QProcess::systemEnvironment() + extraEnvironment);
    p.start(program, args);
    // False after 120 seconds and also when the program could not start; output is then left
    // untouched, and a program still running is killed as p goes out of scope.
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAll();
    // A program ended by a signal gives -1 too, so callers cannot tell it from a timeout or a
    // failed start.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

bool makeClip(const QString &path, const QStringList &outputOptions, double seconds, bool withVideo, bool withAudio)
{
    const QString d = QString::number(seconds);
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y")};
    if (withVideo)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("testsrc=size=320x240:rate=25:d=") + d;
    if (withAudio)
        args << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
             << QStringLiteral("sine=frequency=440:sample_rate=44100:d=") + d;
    // Inputs are numbered in the order added: sound is input 1 after a picture but input 0 alone,
    // which matters to any -map among the options. The "file:" prefix keeps a colon in the path
    // from being taken for a protocol.
    args << outputOptions << (QStringLiteral("file:") + path);
    return runProgram(QStringLiteral("ffmpeg"), args) == 0;
}

int reelwise(const QStringList &args, QByteArray *output, const QStringList &extraEnvironment)
{
    return runProgram(programFolder() + QStringLiteral("/reelwise"), args, output, extraEnvironment);
}

QByteArray withoutOggSerials(QByteArray bytes)
{
    // Byte offsets within an Ogg page header, whose 27 fixed bytes are followed by one length byte
    // per segment.
    constexpr int kHeader = 27, kSerial = 14, kChecksum = 22, kSegments = 26;
    for (qsizetype page = 0; page + kHeader <= bytes.size() && bytes.mid(page, 4) == "OggS";) {
        const int segments = quint8(bytes[page + kSegments]);
        if (page + kHeader + segments > bytes.size())
            break;
        // The segment lengths add up to the page's body. Two segments of 255 and 10 bytes give
        // 265, so the next page starts 27 + 2 + 265 = 294 bytes on.
        qsizetype body = 0;
        for (int i = 0; i < segments; ++i)
            body += quint8(bytes[page + kHeader + i]);
        // The checksum covers the serial, so it differs between runs as well and has to go with
        // it.
        for (int i = 0; i < 4; ++i)
            bytes[page + kSerial + i] = bytes[page + kChecksum + i] = 0;
        page += kHeader + segments + body;
    }
    return bytes;
}

QJsonObject probeJson(const QString &path)
{
    QByteArray out;
    runProgram(QStringLiteral("ffprobe"),
               {"-v", "error", "-show_format", "-show_streams", "-of", "json", QStringLiteral("file:") + path}, &out);
    return QJsonDocument::fromJson(out).object();
}

QStringList ffmpegEncoders()
{
    QByteArray out;
    runProgram(QStringLiteral("ffmpeg"), {"-hide_banner", "-encoders"}, &out);
    QStringList names;
    bool table = false;
    for (const QByteArray &line : out.split('\n')) {
        // A legend comes before the dashed line and would otherwise be read as encoders. In the
        // table the flags are the first word and the name the second.
        if (line.trimmed().startsWith("------")) {
            table = true;
            continue;
        }
        const QList<QByteArray> words = line.simplified().split(' ');
        if (table && words.size() > 1)
            names << QString::fromLatin1(words[1]);
    }
    return names;
}

double probeDuration(const QString &path)
{
    QByteArray out;
    if (runProgram(
            QStringLiteral("ffprobe"),
            {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", QStringLiteral("file:") + path},
            &out) != 0)
        return -1;
    bool ok = false;
    // A container without a known length makes ffprobe print "N/A", which fails to parse and ends
    // as -1.
    const double d = out.trimmed().toDouble(&ok);
    return ok ? d : -1;
}

QList<qint64> childProcesses(qint64 parent, Zombies zombies)
{
    QList<qint64> pids;
    const QByteArray wanted = QByteArray::number(parent ? parent : QCoreApplication::applicationPid());
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // The fields after the command's closing parenthesis: state, parent, ...
        const QByteArray text = stat.readAll();
        // Searching for the last parenthesis copes with a command that contains one: "12 (a) b) S
        // 7" still gives S as state and 7 as parent.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[1] == wanted && (zombies == Zombies::Counted || fields[0] != "Z"))
            pids << entry.toLongLong();
    }
    return pids;
}

QList<QByteArray> statFields(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = f.readAll();
    // Index 0 is the state, which proc counts as field 3, so field n is found at n - 3.
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}

QString commandOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    // Linux keeps only 15 characters of the name: "reelwise-probe-client" reads as
    // "reelwise-probe-".
    return comm.open(QIODevice::ReadOnly) ? QString::fromUtf8(comm.readAll()).trimmed() : QString();
}

QStringList processesUsing(const QString &folder)
{
    QStringList found;
    const QByteArray needle = folder.toLocal8Bit();
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // Entries that are not numbers, such as "self", convert to 0 and are skipped.
        if (pid.toLongLong() <= 0 || pid.toLongLong() == self || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray cmd = f.readAll();
        // A plain substring match: "/tmp/a" also finds a process using "/tmp/ab".
        if (cmd.contains(needle))
            found << pid + QStringLiteral(": ") + QString::fromLocal8Bit(cmd).replace(QChar(0), u' ');
    }
    return found;
}

} // namespace TestSupport
