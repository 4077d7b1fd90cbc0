// The light string list's text, comma and stream forms over any bytes. The
// first byte picks the name-value separator; the rest is the text.
#include "kwlib/LightStr.h"

#include <iterator>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const char* const kSeparators[] = {"=", ":", "\t", "=>", ""};
    if (size == 0)
        return -1;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TLightStrings list(kSeparators[data[0] % std::size(kSeparators)]);
    try {
        list.SetText(text);
        // The text form is stable after one pass: items hold no line breaks.
        const std::string once = list.GetText();
        TLightStrings again(list.Separator());
        again.SetText(once);
        if (again.GetText() != once)
            __builtin_trap();

        if (list.Count() > 0) {
            const std::string first = list.Get(0);
            const std::string name = first.substr(0, first.find(list.Separator()));
            list.IndexOfName(name);
            list.SetValue(name, list.GetValue(name) + "x");
            list.IndexOf(first);
            list.Put(list.Count() - 1, first);
            list.Delete(0);
        }

        list.SetCommaText(text);
        again.SetCommaText(list.GetCommaText());

        std::istringstream in(text);
        list.LoadFromStream(in);
        std::ostringstream out;
        list.SaveToStream(out);
        if (out.str() != list.GetText())
            __builtin_trap();
    } catch (const ELightStringsError&) {
    }
    return 0;
}
