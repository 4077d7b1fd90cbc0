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
    std::string ConfigHome;     // $XDG_CONFIG_HOME, or ~/.config
};

std::string SettingsFileNameFor(const TSettingsPlace& Place);

// Whether the running user may create files in Folder.
bool FolderWritable(const std::string& Folder);

// The running program: its executable, the install prefix it was built for, whether
// its folder is writable and the config home ($XDG_CONFIG_HOME, else ~/.config).
TSettingsPlace RunningProgramPlace();

// SettingsFileNameFor(Place); a folder in the config home is made when missing.
std::string PrepareSettingsFileName(const TSettingsPlace& Place);

// The running program's settings file: PrepareSettingsFileName(RunningProgramPlace()).
std::string DefaultSettingsFileName();
