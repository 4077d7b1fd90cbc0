// The settings file over any bytes, through a whole run of the program: load
// (which applies the component section), read the named values and the window
// bounds, store new ones, and save.
#include "fuzz/FuzzSupport.h"
#include "fuzz/SettingsComponent.h"
#include "kwlib/KWIniFile.h"

#include <QApplication>
#include <QWidget>

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    SilenceQtMessages();
    SetKWErrorHook([](const std::string&) {});
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = 1;
    new QApplication(count, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzFile("settings.ini", data, size);
    TSettingsComponent component;
    QWidget form;
    form.setObjectName(QStringLiteral("Form1"));
    form.setGeometry(88, 112, 763, 449);

    TKWIniFile ini(path);
    ini.Stocker().SetDataFolder(FuzzFolder() + "/data/");
    ini.AddComponent(&component, "Number");
    ini.AddComponent(&component, "Checked");
    ini.AddComponent(&component, "Ratio");
    ini.AddComponent(&component, "Caption");
    ini.AddComponent(&component, "Secret", skPassword);
    ini.AddComponent(&component, "Folder", skPath);
    ini.AddComponent(&component, "Lines", skFile);
    ini.AddComponent(&component, "Grid");
    ini.Stocker().Add(&component, "Grid", "Name", skPlain);

    ini.LoadFromFile();
    ini.RestoreFormBounds(&form, false);
    ini.ReadString("Form1.Pos");
    ini.ReadString("Multi");
    ini.WriteString("Key", "value");
    ini.WriteString("Multi", "line 1\r\nline 2");
    ini.StoreFormBounds(&form);
    if (!ini.SaveToFile())
        __builtin_trap(); // the folder is writable: a failed save is a fault
    return 0;
}
