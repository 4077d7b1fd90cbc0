// Where the settings file lives: beside a program run from a folder the user can
// write, in the user's config folder for an installed one.

#include "fileio/SafeFile.h"
#include "kwlib/KWIniFile.h"
#include "kwlib/KWSettingsPlace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct PlaceCase {
    const char* Name;
    const char* ExecutablePath;
    const char* InstallPrefix;
    bool FolderWritable;
    const char* Expected;
};

const PlaceCase kPlaceCases[] = {
    {"build folder", "/work/bc/build/app/bannercut", "/usr/local", true,
     "/work/bc/build/app/bannercut.ini"},
    {"installed, writable by root", "/usr/local/bin/bannercut", "/usr/local", true,
     "/home/u/.config/bannercut/bannercut.ini"},
    {"prefix with a trailing slash", "/usr/bin/bannercut", "/usr/", true,
     "/home/u/.config/bannercut/bannercut.ini"},
    {"a sibling folder is not below the prefix", "/usr/local2/bin/bannercut", "/usr/local", true,
     "/usr/local2/bin/bannercut.ini"},
    {"folder not writable", "/opt/bc/bannercut", "/usr/local", false,
     "/home/u/.config/bannercut/bannercut.ini"},
    {"no prefix to compare with", "/usr/bin/bannercut", "", true, "/usr/bin/bannercut.ini"},
    {"root prefix counts for nothing", "/usr/bin/bannercut", "/", true, "/usr/bin/bannercut.ini"},
    {"the extension goes", "/opt/bc/cutter.bin", "/usr", false,
     "/home/u/.config/cutter/cutter.ini"},
};

TEST(SettingsPlace, BesideOrInConfigHome)
{
    for (const PlaceCase& Case : kPlaceCases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(SettingsFileNameFor({Case.ExecutablePath, Case.InstallPrefix, Case.FolderWritable,
                                       "/home/u/.config/"}),
                  Case.Expected);
    }
}

// Runs the check as user nobody: root may write anywhere, so a locked folder only
// shows as locked to an ordinary user.
bool WritableForNobody(const std::string& Folder)
{
    if (::geteuid() != 0)
        return FolderWritable(Folder);
    const pid_t Child = ::fork();
    if (Child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(FolderWritable(Folder) ? 1 : 0);
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) < 2) << "could not become nobody";
    return WIFEXITED(Status) && WEXITSTATUS(Status) == 1;
}

TEST(SettingsPlace, FolderWritableFollowsPermissions)
{
    QTemporaryDir Temp;
    ASSERT_TRUE(Temp.isValid());
    ::chmod(QFile::encodeName(Temp.path()).constData(), 0755);
    const std::string Open = QFile::encodeName(Temp.filePath("open")).toStdString();
    const std::string Locked = QFile::encodeName(Temp.filePath("locked")).toStdString();
    ASSERT_EQ(::mkdir(Open.c_str(), 0777), 0);
    ::chmod(Open.c_str(), 0777);
    ASSERT_EQ(::mkdir(Locked.c_str(), 0555), 0);
    EXPECT_TRUE(WritableForNobody(Open));
    EXPECT_FALSE(WritableForNobody(Locked));
    EXPECT_FALSE(WritableForNobody(Open + "/missing"));
}

TEST(SettingsPlace, ConfigFolderIsMadeOnlyWhenUsed)
{
    QTemporaryDir Temp;
    ASSERT_TRUE(Temp.isValid());
    const std::string Home = QFile::encodeName(Temp.filePath("config")).toStdString();
    const std::string Program = QFile::encodeName(Temp.filePath("bin/bannercut")).toStdString();

    EXPECT_EQ(PrepareSettingsFileName({Program, "", true, Home}), Program + ".ini");
    EXPECT_FALSE(QFileInfo::exists(Temp.filePath("config")));

    EXPECT_EQ(PrepareSettingsFileName({Program, "", false, Home}),
              Home + "/bannercut/bannercut.ini");
    EXPECT_TRUE(QFileInfo(Temp.filePath("config/bannercut")).isDir());
}

