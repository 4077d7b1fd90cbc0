#include "BannerError.h"

#include <QString>

TDivisionByZero::TDivisionByZero() : TBannerError("ゼロによる除算") {}

TListIndexError::TListIndexError(int index)
    : std::out_of_range(
          QString::asprintf("リストのインデックスが範囲を超えています (%d)", index).toStdString()),
      FIndex(index)
{
}
