#pragma once

// The product's texts that both the window and the command line show (the command line
// does not link the window code). The window's own texts are in gui/support/Texts.h.

#include "i18n/Language.h"

// More than one file dropped on the window, or more than one picture given to a command
// of the command line. Read without Qt too, so given in both languages here.
inline const char* OneFileMessage()
{
    return InLanguage("ファイルは１つだけドロップしてください", "Drop only one file, please.");
}

// The release the about box names; --version gives it with the version.
inline constexpr char kReleaseName[] = "ver.20100501";
