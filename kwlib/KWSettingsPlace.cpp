#include "kwlib/KWSettingsPlace.h"

#include "kwlib/KWIniFile.h"
#include "KWInstallPrefix.h"
#include "kwlib/KWUtility.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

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

} // namespace

std::string SettingsFileNameFor(const TSettingsPlace& Place)
{
    const std::string Beside = IniFileNameFor(Place.ExecutablePath);
    if (Place.FolderWritable && !IsBelow(Place.ExecutablePath, Place.InstallPrefix))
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
    Place.ConfigHome =
        ToBytes(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    return Place;
}

std::string PrepareSettingsFileName(const TSettingsPlace& Place)
{
    const std::string FileName = SettingsFileNameFor(Place);
    if (FileName != IniFileNameFor(Place.ExecutablePath))
        QDir().mkpath(QFile::decodeName(QByteArray::fromStdString(FolderOf(FileName))));
    return FileName;
}

std::string DefaultSettingsFileName()
{
    return PrepareSettingsFileName(RunningProgramPlace());
}
