// SPDX-License-Identifier: GPL-3.0-or-later
// The probe server and its client: a request carries everything a probe
// would have had, the client ends as the forked run ended, and nothing
// outlives the one who wants the answer.

#include "TestSupport.h"
#include "ipc/ForkRequest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The folder is fixed by the build, so the tests start the client built with them and not one
// found through PATH.
QString clientProgram()
{
    return QStringLiteral(REELWISE_PROGRAM_DIR "/reelwise-probe-client");
}

// The forked runs of a server under way.
QStringList childrenOf(qint64 pid)
{
    // The kernel lists the children of one thread here. Naming the process number twice picks the
    // main thread, so a child forked by another thread of the server would not be in the list.
    QFile f(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
    // A process that is gone gives an empty list, the same as one without children. A test that
    // waits for emptiness therefore has to show in another way that the server still lives.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The kernel ends the list with a space; skipping empty parts keeps that from counting as one
    // more child.
    return QString::fromLatin1(f.readAll()).split(u' ', Qt::SkipEmptyParts);
}

// Polls until the condition holds or the time is up. The condition is tried before the clock is
// read, so one that already holds succeeds even with a limit of zero.
bool waitFor(const std::function<bool()> &condition, int ms = 3000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > ms)
            return false;
        // Waits by running the event loop rather than sleeping, so QProcess can go on handling its
        // children meanwhile.
        QTest::qWait(10);
    }
    return true;
}

// A server of the fixture's runs on one end of a socket pair; the test keeps
// the other, which every client it starts inherits.
struct Server {
    // A member, so it is destroyed after the body of ~Server has closed the socket and waited for
    // the process.
    QProcess process;
    // The test's end of the pair, or -1 when there is none: before the pair is made, when making
    // it failed, and after closeSocket.
    int socket = -1;

    Server()
    {
        int ends[2];
        // SOCK_SEQPACKET keeps each request a message of its own, so the reader need not find
        // where one ends. Both ends close at exec by default, which keeps them out of processes
        // that are not meant to have them.
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        // Runs in the child between fork and exec. Clearing the flag there lets the server keep
        // its end, while the test's own copy stays marked to close at exec.
        process.setChildProcessModifier([fd = ends[1]] { ::fcntl(fd, F_SETFD, 0); });
        process.start(QStringLiteral(REELWISE_FORK_FIXTURE), {QStringLiteral("--serve"), QString::number(ends[1])});
        // By now the server has its own copy of ends[1]. The test then closes its copy, so that if
        // the server dies the other end sees a closed socket rather than one the test still holds
        // open.
        process.waitForStarted();
        ::close(ends[1]);
        socket = ends[0];
    }
    // Closing the socket first tells the server that no more requests come, and it then has three
    // seconds to end by itself. Killing is the fallback; waiting before closing would use up that
    // time for nothing.
    ~Server()
    {
        closeSocket();
        if (!process.waitForFinished(3000))
            process.kill();
    }
    // Can be called again: the second call finds -1 and closes nothing. serverWindsUpWhenClosed
    // relies on this, as the destructor calls it once more; closing the old number twice could hit
    // a file opened since.
    void closeSocket()
    {
        if (socket >= 0)
            ::close(socket);
        socket = -1;
    }
    // A client run through this server, its files those of this test but
    // for `kept`, which it inherits as they are.
    // With `crowded`, the client also holds every number up to 48, so that
    // its files' numbers are certain to be ones the server's child holds too.
    void startClient(QProcess &client, const QStringList &args, const QString &folder = QDir::currentPath(),
                     int kept = -1, bool crowded = false)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The client learns the socket by its number. That number is right in the child as well,
        // because fork copies the descriptor table and nothing here moves the socket.
        environment.insert(QLatin1String(formats::kProbeServerFdVariable), QString::number(socket));
        // The fixture prints this back. The spaces and the second "=" would show an environment
        // split at the wrong place on its way through the server.
        environment.insert(QStringLiteral("FIXTURE_VALUE"), QStringLiteral("with spaces and = signs"));
        client.setProcessEnvironment(environment);
        client.setWorkingDirectory(folder);
        // Runs in the client's process after fork and before exec, so what it does to descriptors
        // leaves the test's own table alone. The values are captured by copy.
        client.setChildProcessModifier([fd = socket, kept, crowded] {
            ::fcntl(fd, F_SETFD, 0);
            // The default of -1 stands for no extra file. A kept one holds its number, so a test
            // can pass that number to the fixture as an argument.
            if (kept >= 0)
                ::fcntl(kept, F_SETFD, 0);
            // Every number but the two it needs, this process's own included
            // (those close at exec and would leave the low numbers free).
            if (crowded) {
                // Opened without the close-at-exec flag, so its own number survives exec too. That
                // is why the loop can step over it and still leave it taken.
                const int null = ::open("/dev/null", O_RDONLY);
                for (int n = 3; n <= 48; ++n)
                    if (n != fd && n != kept && n != null)
                        ::dup2(null, n);
            }
        });
        // The modifier, folder and environment are read when the process starts, so they all have
        // to be set before this line.
        client.start(clientProgram(), args);
        // A failure here returns from startClient alone; Qt Test records it, but the calling test
        // goes on with its next statement.
        QVERIFY(client.waitForStarted());
    }
};

} // namespace

