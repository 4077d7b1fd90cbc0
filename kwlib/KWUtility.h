#pragma once
// Reading and writing one property of a component as text, the property-grid
// item routines, the executable's folder, window bounds and TKWUtility.
//
// Texts are code page 932 bytes, as everywhere in the settings library; the
// conversion to and from Qt's strings happens at the property.

#include "kwlib/KWGridItems.h"

#include <QString>

#include <cstdint>
#include <string>

class QObject;
class QWidget;

// Stands for the executable's folder inside stored path texts.
inline constexpr const char* kRunningFolderMarker = "\t{$RunningFolder}\t";

// The executable's full path and its folder, without a trailing '/' except for
// the root "/".
QString ExecutablePath();
QString ExecutableFolder();

// Reads S as a decimal integer with an optional sign and nothing else around it.
bool TryParseInt32(const std::string& S, std::int32_t& Value);

// Replaces the first occurrence (or every one, with All) of From in S by To.
// Matches begin at character starts only (code page 932); IgnoreCase folds
// ASCII letters.
std::string ReplaceText(const std::string& S, const std::string& From, const std::string& To,
                        bool All, bool IgnoreCase);

// The property named PropName (found without regard to case) as text, or the
// empty text when the component has no such property or its type has no text
// form. Types and their texts:
//   int, uint, short, ushort, signed char, uchar  decimal
//   QColor         0x00BBGGRR as a decimal integer; an invalid colour is 0x1FFFFFFF
//   Q_ENUM enums   the value's identifier; bool as True or False
//   double, float  shortest general form, at most 15 significant digits, in
//                  the default locale (QLocale()), without group separators
//   QString        the string
//   QStringList    each line followed by CR LF
//   TKWGridItems*  with ItemName: that item's text; without: a tag block per
//                  item (display name, item text)
// Every other type reads as empty and ignores writes.
std::string GetPropertyText(const QObject* Instance, const std::string& PropName,
                            const std::string& ItemName);

// Writes Value through the property's setter. An integer or number that does
// not read gives 0; an enumeration identifier the type lacks, or anything but
// True or False for a bool, leaves the property unchanged; a QStringList gets
// the lines split at CR LF, CR or LF; a TKWGridItems* collection gets one item
// (ItemName) or every item from its tag block in Value (missing block: empty).
void SetPropertyText(QObject* Instance, const std::string& PropName, const std::string& ItemName,
                     const std::string& Value);

// The stored form of a password: Text coded with Key ("_" and four key
// characters per byte), or empty for an empty Text. A leading "_" of Text is
// coded like any other byte, so it survives the way back through
// ConvertPassword(..., pmDecode). A key shorter than 16 bytes is reported
// through the library's error hook and gives the empty text.
std::string EncodeStoredPassword(const std::string& Text, const std::string& Key);

// Throws EKWError "Items[<Index>]: Invalid Index" outside 0 .. Count - 1.
TKWGridItem* GridItemAt(const TKWGridItems* Collection, int Index);
// The first item whose display name equals Name without its leading and
// trailing blanks and control characters, ignoring case. Throws EKWError
// "Names[<Name>] Not Found" with Name as passed.
TKWGridItem* FindGridItem(const TKWGridItems* Collection, const std::string& Name);
// One item's text: the coded password, the alternative value or the value;
// for a path item the executable's folder is replaced by kRunningFolderMarker
// wherever it occurs. An unknown name gives the empty text.
std::string GetGridItemValue(const TKWGridItems* Collection, const std::string& Name);
// Sets one item from its text; an unknown name does nothing.
void SetGridItemValue(TKWGridItems* Collection, const std::string& Name, const std::string& Value);

enum TWindowState : std::uint8_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// A window's normal rectangle: its geometry (the client area, in the
// coordinates of QWidget::geometry) while the window is neither maximised nor
// minimised, else the rectangle it returns to.
struct TFormBounds {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    TWindowState WindowState = wsNormal;
};

TFormBounds GetFormBounds(const QWidget* Form);

class TKWUtility {
public:
    // Turns every tab widget in every existing top-level window to its first page.
    void ResetPageControls();
};
