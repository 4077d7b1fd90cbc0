#pragma once
// TKWComponentStocker keeps a list of registered component properties and
// turns their current values into the component section of the settings file
// and back. Texts are code page 932 bytes; folder and file names are the file
// system's own bytes (QFile::encodeName).

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QObject;

// How a property is stored. Any other value (2 to 5, 8 to 255) is stored as skPlain.
enum TStockKind : std::uint8_t {
    skPlain = 0,    // the property's text
    skPassword = 1, // coded with the entry's key
    skPath = 6,     // the executable's folder (first occurrence) as the running-folder marker
    skFile = 7,     // the text in a file of its own, named by the stock name
};

// The key that new password entries take unless the program sets another
// (TKWComponentStocker::SetDefaultPasswordKey). Changing it makes values coded
// with the old key unreadable.
inline constexpr const char* kKWDefaultPasswordKey = "Kq7#xZ2m!Vd9$Lp4";

// One registered property. The stocker owns it; it only refers to its component.
struct TKWCompStockData {
    QPointer<QObject> FComponent; // a component destroyed meanwhile reads as empty
    std::string FPropName;
    std::string FItemName; // one item of a TKWGridItems* property; empty: all items
    TStockKind FKind = skPlain;
    std::string FKey; // the password key, fixed at registration
    std::string FStockName;
};

class TKWComponentStocker {
public:
    // The data folder starts as the executable's folder.
    TKWComponentStocker();
    TKWComponentStocker(const TKWComponentStocker&) = delete;
    TKWComponentStocker& operator=(const TKWComponentStocker&) = delete;

    // Registers an entry and returns its index. An empty StockName composes
    // one: the component's objectName, "." ("-" for skFile), PropName,
    // "[" ItemName "]" when ItemName is set, and ".prop" for skFile.
    int Add(QObject* Component, const std::string& PropName, const std::string& ItemName,
            TStockKind Kind, const std::string& StockName = {});

    // The stored form of the entry's current value; empty for a bad index or any failure.
    std::string GetStockValue(int Index) const;
    // Sets the entry's property from its stored form; failures are swallowed.
    void SetStockValue(int Index, const std::string& Value);

    // Creates the folder with its missing parents, then keeps it as given
    // (it should end with '/'): skFile entries are stored there.
    void SetDataFolder(const std::string& Folder);

    // The component section: one block per entry that is not skFile, each
    // followed by CR LF. skFile entries are written to their files on the way;
    // the first that cannot be written ends the capture, and the text so far is
    // the result.
    std::string CaptureAll();
    // Sets every entry whose stock name occurs in Text from its block (empty
    // when the name occurs but the block does not), and every skFile entry from
    // its file when the file exists and can be read.
    void ApplyAll(const std::string& Text);

    int Count() const { return static_cast<int>(FItems.size()); }
    const TKWCompStockData& Item(int Index) const
    {
        return *FItems.at(static_cast<std::size_t>(Index));
    }
    // The executable's folder as code page 932 text, the form it takes in stored values.
    const std::string& RunningFolder() const { return FRunningFolder; }
    const std::string& DataFolder() const { return FDataFolder; }

    // The key that entries registered from now on take. A key shorter than 16
    // bytes is refused (false) and the old key stays.
    const std::string& DefaultPasswordKey() const { return FDefaultPasswordKey; }
    bool SetDefaultPasswordKey(const std::string& Key);

private:
    std::string FilePath(const TKWCompStockData& Entry) const;

    std::vector<std::unique_ptr<TKWCompStockData>> FItems;
    std::string FRunningFolder;
    std::string FDataFolder;
    std::string FDefaultPasswordKey = kKWDefaultPasswordKey;
};
