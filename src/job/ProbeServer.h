// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <memory>
#include <sys/types.h>

// A probe server for a list of files (see src/formats/ForkRequest.h): the
// probe loads FFmpeg's libraries once and forks the check of each file, where
// each file would otherwise pay the loading again. Shared by the list's jobs;
// the last holder ends it. A job without one starts the probe itself.
class ProbeServer
{
public:
    // Nothing when the probe or its client is missing or will not start.
    static std::shared_ptr<ProbeServer> start(const QString &helperFolder);
    // Takes no more requests, lets the checks under way end (a job that lets
    // go of its server has stopped its own), and reaps the server.
    ~ProbeServer();
    ProbeServer(const ProbeServer &) = delete;
    ProbeServer &operator=(const ProbeServer &) = delete;

    // Stops the server and the checks it forked (its process group) where
    // they are, and lets them go on. A paused server is continued before it goes.
    void pause();
    void resume();

    // The socket a client is handed, and the client to start with it.
    int socket() const { return socket_; }
    const QString &clientProgram() const { return client_; }

private:
    ProbeServer(pid_t pid, int socket, QString client) : pid_(pid), socket_(socket), client_(std::move(client)) {}

    pid_t pid_;
    int socket_;
    QString client_;
    bool paused_ = false;
};
