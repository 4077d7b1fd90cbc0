#include "kwlib/KWUtility.h"

#include "kwlib/Cp932.h"
#include "kwlib/KWTextUtils.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include <charconv>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// The colour encoding of the stored files: 0x00BBGGRR, and this value for "no colour".
constexpr std::int32_t kNoColour = 0x1FFFFFFF;

enum class TPropKind {
    None,
    Integer,
    Colour,
    Enumeration,
    Boolean,
    Float,
    String,
    Strings,
    GridItems
};

std::optional<QMetaProperty> FindProperty(const QObject* Instance, const std::string& Name)
{
    if (!Instance)
        return std::nullopt;
    const QMetaObject* Meta = Instance->metaObject();
    for (int I = 0; I < Meta->propertyCount(); ++I) {
        const QMetaProperty Property = Meta->property(I);
        if (std::strlen(Property.name()) == Name.size() &&
            qstrnicmp(Property.name(), Name.data(), Name.size()) == 0)
            return Property;
    }
    return std::nullopt;
}

// The kind goes by the type the property is declared with, not by what it holds.
TPropKind KindOf(const QMetaProperty& Property)
{
    if (Property.isEnumType())
        return Property.isFlagType() ? TPropKind::None : TPropKind::Enumeration;
    switch (Property.metaType().id()) {
    case QMetaType::Bool:
        return TPropKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TPropKind::Integer;
    case QMetaType::QColor:
        return TPropKind::Colour;
    case QMetaType::Double:
    case QMetaType::Float:
        return TPropKind::Float;
    case QMetaType::QString:
        return TPropKind::String;
    case QMetaType::QStringList:
        return TPropKind::Strings;
    default:
        break;
    }
    if (Property.metaType() == QMetaType::fromType<TKWGridItems*>())
        return TPropKind::GridItems;
    return TPropKind::None;
}

QLocale NumberLocale()
{
    QLocale Locale; // the default locale: the user's unless the program set another
    Locale.setNumberOptions(Locale.numberOptions() | QLocale::OmitGroupSeparator |
                            QLocale::RejectGroupSeparator);
    return Locale;
}

std::int32_t ReadInt32OrZero(const std::string& Text)
{
    std::int32_t Value = 0;
    return TryParseInt32(Text, Value) ? Value : 0;
}

// Lines end at CR LF, CR or LF; a break at the very end opens no further line.
QStringList SplitLines(const QString& Text)
{
    QStringList Lines;
    qsizetype Start = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const QChar C = Text.at(I);
        if (C != u'\r' && C != u'\n')
            continue;
        Lines.append(Text.mid(Start, I - Start));
        if (C == u'\r' && I + 1 < Text.size() && Text.at(I + 1) == u'\n')
            ++I;
        Start = I + 1;
    }
    if (Start < Text.size())
        Lines.append(Text.mid(Start));
    return Lines;
}

std::string TrimBlanksAndControls(const std::string& S)
{
    std::size_t First = 0;
    std::size_t Last = S.size();
    while (First < Last && static_cast<unsigned char>(S[First]) <= ' ')
        ++First;
    while (Last > First && static_cast<unsigned char>(S[Last - 1]) <= ' ')
        --Last;
    return S.substr(First, Last - First);
}

std::string FolderText()
{
    return ToCp932(ExecutableFolder());
}

TKWGridItems* GridItemsOf(const QObject* Instance, const QMetaProperty& Property)
{
    return Property.read(Instance).value<TKWGridItems*>();
}

std::string ItemText(const TKWGridItem* Item)
{
    std::string Text;
    if (Item->IsPassword())
        Text = EncodeStoredPassword(ToCp932(Item->Password()), ToCp932(Item->PasswordKey()));
    else if (Item->UseAltValue())
        Text = ToCp932(Item->AltValue());
    else
        Text = ToCp932(Item->Value());
    // File names are case-sensitive here, so only the folder exactly as it is
    // spelled stands for the executable's folder.
    if (Item->IsPath())
        Text = ReplaceText(Text, FolderText(), kRunningFolderMarker, true, false);
    return Text;
}

} // namespace

QString ExecutablePath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString ExecutableFolder()
{
    const QString Path = ExecutablePath();
    const qsizetype Slash = Path.lastIndexOf(u'/');
    if (Slash < 0)
        return QString();
    return Slash == 0 ? QStringLiteral("/") : Path.left(Slash);
}

bool TryParseInt32(const std::string& S, std::int32_t& Value)
{
    const char* First = S.data();
    const char* Last = S.data() + S.size();
    if (First != Last && *First == '+')
        ++First;
    if (First == Last || *First == '+')
        return false;
    std::int32_t Result = 0;
    const auto [End, Error] = std::from_chars(First, Last, Result, 10);
    if (Error != std::errc() || End != Last)
        return false;
    Value = Result;
    return true;
}

