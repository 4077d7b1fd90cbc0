// The main window's cutting, banner store, browsing and saving commands.
#include "main.h"

void TForm1::ConnectBannerHandlers() {}

TBanner TForm1::CutBanner(int, int, int, int, bool)
{
    return {};
}
void TForm1::CutGrid(bool) {}
void TForm1::ShowBanner(int) {}
void TForm1::UpdateBannerNavigation() {}
void TForm1::ToolButton2Click(QObject*) {}
void TForm1::ToolButton6Click() {}
void TForm1::ToolButton9Click() {}
void TForm1::ToolButton13Click() {}
void TForm1::ToolButton14Click() {}
void TForm1::ToolButton15Click() {}
void TForm1::tbIncPhotoNoClick(QObject*) {}
void TForm1::SpinEdit5Change() {}
void TForm1::ToolButton12Click() {}