// Starts real clients against a real server, or against the test itself in the server's place, and
// watches exit codes, pipes and the server's children. The first two tests need no process: they
// write a request to bytes and read it back, whole or damaged. The others mostly make a Server,
// start one or more clients through it and wait with a time limit, so a hang shows as a failure.
// Each test makes its own Server, whose destructor ends the process, so nothing carries over
// between rows.
class tst_ForkServer : public QObject
{
    Q_OBJECT

private slots:
    void requestsRoundTrip()
    {
        formats::ForkRequest request;
        // A gap in the numbers on purpose: 9 must come back as 9, not as the fourth place in the
        // list.
        request.targets = {0, 1, 2, 9};
        // The empty last argument must survive. A format that dropped empty strings, or took one
        // for the end of the list, would give back two arguments.
        request.arguments = {"reelwise-probe", "/proc/self/fd/9", ""};
        request.environment = {"A=1", "EMPTY=", "SPACES=a b  c"};
        const std::string bytes = formats::writeForkRequest(request);
        const auto back = formats::readForkRequest(bytes.data(), bytes.size());
        // Checked before the result is used, since a refused request gives no value to look into.
        QVERIFY(back);
        QCOMPARE(back->targets, request.targets);
        QCOMPARE(back->arguments, request.arguments);
        QCOMPARE(back->environment, request.environment);
    }

    void damagedRequestsRefused_data()
    {
        QTest::addColumn<int>("damage");
        QTest::newRow("cut short by a byte") << 0;
        QTest::newRow("a byte too many") << 1;
        QTest::newRow("wrong magic") << 2;
        QTest::newRow("no arguments") << 3;
        QTest::newRow("a negative file number") << 4;
        QTest::newRow("more files than one packet carries") << 5;
        QTest::newRow("header only") << 6;
    }
    // Damage 3, 4 and 5 spoils the request before it is written, so the bytes are well formed but
    // say something not allowed. Damage 0, 1, 2 and 6 spoils the bytes afterwards. Both must end
    // in the same refusal.
    void damagedRequestsRefused()
    {
        QFETCH(int, damage);
        formats::ForkRequest request;
        request.targets = {0, 1};
        request.arguments = {"reelwise-probe", "x"};
        request.environment = {"A=1"};
        if (damage == 3)
            request.arguments.clear();
        if (damage == 4)
            request.targets[1] = -1;
        // One more than the limit, each entry a valid number by itself, so the count is the one
        // thing wrong.
        if (damage == 5)
            request.targets.assign(size_t(formats::kForkMostFiles + 1), 3);
        std::string bytes = formats::writeForkRequest(request);
        if (damage == 0)
            bytes.pop_back();
        if (damage == 1)
            bytes += 'x';
        // Flips the lowest bit of the first byte, which is enough to make the magic differ and
        // leaves the length as it was.
        if (damage == 2)
            bytes[0] ^= 1;
        if (damage == 6)
            bytes.resize(16);
        QVERIFY(!formats::readForkRequest(bytes.data(), bytes.size()));
    }

