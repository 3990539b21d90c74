// A save cut short: the program killed at every write of its exit save, at random
// moments of a save slowed down, and a disk that fills up on the way. Whatever the
// moment, the settings file is the old one or the new one, byte for byte, and the next
// start reads it; a full disk leaves the old one and says so. Under Wine, strace's fault
// injection does the killing (a SIGKILL at the Nth write system call of the process to
// the settings file or the save's copy: Wine writes files from the program's own
// process) and the slowing down.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "harness/pxtape_test.h"
#include "harness/text.h"
#include "harness/x_server.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kAppCaption[] = "Pxtape";
// The copy a save builds beside the settings file before it takes its place.
constexpr wchar_t kCopyName[] = L"Pxtape.ini.tmp";

// A file of an older version: a few keys of the program's, one of another, so that the
// save adds sections and keys, and rewrites the file many times over.
const std::string kOldFile =
    "[MainDlg]\r\nUserUnit=7\r\nDlgX=300\r\nDlgY=200\r\n[Other]\r\nKept=yes\r\n";
// What the main dialog's unit field shows from it.
constexpr char kStoredUnit[] = "7";

// What a run left in the program's folder.
struct Left {
    std::optional<std::string> ini;
    std::optional<std::string> copy;
};

std::string Described(const std::optional<std::string>& file)
{
    if (!file)
        return "no file";
    std::string text;
    for (const char c : file->substr(0, 60))
        text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return std::to_string(file->size()) + " bytes \"" + text + (file->size() > 60 ? "...\"" : "\"");
}

class InterruptedSave : public PxtapeTest {
protected:
    void SetUp() override
    {
        PxtapeTest::SetUp();
        if (!UnderWine())
            GTEST_SKIP() << "the save is cut short with strace, under Wine";
        // scripts/setup.sh installs it.
        RunUnixCommand("command -v strace");
    }

    // Starts the program on `files` and checks that it read its settings file; then,
    // with strace attached and given `inject` (its -e inject=... or nothing), ends it
    // with Escape, which saves. `afterKey` runs right after the key.
    void StartTraced(const Left& files, const std::string& inject,
                     const std::function<void()>& afterKey = nullptr)
    {
        Launch({.ini = files.ini,
                .beforeStart =
                    [&](const fs::path& folder) {
                        if (files.copy)
                            WriteFileText(folder / kCopyName, *files.copy);
                    },
                .fromUnixShell = true});
        m_readIt = Field(IDC_USER_UNIT) == kStoredUnit;
        const std::optional<int> pid = App().UnixProcessId();
        if (!pid)
            throw HarnessError("no Unix process id for the program");
        m_pid = *pid;
        const fs::path run = App().ExeFolder().parent_path();
        m_log = run / L"strace.log";
        m_done = run / L"strace.done";
        const std::string ini = UnixPath(App().IniPath());
        // Paths as the kernel names the open files: the prefix reaches drive C: by a link.
        std::ostringstream command;
        command << "ini=$(realpath -m '" << ini << "') && "
                << "{ strace -f -qq -e signal=none -e trace=write " << inject
                << " -P \"$ini\" -P \"$ini.tmp\" -o '" << UnixPath(m_log) << "' -p " << m_pid
                << "; echo $? >'" << UnixPath(m_done) << "'; } >/dev/null 2>&1 </dev/null & "
                << "for i in $(seq 500); do "
                << "grep -q 'TracerPid:[[:space:]]*[1-9]' /proc/" << m_pid
                << "/status && exit 0; sleep 0.01; done; exit 1";
        try {
            RunUnixCommand(command.str());
        } catch (const HarnessError& error) {
            throw HarnessError(std::string("strace does not attach to the program (may this "
                                           "user trace its processes here?): ") +
                               error.what());
        }
        PressKeyIn(VK_ESCAPE);
        if (afterKey)
            afterKey();
    }

    // Waits until the program has ended (by itself or killed) and strace with it.
    void WaitForEnd()
    {
        if (!App().WaitForExit())
            throw HarnessError("the program does not end");
        if (!WaitFor([&] { return ReadFileText(m_done).has_value(); }))
            throw HarnessError("strace does not end with the program");
    }

    // The writes strace saw.
    int TracedWrites() const
    {
        std::istringstream log(ReadFileText(m_log).value_or(""));
        int writes = 0;
        for (std::string line; std::getline(log, line);)
            writes += line.find(" write(") != std::string::npos ? 1 : 0;
        return writes;
    }

    Left WhatIsLeft() { return {App().ReadIni(), ReadFileText(App().ExeFolder() / kCopyName)}; }

    // A save with nothing in its way: the new file, and how many writes it takes.
    std::string NewFile(int* writes = nullptr)
    {
        StartTraced({kOldFile, std::nullopt}, "");
        WaitForEnd();
        const Left left = WhatIsLeft();
        if (writes)
            *writes = TracedWrites();
        if (!left.ini || *left.ini == kOldFile)
            throw HarnessError("the save wrote nothing: " + Described(left.ini));
        EXPECT_FALSE(left.copy) << "the copy is left beside the file";
        return *left.ini;
    }

