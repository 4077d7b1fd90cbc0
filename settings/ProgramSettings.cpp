#include "settings/ProgramSettings.h"

#include "kwlib/KWIniFile.h"
#include "kwlib/KWSettingsPlace.h"
#include "settings/ExportSettings.h"

namespace {

const char* const kFollowOrientationKey = "FollowOrientation";
// The name the encoder's choices are stored under, "<name>.<choice>".
const char* const kExportChoicesName = "ExportOptions1";

} // namespace

TOrientationRule ReadOrientationRule(const TKWIniFile& settings)
{
    return settings.ReadString(kFollowOrientationKey) == "False" ? TOrientationRule::AsStored
                                                                 : TOrientationRule::Upright;
}

void WriteOrientationRule(TKWIniFile& settings, TOrientationRule rule)
{
    settings.WriteString(kFollowOrientationKey,
                         rule == TOrientationRule::Upright ? "True" : "False");
}

std::vector<TSizePreset> ReadSavedSizes(const TKWIniFile& settings)
{
    return ReadSavedSizes(settings.ReadString(kSavedSizesKey));
}

void WriteSavedSizes(TKWIniFile& settings, std::span<const TSizePreset> sizes)
{
    settings.WriteString(kSavedSizesKey, FormatSavedSizes(sizes));
}

void AddExportChoices(TKWIniFile& settings, TExportSettings& choices)
{
    choices.setObjectName(QString::fromLatin1(kExportChoicesName));
    for (const char* property :
         {"JpegQuality", "Progressive", "OptimizeCoding", "Chroma", "WebpQuality", "WebpLossless",
          "AvifQuality", "AvifSpeed", "AvifChroma", "ConvertToSrgb", "MaxFileBytes"})
        settings.AddComponent(&choices, property);
}

TProgramSettings ReadProgramSettings()
{
    TKWIniFile settings(SettingsFileNameFor(RunningProgramPlace()));
    if (!settings.LoadFromFile())
        return {};
    return {ReadOrientationRule(settings), ReadSavedSizes(settings)};
}
