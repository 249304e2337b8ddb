#pragma once

#include <QString>
#include <sys/types.h>

// The output of one run: the encoder writes a hidden temporary file beside
// the final name, and only a finished, checked file is renamed over it. A run
// that ends any other way leaves nothing behind, not even its reservation.
class AtomicOutput
{
public:
    AtomicOutput() = default;
    AtomicOutput(const AtomicOutput &) = delete;
    AtomicOutput &operator=(const AtomicOutput &) = delete;
    ~AtomicOutput() { discard(); }

    // Creates the temporary file exclusively. Returns an empty text, or why
    // it could not.
    QString begin(const QString &finalPath, bool overWrite);
    // Renames the temporary file over the final name. Returns an empty text,
    // or why it could not (the temporary file is then removed).
    QString commit();
    // Removes the temporary file, and the final name when it is still the
    // empty file that reserved it.
    void discard();

    const QString &temporaryPath() const { return temporary_; }
    bool isActive() const { return !temporary_.isEmpty(); }

    // "clip.avi" in "/out" gives "/out/.clip-XXXXXX.avi": hidden, and with
    // the real extension so the encoder writes the right format.
    static QString temporaryPattern(const QString &finalPath);

private:
    QString final_;
    QString temporary_;
    bool overWrite_ = true;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    // The empty file that reserved the final name, when there was one.
    bool reservation_ = false;
    ino_t reservationInode_ = 0;
};
