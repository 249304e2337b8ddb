// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The probe server's loop (see ForkRequest.h). Reads requests from `requests`
// and forks one child per request, which takes the client's files, folder,
// arguments and environment and ends with exit(entry(argc, argv)). Each
// child ends with the server, and as soon as its client has gone. When the
// last holder of the other end of `requests` closes it, the server takes no
// more requests, waits for the children it has, and returns 0.
int serveForks(int requests, int (*entry)(int argc, char **argv));
