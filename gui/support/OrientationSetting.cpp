#include "gui/support/OrientationSetting.h"

#include "kwlib/KWIniFile.h"
#include "kwlib/KWSettingsPlace.h"

namespace {

const char* const kFollowOrientationKey = "FollowOrientation";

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

TOrientationRule ProgramOrientationRule()
{
    TKWIniFile settings(SettingsFileNameFor(RunningProgramPlace()));
    settings.LoadFromFile();
    return ReadOrientationRule(settings);
}
