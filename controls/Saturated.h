#pragma once

#include <algorithm>
#include <climits>

// Integer arithmetic that stops at the int range instead of overflowing: typed text
// and dragged pointers may hold any int.
inline int SaturatedInt(long long value)
{
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

inline int SaturatedAdd(int value, long long step)
{
    return SaturatedInt(static_cast<long long>(value) + step);
}
