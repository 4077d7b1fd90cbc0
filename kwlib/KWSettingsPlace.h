#pragma once
// Where a program keeps its settings file. A program run from its build folder or
// from any folder the user can write keeps the file beside its executable, so a
// copied folder carries its settings along. An installed program (its executable
// below the install prefix it was built for, or in a folder the user cannot write)
// keeps <config home>/<name>/<name>.ini, <name> being the executable's file name
// without its extension; the file's format is the same.

#include <string>

struct TSettingsPlace {
    std::string ExecutablePath; // full path, in the file system's bytes
    std::string InstallPrefix;  // empty or "/" when there is none to compare with
    bool FolderWritable = true; // the user may write the executable's folder
    std::string ConfigHome;     // see ConfigHome(); empty when there is none
};

// Why the settings cannot be kept: the folder or file, and the system's reason.
struct TSettingsProblem {
    std::string Name;
    std::string Reason;
};

// The file in the config home, or beside the executable when there is no config home.
std::string SettingsFileNameFor(const TSettingsPlace& Place);

// The user's config home: $XDG_CONFIG_HOME when it is an absolute path (a relative
// one is ignored), else <home>/.config. The home is $HOME when it is an absolute
// path, else the password database's entry of the user; empty when neither has one.
std::string ConfigHome();

// Whether the running user may create files in Folder.
bool FolderWritable(const std::string& Folder);

// The running program: its executable, the install prefix it was built for, whether
// its folder is writable and the config home (ConfigHome()).
TSettingsPlace RunningProgramPlace();

// SettingsFileNameFor(Place); a folder in the config home is made when missing.
// When it cannot be made, Problem (where given) names the folder and the reason.
std::string PrepareSettingsFileName(const TSettingsPlace& Place,
                                    TSettingsProblem* Problem = nullptr);

// The running program's settings file: PrepareSettingsFileName(RunningProgramPlace()).
std::string DefaultSettingsFileName(TSettingsProblem* Problem = nullptr);
