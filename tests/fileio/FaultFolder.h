#pragma once
// A folder of the test's own under /tmp that every user may enter and write
// (the permission cases run a save as another user), with byte-exact file
// helpers and a way to run the save helper.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

// Compares file contents without printing them whole: sizes and the first
// differing offset.
inline ::testing::AssertionResult SameBytes(const std::string& Actual, const std::string& Wanted)
{
    if (Actual == Wanted)
        return ::testing::AssertionSuccess();
    std::size_t At = 0;
    while (At < Actual.size() && At < Wanted.size() && Actual[At] == Wanted[At])
        ++At;
    return ::testing::AssertionFailure() << Actual.size() << " bytes where " << Wanted.size()
                                         << " were wanted, first difference at " << At;
}

class FaultFolderTest {
protected:
    void MakeFolder(const std::string& Tag)
    {
        std::string Name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(Name.begin(), Name.end(), '/', '-');
        Dir = "/tmp/savefault-" + std::to_string(::getpid()) + "-" + Tag + "-" + Name;
        RemoveFolder();
        std::filesystem::create_directories(Dir);
        ::chmod(Dir.c_str(), 0777);
    }
    void RemoveFolder()
    {
        if (Mounted) {
            ::umount2(Mounted->c_str(), MNT_DETACH);
            Mounted.reset();
        }
        std::error_code Ec;
        if (std::filesystem::exists(Dir, Ec))
            for (const auto& Entry : std::filesystem::recursive_directory_iterator(Dir, Ec))
                if (Entry.is_directory(Ec) && !Entry.is_symlink(Ec))
                    ::chmod(Entry.path().c_str(), 0777);
        std::filesystem::remove_all(Dir, Ec);
    }

    // Mounts a tmpfs of Bytes at Folder; false when this process may not.
    bool MountSmallFileSystem(const std::string& Folder, int Bytes)
    {
        std::filesystem::create_directories(Folder);
        const std::string Options = "size=" + std::to_string(Bytes) + ",mode=0777";
        if (::mount("tmpfs", Folder.c_str(), "tmpfs", 0, Options.c_str()) != 0)
            return false;
        Mounted = Folder;
        return true;
    }

    std::string PathOf(const std::string& Name) const { return Dir + "/" + Name; }

    static void Write(const std::string& Path, const std::string& Bytes)
    {
        std::ofstream(Path, std::ios::binary) << Bytes;
    }
    static std::string Read(const std::string& Path)
    {
        std::ifstream In(Path, std::ios::binary);
        return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
    }
    // Names in a folder, sorted: shows that no temporary file is left behind.
    static std::vector<std::string> Entries(const std::string& Folder)
    {
        std::vector<std::string> Names;
        for (const auto& Entry : std::filesystem::directory_iterator(Folder))
            Names.push_back(Entry.path().filename().string());
        std::sort(Names.begin(), Names.end());
        return Names;
    }

    std::string Dir;
    std::optional<std::string> Mounted;
};