std::string EncodeStoredPassword(const std::string& Text, const std::string& Key)
{
    // ConvertPassword would drop a leading "_" before coding, and the value
    // would come back without it.
    if (Text.empty() || Key.size() < kMinPasswordKeyLength)
        return ConvertPassword(Text, Key, pmEncode);
    return EncodePassword(Text, Key);
}

std::string ReplaceText(const std::string& S, const std::string& From, const std::string& To,
                        bool All, bool IgnoreCase)
{
    if (From.empty())
        return S;
    const auto Fold = [](unsigned char C) {
        return (C >= 'A' && C <= 'Z') ? static_cast<unsigned char>(C + 32) : C;
    };
    const auto MatchesAt = [&](std::size_t At) {
        bool Trail = false; // only single-byte characters fold
        for (std::size_t J = 0; J < From.size(); ++J) {
            const auto A = static_cast<unsigned char>(S[At + J]);
            const auto B = static_cast<unsigned char>(From[J]);
            if (A != B && (!IgnoreCase || Trail || Fold(A) != Fold(B)))
                return false;
            Trail = !Trail && IsLeadByte(A);
        }
        return true;
    };

    std::string Out;
    std::size_t I = 0;
    bool Replaced = false;
    while (I < S.size()) {
        if (!(Replaced && !All) && S.size() - I >= From.size() && MatchesAt(I)) {
            Out += To;
            I += From.size();
            Replaced = true;
            continue;
        }
        const std::size_t Step =
            (IsLeadByte(static_cast<unsigned char>(S[I])) && I + 1 < S.size()) ? 2 : 1;
        Out.append(S, I, Step);
        I += Step;
    }
    return Out;
}

std::string GetPropertyText(const QObject* Instance, const std::string& PropName,
                            const std::string& ItemName)
{
    const std::optional<QMetaProperty> Property = FindProperty(Instance, PropName);
    if (!Property || !Property->isReadable())
        return {};
    const QMetaProperty& P = *Property;
    switch (KindOf(P)) {
    case TPropKind::Integer: {
        const QVariant Value = P.read(Instance);
        return P.metaType().id() == QMetaType::UInt ? std::to_string(Value.toUInt())
                                                    : std::to_string(Value.toInt());
    }
    case TPropKind::Colour: {
        const QColor Colour = P.read(Instance).value<QColor>();
        if (!Colour.isValid())
            return std::to_string(kNoColour);
        return std::to_string(Colour.red() | (Colour.green() << 8) | (Colour.blue() << 16));
    }
    case TPropKind::Enumeration: {
        const char* Key = P.enumerator().valueToKey(P.read(Instance).toInt());
        return Key ? std::string(Key) : std::string();
    }
    case TPropKind::Boolean:
        return P.read(Instance).toBool() ? "True" : "False";
    case TPropKind::Float:
        return ToCp932(NumberLocale().toString(P.read(Instance).toDouble(), 'g', 15));
    case TPropKind::String:
        return ToCp932(P.read(Instance).toString());
    case TPropKind::Strings: {
        std::string Text;
        for (const QString& Line : P.read(Instance).toStringList())
            Text += ToCp932(Line) + "\r\n";
        return Text;
    }
    case TPropKind::GridItems: {
        const TKWGridItems* Items = GridItemsOf(Instance, P);
        if (!Items)
            return {};
        if (!ItemName.empty())
            return GetGridItemValue(Items, ItemName);
        // Each item is looked up again by its name, so items whose names
        // compare equal all read as the first of them.
        std::string Text;
        for (int I = 0; I < Items->Count(); ++I) {
            const std::string Name = ToCp932(GridItemAt(Items, I)->DisplayName());
            Text += MakeTagBlock(Name, GetGridItemValue(Items, Name));
        }
        return Text;
    }
    case TPropKind::None:
        break;
    }
    return {};
}