    // Whether a start, not traced, reads `files`; ended with Escape.
    bool NextStartReads(const Left& files)
    {
        Launch({.ini = files.ini, .beforeStart = [&](const fs::path& folder) {
                    if (files.copy)
                        WriteFileText(folder / kCopyName, *files.copy);
                }});
        const bool read = Field(IDC_USER_UNIT) == kStoredUnit;
        PressKeyIn(VK_ESCAPE);
        if (!App().WaitForExit())
            throw HarnessError("the program does not end");
        return read;
    }

    // Whether the last start showed the unit of the settings file it found.
    bool m_readIt = false;
    int m_pid = 0;
    fs::path m_log;
    fs::path m_done;
};

TEST_F(InterruptedSave, AKillAtAnyWriteLeavesTheOldFileOrTheNewOneAndTheNextStartReadsIt)
{
    int writes = 0;
    const std::string newFile = NewFile(&writes);
    ASSERT_GT(writes, 20) << "strace saw too few writes of the save";

    // Every start but the first comes after a kill: the file it reads, and the copy
    // beside it, are what the kill left.
    Left left{kOldFile, std::nullopt};
    std::ostringstream broken;
    std::string unread;
    int oldOnes = 0;
    int newOnes = 0;
    for (int n = 1; n <= writes; ++n) {
        StartTraced({left.ini == newFile ? newFile : kOldFile, left.copy},
                    "-e inject=write:signal=SIGKILL:when=" + std::to_string(n));
        if (!m_readIt)
            unread.append(" ").append(std::to_string(n - 1));
        WaitForEnd();
        left = WhatIsLeft();
        if (left.ini == kOldFile) {
            ++oldOnes;
        } else if (left.ini == newFile) {
            ++newOnes;
        } else {
            broken << "\n  killed at write " << n << ": " << Described(left.ini);
            // What the start after such a kill reads; the sweep goes on from the old file.
            if (!NextStartReads(left))
                unread.append(" ").append(std::to_string(n));
            left.ini = kOldFile;
        }
    }
    std::printf("killed at each of %d writes: the old file %d times, the new one %d, "
                "neither %d\n",
                writes, oldOnes, newOnes, writes - oldOnes - newOnes);
    EXPECT_TRUE(broken.str().empty())
        << "the settings file is neither the old one nor the new one:" << broken.str();

    // The next start after the last kill reads the file, and its save removes the copy.
    StartTraced(left, "");
    if (!m_readIt)
        unread.append(" ").append(std::to_string(writes));
    WaitForEnd();
    EXPECT_EQ("", unread) << "the starts after the kills at these writes did not read the "
                             "stored unit";
    const Left last = WhatIsLeft();
    EXPECT_EQ(newFile, last.ini.value_or("<none>"));
    EXPECT_FALSE(last.copy) << "the copy a killed save left is still there: "
                            << Described(last.copy);
}

TEST_F(InterruptedSave, AKillAtARandomMomentOfASlowSaveLeavesTheOldFileOrTheNewOne)
{
    // 10 ms more for every write: the save takes the best part of a second.
    const std::string slow = "-e inject=write:delay_exit=10000";
    auto started = std::chrono::steady_clock::now();
    StartTraced({kOldFile, std::nullopt}, slow,
                [&] { started = std::chrono::steady_clock::now(); });
    WaitForEnd();
    const auto took = std::chrono::steady_clock::now() - started;
    const std::optional<std::string> newFile = App().ReadIni();
    ASSERT_TRUE(newFile && *newFile != kOldFile) << "the slow save wrote nothing";
    const long saveMs =
        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count());

    // One moment at random in each eighth of the save, from the key to the end.
    constexpr int kKills = 8;
    std::mt19937 random(20);
    std::uniform_int_distribution<long> within(0, saveMs / kKills);
    Left left{kOldFile, std::nullopt};
    std::ostringstream broken;
    std::ostringstream moments;
    int oldOnes = 0;
    int newOnes = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const long ms = kill * saveMs / kKills + within(random);
        StartTraced({kOldFile, left.copy}, slow, [&] {
            char command[96];
            std::snprintf(command, sizeof command,
                          "{ sleep %ld.%03ld; kill -KILL %d; } >/dev/null 2>&1 </dev/null &",
                          ms / 1000, ms % 1000, m_pid);
            RunUnixCommand(command);
        });
        EXPECT_TRUE(m_readIt) << "the start after a kill did not read the file";
        WaitForEnd();
        left = WhatIsLeft();
        moments << " " << ms << " ms";
        if (left.ini == kOldFile) {
            ++oldOnes;
            moments << ": old,";
        } else if (left.ini == newFile) {
            ++newOnes;
            moments << ": new,";
        } else {
            broken << "\n  killed " << ms << " ms in: " << Described(left.ini);
            moments << (NextStartReads(left) ? ": neither," : ": neither, not read,");
            left.ini = kOldFile;
        }
    }
    std::printf("killed at %d moments of a save of %ld ms (%s): the old file %d times, the new "
                "one %d, neither %d\n",
                kKills, saveMs, moments.str().c_str(), oldOnes, newOnes,
                kKills - oldOnes - newOnes);
    EXPECT_TRUE(broken.str().empty())
        << "the settings file is neither the old one nor the new one:" << broken.str();
}

