#include "kwlib/KWSettingsPlace.h"

#include "KWInstallPrefix.h"
#include "kwlib/KWIniFile.h"
#include "kwlib/KWUtility.h"

#include "fileio/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string ToBytes(const QString& Path)
{
    const QByteArray Bytes = QFile::encodeName(Path);
    return std::string(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
}

std::string FolderOf(const std::string& Path)
{
    const std::size_t Slash = Path.rfind('/');
    if (Slash == std::string::npos)
        return ".";
    return Slash == 0 ? "/" : Path.substr(0, Slash);
}

// True when Path lies in Prefix or a folder below it; "/usr/local2" is not below "/usr/local".
bool IsBelow(const std::string& Path, std::string Prefix)
{
    while (!Prefix.empty() && Prefix.back() == '/')
        Prefix.pop_back();
    if (Prefix.empty())
        return false; // "/" would make every program count as installed
    return Path.size() > Prefix.size() && Path.compare(0, Prefix.size(), Prefix) == 0 &&
           Path[Prefix.size()] == '/';
}

bool IsAbsolute(const char* Path)
{
    return Path != nullptr && Path[0] == '/';
}

// The home folder of the user in the password database, empty when it has none.
std::string PasswordHome()
{
    const long Suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> Buffer(Suggested > 0 ? static_cast<std::size_t>(Suggested) : 16384);
    for (;;) {
        passwd Entry{};
        passwd* Found = nullptr;
        const int Error = ::getpwuid_r(::geteuid(), &Entry, Buffer.data(), Buffer.size(), &Found);
        if (Error == ERANGE && Buffer.size() < (std::size_t(1) << 20)) {
            Buffer.resize(Buffer.size() * 2);
            continue;
        }
        return Error == 0 && Found != nullptr && IsAbsolute(Found->pw_dir) ? Found->pw_dir
                                                                           : std::string();
    }
}

// Makes Folder and those above it; 0, or the errno of the step that failed.
int MakeFolders(const std::string& Folder)
{
    for (std::size_t Slash = 1;; ++Slash) {
        Slash = Folder.find('/', Slash);
        const std::string Part = Folder.substr(0, Slash);
        if (::mkdir(Part.c_str(), 0777) != 0) {
            const int Error = errno;
            struct stat Info {};
            if (Error != EEXIST)
                return Error;
            if (::stat(Part.c_str(), &Info) != 0 || !S_ISDIR(Info.st_mode))
                return ENOTDIR;
        }
        if (Slash == std::string::npos)
            return 0;
    }
}

} // namespace

std::string ConfigHome()
{
    const char* Xdg = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(Xdg))
        return Xdg;
    const char* Env = std::getenv("HOME");
    std::string Home = IsAbsolute(Env) ? std::string(Env) : PasswordHome();
    if (Home.empty())
        return {};
    while (Home.size() > 1 && Home.back() == '/')
        Home.pop_back();
    return Home + (Home == "/" ? "" : "/") + ".config";
}

std::string SettingsFileNameFor(const TSettingsPlace& Place)
{
    const std::string Beside = IniFileNameFor(Place.ExecutablePath);
    if ((Place.FolderWritable && !IsBelow(Place.ExecutablePath, Place.InstallPrefix)) ||
        Place.ConfigHome.empty())
        return Beside;
    std::string Name = Beside.substr(Beside.rfind('/') + 1);
    Name.resize(Name.size() - 4); // without ".ini"
    std::string Home = Place.ConfigHome;
    while (Home.size() > 1 && Home.back() == '/')
        Home.pop_back();
    return Home + (Home == "/" ? "" : "/") + Name + "/" + Name + ".ini";
}

bool FolderWritable(const std::string& Folder)
{
    return ::access(Folder.c_str(), W_OK | X_OK) == 0;
}

TSettingsPlace RunningProgramPlace()
{
    TSettingsPlace Place;
    Place.ExecutablePath = ToBytes(ExecutablePath());
    Place.InstallPrefix = KW_INSTALL_PREFIX;
    Place.FolderWritable = FolderWritable(FolderOf(Place.ExecutablePath));
    Place.ConfigHome = ConfigHome();
    return Place;
}

std::string PrepareSettingsFileName(const TSettingsPlace& Place, TSettingsProblem* Problem)
{
    const std::string FileName = SettingsFileNameFor(Place);
    if (FileName != IniFileNameFor(Place.ExecutablePath)) {
        const std::string Folder = FolderOf(FileName);
        const int Error = MakeFolders(Folder);
        if (Error != 0 && Problem != nullptr)
            *Problem = {Folder, SystemErrorText(Error)};
    }
    return FileName;
}

std::string DefaultSettingsFileName(TSettingsProblem* Problem)
{
    return PrepareSettingsFileName(RunningProgramPlace(), Problem);
}
