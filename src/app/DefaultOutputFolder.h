#pragma once

#include <QString>

// Where converted files go when nobody chose a folder. A program that runs
// from a folder of its own (a build, an unpacked copy) keeps "Media" beside
// itself; an installed one, or one whose folder the user cannot write to,
// uses the user's videos folder plus "Reelwise".
namespace DefaultOutputFolder {

// True when programFolder is a folder programs are installed into: a system
// one (/usr/bin, /usr/local/bin, ...), the user's ~/bin or ~/.local/bin, or
// any "bin" folder whose prefix holds this program's desktop entry.
bool isInstalledFolder(const QString &programFolder);

// The folder itself, without a trailing separator; not created.
QString forProgramFolder(const QString &programFolder);

// As forProgramFolder, and created when missing; the path is returned even
// when it could not be created (the conversion then says why).
QString ensure(const QString &programFolder);

} // namespace DefaultOutputFolder
