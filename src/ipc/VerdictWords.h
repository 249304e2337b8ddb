// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The words of the probe's verdict line, written by the probe and read by the
// job's output check: one spelling for both ends.
//   ok
//   damaged READABLE DECLARED        the input's header promises more than it holds
//   brokenoff READABLE               the input breaks off, no length declared
//   unreadable input|output MESSAGE  a file cannot be opened
//   nostream                         the output carries no picture and no sound
//   length picture|sound OUT IN      an output stream's length is not its source's
//   backwards picture|sound AT       an output stream's timestamps stop increasing
//   unmatched picture|sound          an output stream the input has no source for
//   hole picture|sound SECONDS AT    the input's stream lacks a stretch, which the output lacks too
//   undecodable picture|sound UNTIL  the input's stream does not decode until UNTIL
// Seconds are written with a point and three decimals.
namespace VerdictWords {

inline constexpr auto kOk = "ok";
inline constexpr auto kDamaged = "damaged";
inline constexpr auto kBrokenOff = "brokenoff";
inline constexpr auto kUnreadable = "unreadable";
inline constexpr auto kNoStream = "nostream";
inline constexpr auto kLength = "length";
inline constexpr auto kBackwards = "backwards";
inline constexpr auto kUnmatched = "unmatched";
inline constexpr auto kHole = "hole";
inline constexpr auto kUndecodable = "undecodable";

// Which stream a word is about, and which file is unreadable.
inline constexpr const char *kPicture = "picture", *kSound = "sound";
inline constexpr const char *kInput = "input", *kOutput = "output";

} // namespace VerdictWords
