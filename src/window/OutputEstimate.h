// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "job/JobSettings.h"
#include "profiles/CustomSettings.h"

#include <QObject>
#include <QStringList>

class LengthQueue;

// What the outputs of the window's files will weigh with the chosen profile,
// or with the size they are made to fit, from each input's length. The
// lengths are read in the background, each file once, from the first time
// one is asked for: the window shows a figure as soon as there is one.
class OutputEstimate : public QObject
{
    Q_OBJECT
public:
    OutputEstimate(QString helperFolder, QObject *parent = nullptr);
    ~OutputEstimate() override;

    struct Plan {
        QString profileName;
        CustomSettings custom; // read only for "Custom Format"
        qint64 sizeLimit = 0;  // the size each output is made to fit; 0: none
    };
    void setPlan(const Plan &plan);
    // The files to estimate; those not read yet are queued.
    void setFiles(const QStringList &files);
    // No reads while a run goes.
    void setPaused(bool paused);

    // The file's expected output bytes; 0 while its length is not known or
    // when the profile gives no honest figure (a fixed quality).
    qint64 bytes(const QString &file) const;
    struct Total {
        qint64 bytes = 0;
        int counted = 0; // the files with a figure
        int files = 0;
    };
    Total total() const;
    // "about 48 MB"; "about 1.2 GB for 12 files"; "at most 25 MB" for a size
    // to fit; the files not counted yet are said. Empty with no figure.
    QString text() const;

    LengthQueue &lengths() const { return *lengths_; }

signals:
    void changed();

private:
    LengthQueue *lengths_;
    Plan plan_;
    JobSettings settings_;
    QString extension_; // empty for a profile that is not offered
    QStringList files_;
};
