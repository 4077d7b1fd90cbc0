#pragma once

#include <stdexcept>

// Failures of the banner logic. The message (UTF-8) is meant for the user: the
// windows show what() as it is.
class EBannerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A grid count of 1 leaves the step's divisor at 0; the grid is refused before
// anything is cut.
class EDivisionByZero : public EBannerError {
public:
    EDivisionByZero();
};

// A position outside the banner store.
class EListIndexError : public std::out_of_range {
public:
    explicit EListIndexError(int index);
    int Index() const { return FIndex; }

private:
    int FIndex;
};
