#include "core/BannerError.h"

#include <QCoreApplication>
#include <QString>

EDivisionByZero::EDivisionByZero()
    : EBannerError(QCoreApplication::translate("BannerError", "ゼロによる除算").toStdString())
{
}

EListIndexError::EListIndexError(int index)
    : std::out_of_range(QCoreApplication::translate("BannerError",
                                                    "リストのインデックスが範囲を超えています (%1)")
                            .arg(index)
                            .toStdString()),
      FIndex(index)
{
}
