#pragma once
#include <stdexcept>
#include <string>

// Every failure of the imaging library is raised as this type. The message is
// UTF-8 text for the user's error box; messages about a file begin with its name.
class EImagingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of the error raised when a file cannot be opened: the file's full
// path and the system's reason, e.g.
//   ファイル "/home/u/a.jpg" を開けません。No such file or directory
std::string CannotOpenFileText(const std::string& fileName, const std::string& reason);
