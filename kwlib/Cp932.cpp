#include "kwlib/Cp932.h"

#include <QByteArray>

#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

// One iconv conversion; Substitute is appended for every input sequence that
// iconv rejects, after SkipBytes(input) bytes of it are stepped over.
template <typename SkipFn>
std::string Convert(const char* ToCode, const char* FromCode, const std::string& Input,
                    const std::string& Substitute, SkipFn SkipBytes)
{
    std::string Output;
    if (Input.empty())
        return Output;
    iconv_t Cd = iconv_open(ToCode, FromCode);
    if (Cd == reinterpret_cast<iconv_t>(-1))
        return Output; // the C library has no such converter: nothing to give

    Output.resize(Input.size() * 2 + 16);
    char* In = const_cast<char*>(Input.data());
    std::size_t InLeft = Input.size();
    std::size_t Written = 0;
    while (InLeft > 0) {
        char* Out = Output.data() + Written;
        std::size_t OutLeft = Output.size() - Written;
        const std::size_t Result = iconv(Cd, &In, &InLeft, &Out, &OutLeft);
        Written = Output.size() - OutLeft;
        if (Result != static_cast<std::size_t>(-1))
            break;
        if (errno == E2BIG) {
            Output.resize(Output.size() * 2);
        } else { // EILSEQ, or EINVAL for a sequence cut off by the end
            const std::size_t Skip = std::min(InLeft, SkipBytes(static_cast<unsigned char>(*In)));
            In += Skip;
            InLeft -= Skip;
            Output.replace(Written, Substitute.size(), Substitute);
            Written += Substitute.size();
            if (Output.size() - Written < 16)
                Output.resize(Output.size() * 2 + 16);
        }
    }
    iconv_close(Cd);
    Output.resize(Written);
    return Output;
}

// Length of the UTF-8 sequence that starts with Lead (at least 1).
std::size_t Utf8SequenceLength(unsigned char Lead)
{
    if (Lead >= 0xF0)
        return 4;
    if (Lead >= 0xE0)
        return 3;
    if (Lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::string ToCp932(const QString& Text)
{
    const QByteArray Utf8 = Text.toUtf8();
    return Convert("CP932", "UTF-8",
                   std::string(Utf8.constData(), static_cast<std::size_t>(Utf8.size())), "?",
                   Utf8SequenceLength);
}

QString FromCp932(const std::string& Bytes)
{
    const std::string Utf8 = Convert("UTF-8", "CP932", Bytes, "\xEF\xBF\xBD",
                                     [](unsigned char) { return std::size_t{1}; });
    return QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
}
