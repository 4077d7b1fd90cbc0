#pragma once
// TKWIniFile keeps settings between runs in one text file (code page 932,
// CR LF): named single-line values, named multi-line values as tag blocks,
// and the registered component properties, in three marked sections:
//
//   key=value lines  \t#_KWDivKeyValues_#\t  multi-line blocks
//   \t#_KWDivMultiLine_#\t  component blocks  \t#_KWDivComponent_#\t CR LF
//
// It also stores window bounds under "<objectName>.Pos" as four tab-separated
// integers: left, top, width and height of the window's normal geometry.

#include "kwlib/KWComponentStocker.h"
#include "kwlib/KWSettingsPlace.h"
#include "kwlib/LightStr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QWidget;

// The settings file beside an executable: the executable's path with its
// extension (the text from the last '.' after the last '/') replaced by
// ".ini", or ".ini" appended when it has none.
std::string IniFileNameFor(const std::string& ExecutablePath);

class TKWIniFile {
public:
    // The program's settings file (DefaultSettingsFileName): beside the executable, or
    // in the user's config folder when the program is installed.
    TKWIniFile();
    // Any file; the name is in the file system's bytes.
    explicit TKWIniFile(const std::string& FileName);
    TKWIniFile(const TKWIniFile&) = delete;
    TKWIniFile& operator=(const TKWIniFile&) = delete;
    ~TKWIniFile();

    // Registers the property with the stocker (no item name) and returns the entry's index.
    int AddComponent(QObject* Component, const std::string& PropName, TStockKind Kind = skPlain,
                     const std::string& StockName = {});

    // A settings file larger than this is not read: it counts as unreadable
    // and the next save replaces it with a fresh one (a real one holds well
    // under a kilobyte).
    static constexpr std::uintmax_t MaxFileSize = 4 * 1024 * 1024;

    // False when there is no file; then nothing changes. Otherwise replaces the
    // key list and the multi-line section and applies the component section;
    // an unreadable or oversized file reads as a text without sections.
    bool LoadFromFile();
    // Captures the components and replaces the file as a whole; false when it
    // cannot be written, and the old file then stays as it was.
    bool SaveToFile();
    // Why the last SaveToFile failed: the folder that could not be made for the
    // program's settings file (see the constructor without a name), or the file.
    const TSettingsProblem& SaveProblem() const { return FSaveProblem; }
    // Hands everything in front of the component marker of the last loaded text to the stocker.
    void ApplyComponents();

    // A value with CR LF inside goes to the multi-line section; any other to
    // the key list (at its end). Keys compare without regard to case.
    void WriteString(const std::string& Key, const std::string& Value);
    std::string ReadString(const std::string& Key) const;

    void StoreFormBounds(const QWidget* Form);
    // The steps at close: the bounds of each window, then SaveToFile. A step
    // that fails never stops the others; returns what SaveToFile gave.
    bool StoreAllAndSave(const std::vector<QWidget*>& Forms);
    // Each field that is missing or not an integer keeps the window's current
    // value; KeepSize keeps the current width and height in any case. Sizes are
    // clamped to 0..QWIDGETSIZE_MAX, positions to the same range either side of 0.
    void RestoreFormBounds(QWidget* Form, bool KeepSize);

    const std::string& FileName() const { return FFileName; }
    TKWComponentStocker& Stocker() { return *FStocker; }
    // The key that password entries registered from now on take (at least 16
    // bytes; a shorter one is refused with false).
    bool SetPasswordKey(const std::string& Key) { return FStocker->SetDefaultPasswordKey(Key); }

private:
    std::unique_ptr<TKWComponentStocker> FStocker;
    TLightStrings FKeyList{"="};
    std::string FMultiLine;
    std::string FFileName;
    TSettingsProblem FPlaceProblem; // the settings folder could not be made
    TSettingsProblem FSaveProblem;
    std::string FText;
};
