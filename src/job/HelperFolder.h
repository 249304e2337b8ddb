#pragma once

#include <QString>

// Where the program's helpers (the encoder adapter and the output probe) lie.
// Installed, they live in the program's private folder, reached from the
// folder of `reelwise` by a relative path so that any prefix works; run from
// the build folder or a portable folder, they lie beside the program.
namespace HelperFolder {

// The private folder as seen from the program's folder ("../lib/reelwise").
QString relativeToProgramFolder();

// The folder that holds the helpers of a program in programFolder: the
// private folder when it holds the encoder, else programFolder itself.
QString forProgramFolder(const QString &programFolder);

// True when the helpers of a program in programFolder lie in its private
// folder, as they do once installed.
bool isInstalled(const QString &programFolder);

} // namespace HelperFolder
