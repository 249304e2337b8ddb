#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace TestSupport {

QString programFolder()
{
    return QStringLiteral(REELWISE_PROGRAM_DIR);
}

void copyProbe(const QString &folder)
{
    QFile::copy(programFolder() + QStringLiteral("/reelwise-probe"), folder + QStringLiteral("/reelwise-probe"));
}

void installFakeProbe(const QString &folder)
{
    const QString probe = folder + QStringLiteral("/reelwise-probe");
    QFile::remove(probe);
    QFile::copy(QStringLiteral(REELWISE_FAKE_PROBE), probe);
    QFile::setPermissions(probe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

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
    p.setStandardInputFile(QProcess::nullDevice());
    if (!extraEnvironment.isEmpty())
        p.setEnvironment(QProcess::systemEnvironment() + extraEnvironment);
    p.start(program, args);
    if (!p.waitForFinished(120000))
        return -1;
    if (output)
        *output = p.readAll();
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
    args << outputOptions << (QStringLiteral("file:") + path);
    return runProgram(QStringLiteral("ffmpeg"), args) == 0;
}

} // namespace TestSupport
