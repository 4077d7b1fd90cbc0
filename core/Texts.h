#pragma once

// The product's texts that both the window and the command line show (the command line
// does not link the window code). The window's own texts are in gui/support/Texts.h.

// More than one file dropped on the window, or more than one picture given to a command
// of the command line.
inline constexpr char kOneFileMessage[] = "ファイルは１つだけドロップしてください";

// The release the about box names; --version gives it with the version.
inline constexpr char kReleaseName[] = "ver.20100501";
