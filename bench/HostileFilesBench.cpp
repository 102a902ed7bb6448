// Reading settings files and value strings of 1 MB and 10 MB, ordinary ones and hostile
// ones (a file of empty lines, a text of nothing but separators): the time and the peak
// memory of each read. Every read runs in a child process of its own, so that the peaks
// of two reads never mix. From 1 MB to 10 MB time and memory may grow at most 12 times,
// and a read may take at most 8 times its input in memory.
#include "foundation/LibValuesInString.h"
#include "platform/Cp1251Codec.h"
#include "platform/IniFile.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;
constexpr double kGrowthLimit = 12;
constexpr double kMemoryLimit = 8;
constexpr int kRepetitions = 7;

struct TMeasure
{
    double Milliseconds = 0; // the fastest of the repetitions
    double PeakBytes = 0; // above what the process held before the first read
};

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
double StatusBytes(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, field, std::strlen(field)) == 0)
            kilobytes = std::atof(line + std::strlen(field));
    }
    std::fclose(status);
    return kilobytes * 1024;
}

// Starts the peak anew at what the process holds now.
void ResetPeak()
{
    FILE *clear = std::fopen("/proc/self/clear_refs", "w");
    if (clear) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

// What the process holds at its fullest moments: read calls it while what it made is
// still alive, and the kernel's own high-water mark is taken too.
double gHeld = 0;

void SampleHeld()
{
    gHeld = std::max(gHeld, StatusBytes("VmRSS:"));
}

// In the child: prepare, then read repeated and timed; the peak is taken over all
// repetitions, each of which lets go of what the one before made.
TMeasure MeasureHere(const std::function<void()> &prepare, const std::function<void()> &read)
{
    // Freed memory stays with the process, as in a program that keeps running, so that
    // the repetitions after the first measure the work, not fresh pages from the kernel;
    // the peak is the same.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);
    prepare();
    // What prepare made and let go of goes back, so that the read cannot take it again
    // unseen.
    malloc_trim(0);
    ResetPeak();
    const double before = StatusBytes("VmRSS:");
    std::vector<double> times;
    for (int i = 0; i < kRepetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        read();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    // The fastest run: on a busy machine the others carry other programs' time.
    return { *std::min_element(times.begin(), times.end()), std::max(gHeld, StatusBytes("VmHWM:")) - before };
}

// Runs this program again as a child that measures one case at one size: a fresh
// process, whose heap holds nothing that an earlier read left free.
TMeasure InChild(int kind, qsizetype size, const QString &folder)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(channel[1], STDOUT_FILENO);
        const std::string kindText = std::to_string(kind), sizeText = std::to_string(size);
        const QByteArray folderText = QFile::encodeName(folder);
        ::execl("/proc/self/exe", "bench", "--measure", kindText.c_str(), sizeText.c_str(), folderText.constData(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(channel[1]);
    TMeasure measure;
    if (::read(channel[0], &measure, sizeof measure) != sizeof measure)
        measure = {};
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return measure;
}

QByteArray IniOfEmptyLines(qsizetype size)
{
    return QByteArray(size, '\r');
}

QByteArray IniOfKeys(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 64);
    for (int line = 0; text.size() < size; ++line) {
        if (line % 1000 == 0)
            text += EncodeCp1251(QStringLiteral("[Раздел %1]\r\n").arg(line / 1000));
        text += EncodeCp1251(QStringLiteral("Ключ%1=Значение %1\r\n").arg(line));
    }
    text.truncate(size);
    return text;
}

QByteArray ValueStringOfSeparators(qsizetype size)
{
    QByteArray text(size, '\x06');
    text.front() = '\x01';
    text.back() = '\x02';
    return text;
}

QByteArray ValueStringOfTable(qsizetype size)
{
    QString table = QString::fromUtf8("NAME\tFIELD1\tFIELD2\r\n+\tТовар\tЦена\r\n");
    for (int row = 0; table.size() * 2 < size; ++row)
        table += QString::fromUtf8("+\tЧай чёрный № %1\t%2,50\r\n").arg(row).arg(row % 1000);
    TStringSet set;
    set.FindOrAdd("LabelTemplate")->SetValue(QString::fromUtf8("Ценник.docx"));
    set.FindOrAdd("tableTxt")->SetValue(table);
    set.FindOrAdd("shtrih")->SetValueInt(2);
    return set.GetTextUtf8();
}

struct TCase
{
    const char *Name;
    bool IsIni;
    QByteArray (*Make)(qsizetype size);
};

void ReadValueString(const QByteArray &input)
{
    TStringSet set;
    set.SetTextUtf8(input);
    const TFieldStr *table = set.Find(u"tableTxt");
    qsizetype length = table ? table->GetValue().size() : 0;
    SampleHeld();
    benchmark::DoNotOptimize(length);
}

TMeasure MeasureCase(const TCase &c, qsizetype size, const QString &folder)
{
    if (c.IsIni) {
        const QString path = folder + QStringLiteral("/settings.ini");
        // What is made once per process (code tables, the first file read) comes first.
        const QString warm = folder + QStringLiteral("/warm.ini");
        return MeasureHere(
            [&] { TIniFile(warm).ValueExists(QStringLiteral("s"), QStringLiteral("k")); },
            [&] {
                TIniFile ini(path);
                int found = int(ini.ReadString(QStringLiteral("Раздел 3"), QStringLiteral("Ключ3500")).size());
                // Keys that are not there cost a hash each, not a walk through the file.
                for (int i = 0; i < 1000; ++i)
                    found += ini.ValueExists(QStringLiteral("OldTunes"), QStringLiteral("Нет такого %1").arg(i));
                SampleHeld();
                benchmark::DoNotOptimize(found);
            });
    }
    QByteArray input;
    return MeasureHere(
        [&] {
            input = c.Make(size);
            ReadValueString(c.Make(1024));
        },
        [&] { ReadValueString(input); });
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const TCase kCases[] = {
    { "ini file of empty lines", true, IniOfEmptyLines },
    { "ini file of keys", true, IniOfKeys },
    { "value string of separators", false, ValueStringOfSeparators },
    { "value string with a table", false, ValueStringOfTable },
};

} // namespace

int main(int argc, char **argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--measure") == 0) {
        const TMeasure measure =
            MeasureCase(kCases[std::atoi(argv[2])], std::atoll(argv[3]), QFile::decodeName(argv[4]));
        return ::write(STDOUT_FILENO, &measure, sizeof measure) == sizeof measure ? 0 : 1;
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return 2;
    bool withinLimits = true;
    std::printf("%-28s %6s %10s %10s %8s\n", "read", "input", "time ms", "peak MB", "peak/in");
    for (int kind = 0; kind < int(std::size(kCases)); ++kind) {
        const TCase &c = kCases[kind];
        TMeasure measures[2];
        const qsizetype sizes[2] = { kMegabyte, 10 * kMegabyte };
        for (int i = 0; i < 2; ++i) {
            if (c.IsIni &&
                !(WriteFile(folder.filePath("settings.ini"), c.Make(sizes[i])) &&
                  WriteFile(folder.filePath("warm.ini"), c.Make(1024))))
                return 2;
            measures[i] = InChild(kind, sizes[i], folder.path());
            const double perInput = measures[i].PeakBytes / double(sizes[i]);
            std::printf("%-28s %4lldMB %10.2f %10.2f %8.2f\n", c.Name, static_cast<long long>(sizes[i] / kMegabyte),
                        measures[i].Milliseconds, measures[i].PeakBytes / kMegabyte, perInput);
            withinLimits = withinLimits && measures[i].Milliseconds > 0 && perInput <= kMemoryLimit;
        }
        const double timeGrowth = measures[1].Milliseconds / std::max(measures[0].Milliseconds, 1e-3);
        const double memoryGrowth = measures[1].PeakBytes / std::max(measures[0].PeakBytes, 1.0);
        std::printf("%-28s 1MB to 10MB: time x%.2f, peak x%.2f (limit x%.0f)\n", c.Name, timeGrowth, memoryGrowth,
                    kGrowthLimit);
        withinLimits = withinLimits && timeGrowth <= kGrowthLimit && memoryGrowth <= kGrowthLimit;
    }
    std::printf("%s: peak at most %.0f times the input, growth at most x%.0f\n",
                withinLimits ? "within the limits" : "OVER THE LIMITS", kMemoryLimit, kGrowthLimit);
    return withinLimits ? 0 : 1;
}