struct FullDiskCase {
    const char* name;
    // The first write that finds the disk full, of the writes of a whole save.
    int (*firstFailing)(int writes);

    friend void PrintTo(const FullDiskCase& c, std::ostream* out) { *out << c.name; }
};

class FullDiskSave : public InterruptedSave, public testing::WithParamInterface<FullDiskCase> {};

// Every write from the Nth on fails as on a full disk. Wine's profile functions do not
// report that; the old file stays all the same, the copy goes, and the user is told.
TEST_P(FullDiskSave, LeavesTheOldFileAndSaysSo)
{
    int writes = 0;
    NewFile(&writes);
    const int first = GetParam().firstFailing(writes);
    StartTraced({kOldFile, std::nullopt},
                "-e inject=write:error=ENOSPC:when=" + std::to_string(first) + "+");
    const HWND box = App().WaitForPopup(kAppCaption);
    ASSERT_TRUE(box) << "no message about the unsaved settings";
    PressKeyIn(VK_RETURN, box);
    WaitForEnd();
    const Left left = WhatIsLeft();
    EXPECT_EQ(kOldFile, left.ini.value_or("<none>"));
    EXPECT_FALSE(left.copy) << "the copy is left beside the file";
}

INSTANTIATE_TEST_SUITE_P(Writes, FullDiskSave,
                         testing::Values(FullDiskCase{"FromTheCopy", [](int) { return 1; }},
                                         FullDiskCase{"FromTheFirstKey", [](int) { return 2; }},
                                         FullDiskCase{"FromHalfWay", [](int w) { return w / 2; }},
                                         FullDiskCase{"AtTheLastWrite", [](int w) { return w; }}),
                         CaseName());

// Another program holds the settings file for a moment as the program saves (a virus
// scanner, an indexer): the save waits for it and goes through. Held without sharing,
// the file cannot be read for the copy; held for reading with every sharing, Wine
// still renames over no file that is open.
struct HoldCase {
    const char* name;
    DWORD sharing;

    friend void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
};

class HeldForAMoment : public PxtapeTest, public testing::WithParamInterface<HoldCase> {};

TEST_P(HeldForAMoment, TheSaveWaitsAndGoesThrough)
{
    Launch({.ini = kOldFile});
    const HANDLE held = CreateFileW(App().IniPath().c_str(), GENERIC_READ, GetParam().sharing,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held) << "the file cannot be held";
    PressKeyIn(VK_ESCAPE);
    // Shorter than the second the save waits for.
    Sleep(300);
    CloseHandle(held);
    ASSERT_TRUE(App().WaitForExit()) << "the program does not end (a message box?)";
    const std::string saved = App().ReadIni().value_or("");
    EXPECT_EQ("7.000000", IniValue(saved, "MainDlg", "UserUnit").value_or("<none>"));
    EXPECT_EQ("yes", IniValue(saved, "Other", "Kept").value_or("<none>"));
    EXPECT_FALSE(ReadFileText(App().ExeFolder() / kCopyName)) << "the copy is still there";
}

INSTANTIATE_TEST_SUITE_P(Holds, HeldForAMoment,
                         testing::Values(HoldCase{"WithoutSharing", 0},
                                         HoldCase{"ForReading", FILE_SHARE_READ | FILE_SHARE_WRITE |
                                                                    FILE_SHARE_DELETE}),
                         CaseName());

// A copy that a killed save left is not read, and the next save removes it. No strace
// needed: the copy is laid there by hand.
class LeftoverCopy : public PxtapeTest {};

TEST_F(LeftoverCopy, IsNotReadAndGoesWithTheNextSave)
{
    Launch({.ini = kOldFile, .beforeStart = [](const fs::path& folder) {
                WriteFileText(folder / kCopyName, "[MainDlg]\r\nUserUnit=3\r\n[Half");
            }});
    EXPECT_EQ(kStoredUnit, Field(IDC_USER_UNIT));
    PressKeyIn(VK_ESCAPE);
    ASSERT_TRUE(App().WaitForExit());
    const std::string saved = App().ReadIni().value_or("");
    EXPECT_EQ("7.000000", IniValue(saved, "MainDlg", "UserUnit").value_or("<none>"));
    EXPECT_EQ("yes", IniValue(saved, "Other", "Kept").value_or("<none>"));
    EXPECT_FALSE(ReadFileText(App().ExeFolder() / kCopyName)) << "the copy is still there";
}

}  // namespace
}  // namespace e2e
