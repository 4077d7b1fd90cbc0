#include "kwlib/KWIniFile.h"

#include "fileio/SafeFile.h"
#include "kwlib/Cp932.h"
#include "kwlib/KWSettingsPlace.h"
#include "kwlib/KWTextUtils.h"
#include "kwlib/KWUtility.h"

#include <QFile>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

const std::string kKeyValuesMarker = "\t#_KWDivKeyValues_#\t";
const std::string kMultiLineMarker = "\t#_KWDivMultiLine_#\t";
const std::string kComponentMarker = "\t#_KWDivComponent_#\t";
const std::string kTagsTag = "\t_KWTags_\t";
constexpr std::int32_t kMaxBoundsValue = QWIDGETSIZE_MAX;

std::string BoundsKey(const QWidget* Form)
{
    return ToCp932(Form->objectName()) + ".Pos";
}

} // namespace

std::string IniFileNameFor(const std::string& ExecutablePath)
{
    const std::size_t Slash = ExecutablePath.rfind('/');
    const std::size_t Dot = ExecutablePath.rfind('.');
    if (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash))
        return ExecutablePath.substr(0, Dot) + ".ini";
    return ExecutablePath + ".ini";
}

TKWIniFile::TKWIniFile() : TKWIniFile(std::string())
{
    FFileName = DefaultSettingsFileName(&FPlaceProblem);
}

TKWIniFile::TKWIniFile(const std::string& FileName)
    : FStocker(std::make_unique<TKWComponentStocker>()), FFileName(FileName)
{
}

TKWIniFile::~TKWIniFile() = default;

int TKWIniFile::AddComponent(QObject* Component, const std::string& PropName, TStockKind Kind,
                             const std::string& StockName)
{
    return FStocker->Add(Component, PropName, std::string(), Kind, StockName);
}

bool TKWIniFile::LoadFromFile()
{
    std::error_code Error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(FFileName), Error))
        return false;
    // An unreadable file gives a text without markers; so does a huge one,
    // which is never read at all.
    const std::uintmax_t Size = std::filesystem::file_size(std::filesystem::path(FFileName), Error);
    FText = !Error && Size <= MaxFileSize ? LoadTextFile(FFileName) : std::string(kFileLoadError);
    std::string Rest = FText;
    // A missing marker leaves its section empty and Rest as it was.
    FKeyList.SetText(CutBefore(Rest, kKeyValuesMarker, false));
    FMultiLine = CutBefore(Rest, kMultiLineMarker, false);
    ApplyComponents();
    return true;
}

void TKWIniFile::ApplyComponents()
{
    // The stocker finds its blocks by name in everything in front of the
    // component marker, the other sections included.
    std::string Text = FText;
    FStocker->ApplyAll(CutBefore(Text, kComponentMarker, false));
}

bool TKWIniFile::SaveToFile()
{
    try {
        const std::string Keys = TrimLineBreaks(FKeyList.GetText());
        const std::string MultiLine = TrimLineBreaks(FMultiLine);
        const std::string Components = TrimLineBreaks(FStocker->CaptureAll());
        std::string Reason;
        if (SaveTextFile(FFileName,
                         Keys + kKeyValuesMarker + MultiLine + kMultiLineMarker + Components +
                             kComponentMarker,
                         &Reason))
            return true;
        // A folder that could not be made is the reason the file cannot be written.
        FSaveProblem =
            FPlaceProblem.Name.empty() ? TSettingsProblem{FFileName, Reason} : FPlaceProblem;
        return false;
    } catch (...) {
        // Out of memory while assembling: the old file stays.
        FSaveProblem = {FFileName, SystemErrorText(ENOMEM)};
        return false;
    }
}

bool TKWIniFile::StoreAllAndSave(const std::vector<QWidget*>& Forms)
{
    for (const QWidget* Form : Forms) {
        try {
            StoreFormBounds(Form);
        } catch (...) {
            // That window's bounds stay as last loaded; the others and the file go on.
        }
    }
    return SaveToFile();
}

void TKWIniFile::WriteString(const std::string& Key, const std::string& Value)
{
    const int Index = FKeyList.IndexOfName(Key);
    if (Index >= 0)
        FKeyList.Delete(Index);
    if (CharPos("\r\n", Value) != 0) {
        ExtractBetween(FMultiLine, "<!--" + Key + kTagsTag + "-->",
                       "<!--/" + Key + kTagsTag + "-->", std::string(), false);
        FMultiLine += MakeTagBlock(Key + kTagsTag, Value);
    } else {
        // The old item is gone, so this appends Key=Value at the end.
        FKeyList.SetValue(Key, Value);
    }
}

std::string TKWIniFile::ReadString(const std::string& Key) const
{
    if (FKeyList.IndexOfName(Key) >= 0)
        return FKeyList.GetValue(Key);
    std::string MultiLine = FMultiLine;
    return ReadTagBlock(MultiLine, Key + kTagsTag, false);
}

void TKWIniFile::StoreFormBounds(const QWidget* Form)
{
    const TFormBounds Bounds = GetFormBounds(Form);
    WriteString(BoundsKey(Form), std::to_string(Bounds.Left) + "\t" + std::to_string(Bounds.Top) +
                                     "\t" + std::to_string(Bounds.Width) + "\t" +
                                     std::to_string(Bounds.Height));
}

void TKWIniFile::RestoreFormBounds(QWidget* Form, bool KeepSize)
{
    std::string Value = ReadString(BoundsKey(Form));
    const QRect Current = Form->geometry();
    const auto Next = [&Value](std::int32_t Default) {
        std::int32_t Number = Default;
        return TryParseInt32(CutToken(Value, "\t"), Number) ? Number : Default;
    };
    // Bounds from the file are clamped before Qt adds them up (a right or bottom
    // edge past the int range is undefined): no window is larger than Qt allows,
    // nor placed farther out than that.
    const std::int32_t Left = std::clamp(Next(Current.x()), -kMaxBoundsValue, kMaxBoundsValue);
    const std::int32_t Top = std::clamp(Next(Current.y()), -kMaxBoundsValue, kMaxBoundsValue);
    std::int32_t Width = std::clamp(Next(Current.width()), 0, kMaxBoundsValue);
    std::int32_t Height = std::clamp(Next(Current.height()), 0, kMaxBoundsValue);
    if (KeepSize) {
        Width = Current.width();
        Height = Current.height();
    }
    Form->setGeometry(Left, Top, Width, Height);
}