    void clientEndsAsTheForkedRunEnds_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("crashed");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("exit 0") << QStringList{"report", "0"} << false << 0;
        QTest::newRow("exit 7") << QStringList{"report", "7"} << false << 7;
        // 255 is the largest code a process can exit with; a code passed through a signed byte
        // would come out differently.
        QTest::newRow("exit 255") << QStringList{"report", "255"} << false << 255;
        // For the two signal rows the exit code is a filler, since the test returns before it
        // compares codes.
        QTest::newRow("SIGABRT") << QStringList{"signal", QString::number(SIGABRT)} << true << 0;
        QTest::newRow("SIGKILL") << QStringList{"signal", QString::number(SIGKILL)} << true << 0;
    }
    void clientEndsAsTheForkedRunEnds()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, crashed);
        QFETCH(int, exitCode);
        Server server;
        QTemporaryDir folder;
        QProcess client;
        // Runs the client in a folder other than the server's, so the folder printed by the forked
        // run must have come with the request.
        server.startClient(client, args, folder.path());
        QVERIFY(client.waitForFinished(5000));
        // The client has to die of a signal itself when the forked run did. QProcess reports that
        // as CrashExit, while an exit code that merely encodes the signal would count as a normal
        // end.
        QCOMPARE(client.exitStatus() == QProcess::CrashExit, crashed);
        if (crashed)
            return;
        QCOMPARE(client.exitCode(), exitCode);
        // Its folder and environment, as the client had them.
        QCOMPARE(QString::fromUtf8(client.readAllStandardOutput()),
                 QStringLiteral("folder=%1 value=with spaces and = signs\n").arg(QDir(folder.path()).canonicalPath()));
    }

    void filesKeepTheirNumbers()
    {
        Server server;
        int ends[2];
        // The pipe closes at exec by default. The write end is then moved to the first free number
        // from 40 up, and startClient lets that number through to the client.
        QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
        // A number of its own, above the usual few.
        const int writeEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 40);
        ::close(ends[1]);
        QProcess client;
        // The same number is given twice: as text for the fixture to write to, and as the file the
        // client inherits. The forked run must find the pipe under that very number.
        server.startClient(client, {"write", QString::number(writeEnd), "through the server"}, QDir::currentPath(),
                           writeEnd);
        ::close(writeEnd);
        // The end of the pipe comes as soon as the forked run closes it,
        // while the client still waits: the client keeps no copy of what it
        // handed on (the adapter waits so for the probe's report).
        QByteArray got;
        bool ended = false;
        pollfd p{ends[0], POLLIN, 0};
        // Each turn waits at most three seconds for data or for the end of the pipe. The loop
        // leaves with ended true when a read gives 0 or fails, and with ended false when the time
        // runs out.
        for (char buffer[64]; !ended && ::poll(&p, 1, 3000) == 1;) {
            const ssize_t n = ::read(ends[0], buffer, sizeof buffer);
            ended = n <= 0;
            // A failed read gives -1; the lower bound of 0 keeps that from being used as a length.
            got.append(buffer, std::max<ssize_t>(n, 0));
        }
        ::close(ends[0]);
        // The end is seen only when no process holds the write end any more. The test closed its
        // own copies above, so what remained was with the client and the forked run.
        QVERIFY(ended);
        QCOMPARE(got, QByteArray("through the server"));
        QCOMPARE(client.state(), QProcess::Running);
        // Closing its standard input lets the client finish; until then it stays alive, which is
        // what the check of its state depends on.
        client.closeWriteChannel();
        QVERIFY(client.waitForFinished(5000));
        QCOMPARE(client.exitCode(), 0);
    }

    void clientGoneEndsTheRun_data()
    {
        QTest::addColumn<bool>("crowded");
        QTest::newRow("a few files") << false;
        QTest::newRow("files at the numbers the server uses") << true;
    }
    void clientGoneEndsTheRun()
    {
        QFETCH(bool, crowded);
        Server server;
        QProcess client;
        // A run that would never end on its own.
        server.startClient(client, {"sleep"}, QDir::currentPath(), -1, crowded);
        // Waits until the run has been forked. Killing the client earlier could leave the list
        // empty from the start, and the later check for no children would then pass without having
        // tested anything.
        QVERIFY(waitFor([&] { return childrenOf(server.process.processId()).size() == 1; }));
        // QProcess sends SIGKILL, so the client cannot pass anything on before it goes. The server
        // has to notice by itself that nobody waits for the answer.
        client.kill();
        QVERIFY(client.waitForFinished(3000));
        QVERIFY(waitFor([&] { return childrenOf(server.process.processId()).isEmpty(); }));
        // And the server serves on.
        QProcess next;
        server.startClient(next, {"report", "3"});
        QVERIFY(next.waitForFinished(5000));
        // 3 rather than 0, because a QProcess that never ran also reports exit code 0.
        QCOMPARE(next.exitCode(), 3);
    }

    void serverWindsUpWhenClosed()
    {
        Server server;
        QProcess client;
        // This run lasts until its standard input ends, so the test decides when it is over.
        server.startClient(client, {"wait"});
        QVERIFY(waitFor([&] { return childrenOf(server.process.processId()).size() == 1; }));
        // No more requests: the run under way still ends as it should.
        server.closeSocket();
        // The server is expected to be still there after 300 ms, because its run is not done. A
        // passing test therefore always spends this time.
        QVERIFY(!server.process.waitForFinished(300));
        client.closeWriteChannel();
        QVERIFY(client.waitForFinished(5000));
        QCOMPARE(client.exitCode(), 0);
        // The fixture's output shows that the run reached its regular end after the socket was
        // closed and was not cut off.
        QCOMPARE(client.readAllStandardOutput(), QByteArray("eof\n"));
        QVERIFY(server.process.waitForFinished(3000));
        QCOMPARE(server.process.exitCode(), 0);
    }

    void garbageIsAnsweredAndServingGoesOn()
    {
        Server server;
        // A socket pair for the reply: one end travels to the server as a descriptor, the other
        // stays here to read the answer.
        int answer[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, answer) == 0);
        // The length sent includes the closing zero byte: 13 characters and the zero make 14
        // bytes.
        char junk[] = "not a request";
        // Aligned for cmsghdr because the buffer is read and written through that type. CMSG_SPACE
        // counts the header and the padding, not just the one int.
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
        iovec io{junk, sizeof junk};
        msghdr msg = {};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        cmsghdr *c = CMSG_FIRSTHDR(&msg);
        c->cmsg_level = SOL_SOCKET;
        c->cmsg_type = SCM_RIGHTS;
        c->cmsg_len = CMSG_LEN(sizeof(int));
        // Copied byte by byte, since CMSG_DATA does not promise an address aligned for an int.
        std::memcpy(CMSG_DATA(c), &answer[1], sizeof(int));
        // The kernel takes its own reference to the passed descriptor while sending, so the test
        // can close answer[1] right after and the server still has it.
        QVERIFY(::sendmsg(server.socket, &msg, 0) == ssize_t(sizeof junk));
        ::close(answer[1]);
        formats::ForkStatus status;
        pollfd p{answer[0], POLLIN, 0};
        // Waits with a limit, so that a server which stays silent fails the test here instead of
        // blocking it in recv.
        QCOMPARE(::poll(&p, 1, 3000), 1);
        // The size must be checked before the kind: a fresh ForkStatus already says NotStarted, so
        // an answer that never arrived would otherwise look like the right one.
        QCOMPARE(::recv(answer[0], &status, sizeof status, 0), ssize_t(sizeof status));
        QCOMPARE(status.kind, formats::ForkStatus::NotStarted);
        ::close(answer[0]);
        QProcess client;
        server.startClient(client, {"report", "0"});
        QVERIFY(client.waitForFinished(5000));
        QCOMPARE(client.exitCode(), 0);
    }

    void serverThatCannotStartTheProbe_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("exitCode");
        // The probe's own answer to being asked nothing: the client became it.
        QTest::newRow("answers not started") << true << 2;
        // The client gets no word at all here. Its exit code must differ from the 2 of the other
        // row, where it goes on to run as the probe.
        QTest::newRow("ends without an answer") << false << 70;
    }
    // A server (here the test) takes the request but cannot fork the probe.
    void serverThatCannotStartTheProbe()
    {
        QFETCH(bool, answered);
        QFETCH(int, exitCode);
        int ends[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) == 0);
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(formats::kProbeServerFdVariable), QString::number(ends[1]));
        client.setProcessEnvironment(environment);
        // Here the test keeps ends[0] and plays the server, while the client inherits ends[1] in
        // the way it would inherit a real server's socket.
        client.setChildProcessModifier([fd = ends[1]] { ::fcntl(fd, F_SETFD, 0); });
        client.start(clientProgram(), {});
        QVERIFY(client.waitForStarted());
        ::close(ends[1]);
        // As large as a request may be. A packet socket throws away what does not fit the buffer,
        // so a smaller one would lose the rest.
        std::vector<char> bytes(formats::kForkMostBytes);
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * 253)] = {};
        iovec io{bytes.data(), bytes.size()};
        msghdr msg = {};
        msg.msg_iov = &io;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        pollfd p{ends[0], POLLIN, 0};
        QCOMPARE(::poll(&p, 1, 5000), 1);
        // Received descriptors are marked to close at exec at once, so none of them reaches a
        // process the test starts later.
        QVERIFY(::recvmsg(ends[0], &msg, MSG_CMSG_CLOEXEC) > 0);
        const cmsghdr *c = CMSG_FIRSTHDR(&msg);
        QVERIFY(c && c->cmsg_type == SCM_RIGHTS);
        // Counts the descriptors from the length of the control message. With 4-byte ints and a
        // 16-byte header, a length of 32 gives (32 - 16) / 4 = 4.
        std::vector<int> fds((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
        std::memcpy(fds.data(), CMSG_DATA(c), fds.size() * sizeof(int));
        QVERIFY(!fds.empty());
        if (answered) {
            // The reply goes out on the first descriptor of the request. MSG_NOSIGNAL turns a
            // client that is already gone into a failed send instead of a SIGPIPE that would end
            // the test.
            const formats::ForkStatus status; // NotStarted
            QCOMPARE(::send(fds[0], &status, sizeof status, MSG_NOSIGNAL), ssize_t(sizeof status));
        }
        // In the row without an answer this is what the client notices: with the last copy of the
        // other end closed, it can stop waiting.
        for (const int fd : fds)
            ::close(fd);
        ::close(ends[0]);
        QVERIFY(client.waitForFinished(5000));
        QCOMPARE(client.exitCode(), exitCode);
    }

    void withoutServerTheClientIsTheProbe_data()
    {
        QTest::addColumn<QString>("variable");
        // A null string stands for leaving the variable out altogether, which is not the same as
        // setting it to an empty value.
        QTest::newRow("no server named") << QString();
        // Starts with a digit, so a reader that stops at the first bad character would take it for
        // descriptor 3.
        QTest::newRow("not a number") << QStringLiteral("3x");
        QTest::newRow("not a socket") << QStringLiteral("0");
        // A well-formed number that is expected not to be open in the client.
        QTest::newRow("not open") << QStringLiteral("999");
    }
    void withoutServerTheClientIsTheProbe()
    {
        QFETCH(QString, variable);
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Removed first, so that a server named in the environment of the test run itself cannot
        // slip into the row that wants none.
        environment.remove(QLatin1String(formats::kProbeServerFdVariable));
        if (!variable.isNull())
            environment.insert(QLatin1String(formats::kProbeServerFdVariable), variable);
        client.setProcessEnvironment(environment);
        client.start(clientProgram(), {});
        QVERIFY(client.waitForFinished(5000));
        // The probe's own answer to being asked nothing.
        QCOMPARE(client.exitCode(), 2);
        // The usage line comes from the probe, so together with exit code 2 it shows that the
        // client became it rather than ending with a code of its own.
        QVERIFY(client.readAllStandardError().startsWith("usage: reelwise-probe"));
    }
};

// A QCoreApplication is enough: QProcess and qWait need its event handling, but nothing here
// draws.
QTEST_GUILESS_MAIN(tst_ForkServer)
#include "tst_forkserver.moc"
