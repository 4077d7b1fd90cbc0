#include "core/BannerError.h"

#include <QString>

EDivisionByZero::EDivisionByZero() : EBannerError("ゼロによる除算") {}

EListIndexError::EListIndexError(int index)
    : std::out_of_range(
          QString::asprintf("リストのインデックスが範囲を超えています (%d)", index).toStdString()),
      FIndex(index)
{
}
