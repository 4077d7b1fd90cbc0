// Loading the settings file: a hostile file of line feeds or of key=value lines,
// with the sections at its end, at 1, 2 and 4 MB (the largest file that is read).
// Wall and CPU time per load; linear loading gives the same time per megabyte.
#include "controls/SpinEdit.h"
#include "kwlib/KWIniFile.h"
#include "kwlib/KWTextUtils.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

std::string HostileText(std::size_t Size, bool KeyValueLines)
{
    const std::string Sections =
        "Form1.Pos=1\t2\t3\t4\t#_KWDivKeyValues_#\t\t#_KWDivMultiLine_#\t" +
        MakeTagBlock("SpinEdit1.value\t_Props_\t", "7") + "\t#_KWDivComponent_#\t\r\n";
    std::string Text;
    Text.reserve(Size);
    const std::string Line = KeyValueLines ? "key=value\r\n" : "\n";
    while (Text.size() + Line.size() + Sections.size() <= Size)
        Text += Line;
    return Text + Sections;
}

void LoadHostileFile(benchmark::State& State)
{
    const bool KeyValueLines = State.range(1) != 0;
    QTemporaryDir Temp;
    const std::string FileName = QFile::encodeName(Temp.path() + "/bannercut.ini").toStdString();
    {
        QFile File(QString::fromStdString(FileName));
        File.open(QIODevice::WriteOnly);
        const std::string Text = HostileText(std::size_t(State.range(0)) << 20, KeyValueLines);
        File.write(Text.data(), qint64(Text.size()));
    }
    std::unique_ptr<TSpinEdit> Spins[4];
    for (int I = 0; I < 4; ++I) {
        Spins[I] = std::make_unique<TSpinEdit>();
        Spins[I]->setObjectName(QStringLiteral("SpinEdit%1").arg(I + 1));
    }
    for (auto _ : State) {
        TKWIniFile Ini(FileName);
        for (const auto& Spin : Spins)
            Ini.AddComponent(Spin.get(), "value", skPlain);
        benchmark::DoNotOptimize(Ini.LoadFromFile());
    }
    State.SetLabel(KeyValueLines ? "key=value lines" : "line feeds");
    State.counters["MB"] = double(State.range(0));
}

} // namespace

BENCHMARK(LoadHostileFile)
    ->ArgsProduct({{1, 2, 4}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
