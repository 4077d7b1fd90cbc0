#include "kwlib/KWComponentStocker.h"

#include "kwlib/Cp932.h"
#include "kwlib/KWTextUtils.h"
#include "kwlib/KWUtility.h"

#include <QDir>
#include <QFile>
#include <QObject>

#include <filesystem>

namespace {

const std::string kPropsTag = "\t_Props_\t";

bool IsPlainFile(const std::string& Path)
{
    std::error_code Error;
    return std::filesystem::is_regular_file(std::filesystem::path(Path), Error);
}

} // namespace

TKWComponentStocker::TKWComponentStocker()
{
    const QString Folder = ExecutableFolder();
    FRunningFolder = ToCp932(Folder);
    const QByteArray FolderBytes = QFile::encodeName(Folder);
    std::string DataFolder(FolderBytes.constData(), static_cast<std::size_t>(FolderBytes.size()));
    if (DataFolder.empty() || DataFolder.back() != '/')
        DataFolder += '/';
    SetDataFolder(DataFolder);
}

int TKWComponentStocker::Add(QObject* Component, const std::string& PropName,
                             const std::string& ItemName, TStockKind Kind,
                             const std::string& StockName)
{
    auto Entry = std::make_unique<TKWCompStockData>();
    Entry->FComponent = Component;
    Entry->FPropName = PropName;
    Entry->FItemName = ItemName;
    Entry->FKind = Kind;
    Entry->FKey = FDefaultPasswordKey;
    if (!StockName.empty()) {
        Entry->FStockName = StockName;
    } else {
        const std::string Name = Component ? ToCp932(Component->objectName()) : std::string();
        Entry->FStockName = Name + (Kind == skFile ? "-" : ".") + PropName +
                            (ItemName.empty() ? std::string() : "[" + ItemName + "]") +
                            (Kind == skFile ? ".prop" : "");
    }
    FItems.push_back(std::move(Entry));
    return Count() - 1;
}

std::string TKWComponentStocker::GetStockValue(int Index) const
{
    try {
        if (Index < 0 || Index >= Count())
            return {};
        const TKWCompStockData& Entry = Item(Index);
        if (!Entry.FComponent)
            return {};
        std::string Text = GetPropertyText(Entry.FComponent, Entry.FPropName, Entry.FItemName);
        if (Entry.FKind == skPassword)
            Text = EncodeStoredPassword(Text, Entry.FKey);
        else if (Entry.FKind == skPath)
            Text = ReplaceText(Text, FRunningFolder, kRunningFolderMarker, false, false);
        return Text;
    } catch (const std::exception&) {
        return {};
    }
}

void TKWComponentStocker::SetStockValue(int Index, const std::string& Value)
{
    try {
        if (Index < 0 || Index >= Count())
            return;
        const TKWCompStockData& Entry = Item(Index);
        if (!Entry.FComponent)
            return;
        std::string Text = Value;
        if (Entry.FKind == skPassword)
            Text = ConvertPassword(Text, Entry.FKey, pmDecode);
        else if (Entry.FKind == skPath)
            Text = ReplaceText(Text, kRunningFolderMarker, FRunningFolder, false, false);
        SetPropertyText(Entry.FComponent, Entry.FPropName, Entry.FItemName, Text);
    } catch (const std::exception&) {
        // the property keeps whatever the failed step left
    }
}

void TKWComponentStocker::SetDataFolder(const std::string& Folder)
{
    const QString Path =
        QFile::decodeName(QByteArray(Folder.data(), static_cast<qsizetype>(Folder.size())));
    if (!Path.isEmpty())
        QDir().mkpath(Path);
    FDataFolder = Folder;
}

std::string TKWComponentStocker::FilePath(const TKWCompStockData& Entry) const
{
    const QByteArray Name = QFile::encodeName(FromCp932(Entry.FStockName));
    std::string FileName(Name.constData(), static_cast<std::size_t>(Name.size()));
    if (!FileName.empty() && FileName.front() == '/')
        return FileName;
    return FDataFolder + FileName;
}

std::string TKWComponentStocker::CaptureAll()
{
    std::string Text;
    for (int I = 0; I < Count(); ++I) {
        const TKWCompStockData& Entry = Item(I);
        const std::string Value = GetStockValue(I);
        if (Entry.FKind == skFile) {
            if (!SaveTextFile(FilePath(Entry), Value))
                break;
        } else {
            Text += MakeTagBlock(Entry.FStockName + kPropsTag, Value) + "\r\n";
        }
    }
    return Text;
}

void TKWComponentStocker::ApplyAll(const std::string& Text)
{
    for (int I = 0; I < Count(); ++I) {
        const TKWCompStockData& Entry = Item(I);
        if (Entry.FKind == skFile) {
            const std::string Path = FilePath(Entry);
            if (!IsPlainFile(Path))
                continue;
            const std::string FileText = LoadTextFile(Path);
            if (FileText != kFileLoadError)
                SetStockValue(I, FileText);
        } else if (CharPos(Entry.FStockName, Text) != 0) {
            // The name decides, not the block: a name without its block applies the empty text.
            std::string Section = Text;
            SetStockValue(I, ReadTagBlock(Section, Entry.FStockName + kPropsTag, false));
        }
    }
}

bool TKWComponentStocker::SetDefaultPasswordKey(const std::string& Key)
{
    if (Key.size() < kMinPasswordKeyLength)
        return false;
    FDefaultPasswordKey = Key;
    return true;
}
