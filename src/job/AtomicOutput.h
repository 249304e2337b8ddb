// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/Failure.h"
#include "job/LeftoverWatch.h"

#include <QString>

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

// The output of one run. The output folder is opened once, when the run
// begins (a folder that is a link is followed then), and every later step
// goes through that open folder, never through its path again. The encoder
// writes a temporary file with no name at all where the file system allows
// it (a hidden name beside the final one elsewhere); the encoder and the
// probe receive the open file, never a name. Only a finished, checked file
// is linked in at the end, over the reservation while that is still the
// empty file this run was given, or else under the next free name. A run
// that ends any other way leaves nothing behind, not even its reservation,
// and a SIGKILL neither (see LeftoverWatch).
class AtomicOutput
{
public:
    AtomicOutput() = default;
    AtomicOutput(const AtomicOutput &) = delete;
    AtomicOutput &operator=(const AtomicOutput &) = delete;
    ~AtomicOutput() { discard(); }

    // Opens the folder of finalPath and creates the temporary file in it.
    // An empty file at finalPath is taken as this run's reservation. Returns
    // no failure, or why it could not.
    Failure begin(const QString &finalPath, bool overWrite);
    // Gives the temporary file its name. Returns no failure, or why it
    // could not (everything is then removed).
    Failure commit();
    // Removes the temporary file, and the final name when it is still the
    // empty file that reserved it.
    void discard();

    // The open temporary file, to be inherited by the encoder and the probe;
    // -1 when no run is active.
    int fileDescriptor() const { return fd_; }
    // How this process and its children reach the temporary file: through
    // the open file, never by a name in the folder.
    QString temporaryPath() const;
    // The hidden name of the temporary file where the folder could not hold a
    // nameless one; empty otherwise.
    const QString &hiddenPath() const { return hidden_; }
    // Where commit() put the output (the reserved name or the next free one).
    const QString &savedPath() const { return saved_; }
    bool isActive() const { return fd_ >= 0; }

    // "clip.avi" in "/out" gives "/out/.clip-XXXXXX.avi": hidden, and with
    // the real extension.
    static QString temporaryPattern(const QString &finalPath);
    // Tests turn nameless temporary files off to reach the hidden-name path.
    static void setNamelessAllowed(bool allowed);
    // The moments of replacing a reservation, for tests that put a file at
    // the final name at each: the output has its hidden name; it and the
    // reservation have been swapped; what came out has been looked at.
    enum class CommitStep { Named, Exchanged, Checked };
    using CommitHook = std::function<void(CommitStep)>;
    static void setCommitHook(CommitHook hook);

private:
    Failure createHidden();
    bool takeReservation(struct stat &st);
    void closeReservation();
    bool isReservation(const QByteArray &name) const;
    bool reservationIsIntact() const;
    int linkUnderHiddenName(const struct stat &own);
    int placeUnderFreeName();
    int replaceReservation();
    static void step(CommitStep step);

    int folder_ = -1;
    int fd_ = -1;
    QString final_;
    QByteArray finalName_; // the final file name within the folder
    QString hidden_;
    QByteArray hiddenName_;
    QString saved_;
    bool overWrite_ = true;
    // The empty file that reserved the final name, held open, when there
    // was one; and whether it carried this process's owner mark.
    bool reservation_ = false;
    int reservationFd_ = -1;
    bool reservationMarked_ = false;
    // Removes what this run put in the folder should the program be killed.
    LeftoverWatch leftovers_;
};