void SetPropertyText(QObject* Instance, const std::string& PropName, const std::string& ItemName,
                     const std::string& Value)
{
    const std::optional<QMetaProperty> Property = FindProperty(Instance, PropName);
    if (!Property)
        return;
    const QMetaProperty& P = *Property;
    switch (KindOf(P)) {
    case TPropKind::Integer: {
        if (P.metaType().id() == QMetaType::UInt) {
            // The full unsigned range reads too.
            std::uint32_t Unsigned = 0;
            const auto [End, Error] =
                std::from_chars(Value.data(), Value.data() + Value.size(), Unsigned, 10);
            if (!Value.empty() && Error == std::errc() && End == Value.data() + Value.size()) {
                P.write(Instance, QVariant(Unsigned));
                break;
            }
        }
        P.write(Instance, QVariant(ReadInt32OrZero(Value)));
        break;
    }
    case TPropKind::Colour: {
        const std::int32_t Number = ReadInt32OrZero(Value);
        P.write(Instance, Number == kNoColour
                              ? QColor()
                              : QColor(Number & 0xFF, (Number >> 8) & 0xFF, (Number >> 16) & 0xFF));
        break;
    }
    case TPropKind::Enumeration: {
        bool Known = false;
        const int Number = P.enumerator().keyToValue(Value.c_str(), &Known);
        if (Known)
            P.write(Instance, QVariant(Number));
        break;
    }
    case TPropKind::Boolean:
        if (Value == "True" || Value == "False")
            P.write(Instance, QVariant(Value == "True"));
        break;
    case TPropKind::Float: {
        bool Read = false;
        const double Number = NumberLocale().toDouble(FromCp932(Value), &Read);
        P.write(Instance, QVariant(Read ? Number : 0.0));
        break;
    }
    case TPropKind::String:
        P.write(Instance, FromCp932(Value));
        break;
    case TPropKind::Strings:
        P.write(Instance, SplitLines(FromCp932(Value)));
        break;
    case TPropKind::GridItems: {
        TKWGridItems* Items = GridItemsOf(Instance, P);
        if (!Items)
            return;
        if (!ItemName.empty()) {
            SetGridItemValue(Items, ItemName, Value);
            return;
        }
        // Every item is written; one without a block in Value gets the empty text.
        for (int I = 0; I < Items->Count(); ++I) {
            const std::string Name = ToCp932(GridItemAt(Items, I)->DisplayName());
            std::string Text = Value;
            SetGridItemValue(Items, Name, ReadTagBlock(Text, Name, false));
        }
        break;
    }
    case TPropKind::None:
        break;
    }
}

TKWGridItem* GridItemAt(const TKWGridItems* Collection, int Index)
{
    if (!Collection || Index < 0 || Index >= Collection->Count())
        throw EKWError("Items[" + std::to_string(Index) + "]: Invalid Index");
    return Collection->Item(Index);
}

TKWGridItem* FindGridItem(const TKWGridItems* Collection, const std::string& Name)
{
    const std::string Wanted = TrimBlanksAndControls(Name);
    for (int I = 0; Collection && I < Collection->Count(); ++I) {
        TKWGridItem* Item = Collection->Item(I);
        if (SameTextIgnoreCase(ToCp932(Item->DisplayName()), Wanted))
            return Item;
    }
    throw EKWError("Names[" + Name + "] Not Found");
}

std::string GetGridItemValue(const TKWGridItems* Collection, const std::string& Name)
{
    try {
        return ItemText(FindGridItem(Collection, Name));
    } catch (const std::exception&) {
        return {};
    }
}

void SetGridItemValue(TKWGridItems* Collection, const std::string& Name, const std::string& Value)
{
    TKWGridItem* Item = nullptr;
    try {
        Item = FindGridItem(Collection, Name);
    } catch (const std::exception&) {
        return;
    }
    try {
        if (Item->IsPassword()) {
            const std::string Plain =
                ConvertPassword(Value, ToCp932(Item->PasswordKey()), pmDecode);
            if (Plain != ToCp932(Item->Password())) {
                Item->SetPassword(FromCp932(Plain));
                Item->SetValue(QStringLiteral("(Password)"));
            }
        } else if (Item->UseAltValue()) {
            Item->SetAltValue(FromCp932(Value));
        } else {
            Item->SetValue(FromCp932(Value));
        }
        if (Item->IsPath()) {
            const std::string Path =
                ReplaceText(ToCp932(Item->Value()), kRunningFolderMarker, FolderText(), true, true);
            Item->SetValue(FromCp932(Path));
        }
    } catch (const std::exception&) {
        // an item that refuses a value keeps what it has
    }
}

TFormBounds GetFormBounds(const QWidget* Form)
{
    QRect Rect = Form->normalGeometry();
    if (!Rect.isValid())
        Rect = Form->geometry();
    TFormBounds Bounds;
    Bounds.Left = Rect.x();
    Bounds.Top = Rect.y();
    Bounds.Width = Rect.width();
    Bounds.Height = Rect.height();
    const Qt::WindowStates State = Form->windowState();
    if (State & Qt::WindowMinimized)
        Bounds.WindowState = wsMinimized;
    else if (State & (Qt::WindowMaximized | Qt::WindowFullScreen))
        Bounds.WindowState = wsMaximized;
    return Bounds;
}

void TKWUtility::ResetPageControls()
{
    for (QWidget* Window : QApplication::topLevelWidgets()) {
        for (QTabWidget* Pages : Window->findChildren<QTabWidget*>())
            Pages->setCurrentIndex(0);
    }
}
