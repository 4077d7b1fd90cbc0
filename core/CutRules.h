#pragma once
// The limits of a cut that every front end takes from here: the window's grid boxes, the
// program's command line and the launcher's quick cut. Plain constants, no Qt, so that
// the launcher can read them before any library of the program is loaded.

// A grid has 1 to 999 columns and 1 to 999 rows: two or more are spread over the
// picture, a single one lies where it is put.
constexpr int kMinGridCount = 1;
constexpr int kMaxGridCount = 999;

// The longest side of a banner the command line cuts: libjpeg's largest side, which
// the other formats share.
constexpr int kMaxBannerSide = 65500;