TEST(SettingsPlace, RunningProgramFromBuildFolderKeepsFileBeside)
{
    QTemporaryDir Temp;
    ASSERT_TRUE(Temp.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Temp.path()));
    const TSettingsPlace Place = RunningProgramPlace();
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(Place.ExecutablePath,
              QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString());
    EXPECT_TRUE(Place.FolderWritable);
    EXPECT_EQ(Place.ConfigHome, QFile::encodeName(Temp.path()).toStdString());
    EXPECT_EQ(TKWIniFile().FileName(), Place.ExecutablePath + ".ini");
}

// Sets or unsets environment variables for the test's time.
class TEnvironment {
public:
    ~TEnvironment()
    {
        for (const auto& [Name, Value] : FSaved)
            Value ? ::setenv(Name.c_str(), Value->c_str(), 1) : ::unsetenv(Name.c_str());
    }
    void Set(const char* Name, const char* Value)
    {
        if (FSaved.count(Name) == 0) {
            const char* Old = std::getenv(Name);
            FSaved[Name] = Old ? std::optional<std::string>(Old) : std::nullopt;
        }
        Value ? ::setenv(Name, Value, 1) : ::unsetenv(Name);
    }

private:
    std::map<std::string, std::optional<std::string>> FSaved;
};

TEST(SettingsPlace, ConfigHomeFollowsTheRulesForItsVariables)
{
    const passwd* Entry = ::getpwuid(::geteuid());
    ASSERT_NE(Entry, nullptr);
    const std::string PasswordConfig = std::string(Entry->pw_dir) + "/.config";
    struct TCase {
        const char* Xdg;  // nullptr: unset
        const char* Home; // nullptr: unset
        std::string Expected;
    };
    const TCase Cases[] = {
        {"/x/conf", "/h", "/x/conf"},
        {"rel/conf", "/h", "/h/.config"}, // a relative one is ignored
        {"", "/h/", "/h/.config"},
        {nullptr, "/", "/.config"},
        {nullptr, nullptr, PasswordConfig},
        {nullptr, "", PasswordConfig},
        {"rel", "relative/home", PasswordConfig},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(std::string(Case.Xdg ? Case.Xdg : "(unset)") + " " +
                     (Case.Home ? Case.Home : "(unset)"));
        TEnvironment Environment;
        Environment.Set("XDG_CONFIG_HOME", Case.Xdg);
        Environment.Set("HOME", Case.Home);
        EXPECT_EQ(RunningProgramPlace().ConfigHome, Case.Expected);
    }
}

// The settings folder cannot be made: the folder and the reason are told, and the
// settings file's save fails with the same. The permission case runs as user nobody.
TEST(SettingsPlace, FolderThatCannotBeMadeIsNamedWithItsReason)
{
    QTemporaryDir Temp;
    ASSERT_TRUE(Temp.isValid());
    const std::string Root = QFile::encodeName(Temp.path()).toStdString();
    ::chmod(Root.c_str(), 0755);
    const std::string Program = Root + "/bin/bannercut";
    {
        const std::string File = Root + "/plain";
        std::ofstream(File) << "user's";
        TSettingsProblem Problem;
        const std::string Name = PrepareSettingsFileName({Program, "", false, File}, &Problem);
        EXPECT_EQ(Name, File + "/bannercut/bannercut.ini");
        EXPECT_EQ(Problem.Name, File + "/bannercut");
        EXPECT_EQ(Problem.Reason, SystemErrorText(ENOTDIR));
        TKWIniFile Ini(Name);
        EXPECT_FALSE(Ini.SaveToFile());
        EXPECT_EQ(Ini.SaveProblem().Name, Name);
        EXPECT_EQ(Ini.SaveProblem().Reason, SystemErrorText(ENOTDIR));
    }
    const std::string Locked = Root + "/locked";
    ASSERT_EQ(::mkdir(Locked.c_str(), 0555), 0);
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming user nobody needs root";
    const pid_t Child = ::fork();
    if (Child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        TSettingsProblem Problem;
        PrepareSettingsFileName({Program, "", false, Locked + "/config"}, &Problem);
        ::_exit(Problem.Name == Locked + "/config/bannercut" &&
                        Problem.Reason == SystemErrorText(EACCES)
                    ? 0
                    : 1);
    }
    int Status = 0;
    ::waitpid(Child, &Status, 0);
    EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << Status;
    EXPECT_FALSE(
        QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(Locked + "/config"))));
}

} // namespace
