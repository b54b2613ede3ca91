// The save of a project's two files, stopped or failed after every one of
// its steps: afterwards, and after the recovery an open makes, the files are
// the previous project or the new one, byte for byte, and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "save_protocol.h"
#include "test_document.h"

namespace {

const std::string PROJECT = "C:\\Work\\Demo.TL2";
const std::string DATA = "C:\\Work\\Demo.DAT";

void nameProject(MenuDocument& doc, const std::string& name) {
    ASSERT_LT(name.size(), sizeof doc.fileName);
    std::memcpy(doc.fileName, name.c_str(), name.size() + 1);
    doc.extensionOffset = static_cast<uint16_t>(name.rfind('.') + 1);
}

// Three menus that differ in every file: sizes, keys and texts.
struct Menu {
    TestDocument t;
    explicit Menu(int variant, const std::string& project = PROJECT) {
        nameProject(t.doc, project);
        std::strcpy(t.doc.setup->cdroot, "C:\\CD");
        std::strcpy(t.doc.setup->menudir, "C:\\CD\\MENU");
        t.doc.setup->options = static_cast<uint32_t>(variant);
        for (int g = 0; g < variant; ++g) {
            GroupRecord* added = insertGroup(t.doc, 0);
            std::snprintf(added->name, sizeof added->name, "Group %d of %d", g, variant);
            insertItem(t.doc, 0, 0);
            std::snprintf(groupIcon(t.doc, 0), PATH_WIDTH, "C:\\Icons\\%d.ico", g);
        }
        if (variant % 2) std::strcpy(t.doc.mainIconPath, "C:\\Icons\\Main.ico");
    }
    SaveOutcome saveOn(MemoryFileSystem& fs) {
        return saveProjectPair(fs, t.doc, ("Menu " + std::to_string(t.doc.setup->options)).c_str());
    }
};

struct Pair {
    std::optional<std::string> project;
    std::optional<std::string> data;
    bool operator==(const Pair&) const = default;
};

std::optional<std::string> fileOf(const MemoryFileSystem& fs, const std::string& name) {
    auto found = fs.files.find(name);
    if (found == fs.files.end()) return std::nullopt;
    return found->second;
}

Pair pairOf(const MemoryFileSystem& fs) { return {fileOf(fs, PROJECT), fileOf(fs, DATA)}; }

std::vector<std::string> traces(const MemoryFileSystem& fs) {
    std::vector<std::string> left;
    for (const auto& [name, bytes] : fs.files)
        if (name != PROJECT && name != DATA) left.push_back(name);
    return left;
}

// Where a save starts from.
struct Start {
    const char* what;
    bool previousProject;
    bool previousData;
    bool interruptedCommit;  // an earlier save stopped after its commit, not yet recovered
};

const Start STARTS[] = {
    {"a saved project", true, true, false},
    {"no project yet", false, false, false},
    {"a project whose data file is gone", true, false, false},
    {"an earlier save stopped after its commit", true, true, true},
};

// The first step after which the commit is on disk.
int commitStep(const MemoryFileSystem& start, Menu& menu) {
    for (int k = 0;; ++k) {
        MemoryFileSystem fs = start;
        fs.restart();
        fs.crashAt = k;
        menu.saveOn(fs);
        if (fs.files.count("C:\\Work\\Demo.~PC")) return k;
        if (!fs.crashed) return -1;
    }
}

struct Fixture {
    MemoryFileSystem fs;
    std::vector<Pair> previous;  // what a save that did not happen leaves
    Pair saved;                  // what the new save leaves
};

Fixture prepare(const Start& start) {
    Fixture f;
    Menu older(1), old(3), next(2);
    if (start.previousProject) EXPECT_EQ(older.saveOn(f.fs), SaveOutcome::Saved);
    if (!start.previousData) f.fs.files.erase(DATA);
    f.previous.push_back(pairOf(f.fs));
    if (start.interruptedCommit) {
        MemoryFileSystem after = f.fs;
        EXPECT_EQ(old.saveOn(after), SaveOutcome::Saved);
        f.previous.push_back(pairOf(after));
        const int commit = commitStep(f.fs, old);
        EXPECT_GE(commit, 0);
        f.fs.restart();
        f.fs.crashAt = commit;
        old.saveOn(f.fs);
        f.fs.restart();
    }
    f.fs.restart();
    MemoryFileSystem clean = f.fs;
    EXPECT_EQ(next.saveOn(clean), SaveOutcome::Saved);
    f.saved = pairOf(clean);
    EXPECT_TRUE(traces(clean).empty());
    return f;
}

int stepsOfSave(const Fixture& f) {
    MemoryFileSystem fs = f.fs;
    Menu(2).saveOn(fs);
    return fs.steps;
}

bool isOneOf(const Pair& pair, const std::vector<Pair>& allowed) {
    for (const Pair& p : allowed)
        if (p == pair) return true;
    return false;
}

TEST(SaveProtocol, ASaveThatRunsThroughLeavesTheNewPairAndNoTrace) {
    for (const Start& start : STARTS) {
        SCOPED_TRACE(start.what);
        Fixture f = prepare(start);
        ASSERT_EQ(Menu(2).saveOn(f.fs), SaveOutcome::Saved);
        EXPECT_EQ(pairOf(f.fs), f.saved);
        EXPECT_TRUE(traces(f.fs).empty());
        ASSERT_TRUE(f.saved.project.has_value() && f.saved.data.has_value());
        EXPECT_EQ(f.saved.project->rfind("[MAIN]\r\ndatfile=" + DATA + "\r\ncdroot=C:\\CD\r\n", 0), 0u);
        EXPECT_EQ(f.saved.data->size(), groupBlockSize(2) + 16 + itemTableSize(2));
        EXPECT_STREQ(f.saved.data->c_str(), "Menu 2");
    }
}

// Every stop, then the recovery an open makes, which may itself be stopped
// after any of its steps and run again.
TEST(SaveProtocol, AStopAfterAnyStepRecoversToThePreviousOrTheNewProject) {
    for (const Start& start : STARTS) {
        SCOPED_TRACE(start.what);
        const Fixture f = prepare(start);
        const int steps = stepsOfSave(f);
        bool sawPrevious = false, sawNew = false;
        for (int k = 0; k < steps; ++k) {
            SCOPED_TRACE("stopped after step " + std::to_string(k));
            MemoryFileSystem crashed = f.fs;
            crashed.crashAt = k;
            Menu(2).saveOn(crashed);
            ASSERT_TRUE(crashed.crashed);
            crashed.restart();

            SaveNames names;
            ASSERT_TRUE(saveNames(PROJECT.c_str(), static_cast<uint16_t>(PROJECT.size() - 3), names));
            // j: the step the recovery itself is stopped at, until it runs through.
            for (int j = 0;; ++j) {
                MemoryFileSystem reopened = crashed;
                reopened.crashAt = j;
                const Recovery recovery = recoverInterruptedSave(reopened, names);
                const bool stoppedAgain = reopened.crashed;
                if (stoppedAgain) {
                    reopened.restart();
                    EXPECT_NE(recoverInterruptedSave(reopened, names), Recovery::Failed);
                }
                const Pair pair = pairOf(reopened);
                const bool previous = isOneOf(pair, f.previous);
                EXPECT_TRUE(previous || pair == f.saved);
                EXPECT_EQ(traces(reopened), std::vector<std::string>{});
                if (stoppedAgain) continue;
                // The message tells what the author gets (the earlier save's
                // completion is the previous project here).
                ASSERT_NE(recovery, Recovery::Failed);
                if (recovery == Recovery::Completed && !start.interruptedCommit) EXPECT_EQ(pair, f.saved);
                if (recovery == Recovery::Discarded) EXPECT_TRUE(previous);
                (previous ? sawPrevious : sawNew) = true;
                break;
            }
        }
        EXPECT_TRUE(sawPrevious);
        EXPECT_TRUE(sawNew);
    }
}

TEST(SaveProtocol, AFailureAtAnyStepKeepsThePreviousProjectAndIsReported) {
    const StepFailure failures[] = {StepFailure::DiskFull, StepFailure::AccessDenied, StepFailure::SharingViolation};
    for (const Start& start : STARTS) {
        SCOPED_TRACE(start.what);
        const Fixture f = prepare(start);
        const int steps = stepsOfSave(f);
        for (StepFailure failure : failures) {
            for (int k = 0; k < steps; ++k) {
                SCOPED_TRACE("failed at step " + std::to_string(k) + " as " + std::to_string(int(failure)));
                MemoryFileSystem fs = f.fs;
                fs.failAt = k;
                fs.failure = failure;
                const SaveOutcome outcome = Menu(2).saveOn(fs);
                if (outcome == SaveOutcome::Saved) {
                    // Only the removal of the previous data's copy may fail
                    // once all is in place; the next open removes it.
                    EXPECT_EQ(k, steps - 1);
                    EXPECT_EQ(pairOf(fs), f.saved);
                } else if (!start.interruptedCommit) {
                    EXPECT_EQ(outcome, SaveOutcome::Failed);
                    EXPECT_EQ(pairOf(fs), f.previous.front());
                    EXPECT_TRUE(traces(fs).empty()) << traces(fs).front();
                } else {
                    // The earlier save's traces may wait for the next open.
                    EXPECT_EQ(outcome, SaveOutcome::Failed);
                }
                fs.restart();
                SaveNames names;
                ASSERT_TRUE(saveNames(PROJECT.c_str(), static_cast<uint16_t>(PROJECT.size() - 3), names));
                EXPECT_NE(recoverInterruptedSave(fs, names), Recovery::Failed);
                EXPECT_TRUE(traces(fs).empty());
                if (outcome != SaveOutcome::Saved) EXPECT_TRUE(isOneOf(pairOf(fs), f.previous));
            }
        }
    }
}

// A failure, then a stop while the save undoes what it did.
TEST(SaveProtocol, AStopWhileAFailedSaveIsUndoneStillRecovers) {
    for (const Start& start : STARTS) {
        SCOPED_TRACE(start.what);
        const Fixture f = prepare(start);
        const int steps = stepsOfSave(f);
        SaveNames names;
        ASSERT_TRUE(saveNames(PROJECT.c_str(), static_cast<uint16_t>(PROJECT.size() - 3), names));
        for (int k = 0; k < steps; ++k) {
            for (int j = k + 1;; ++j) {
                SCOPED_TRACE("failed at step " + std::to_string(k) + ", stopped after " + std::to_string(j));
                MemoryFileSystem fs = f.fs;
                fs.failAt = k;
                fs.crashAt = j;
                Menu(2).saveOn(fs);
                if (!fs.crashed) break;
                fs.restart();
                EXPECT_NE(recoverInterruptedSave(fs, names), Recovery::Failed);
                const Pair pair = pairOf(fs);
                EXPECT_TRUE(isOneOf(pair, f.previous) || pair == f.saved);
                EXPECT_TRUE(traces(fs).empty());
            }
        }
    }
}

TEST(SaveProtocol, ProtectedTargetsAreRefusedBeforeAnythingIsWritten) {
    const char* const protectedNames[] = {"project", "data", "data as a folder", "project as a folder"};
    for (const char* what : protectedNames) {
        SCOPED_TRACE(what);
        Fixture f = prepare(STARTS[0]);
        const std::string target = std::strstr(what, "project") ? PROJECT : DATA;
        if (std::strstr(what, "folder")) {
            f.fs.files.erase(target);
            f.fs.folders.insert(target);
        } else {
            f.fs.readOnly.insert(target);
        }
        const MemoryFileSystem before = f.fs;
        EXPECT_EQ(Menu(2).saveOn(f.fs), SaveOutcome::Refused);
        EXPECT_EQ(f.fs.files, before.files);
    }
}

// The traces are as long as the project's name, so a project whose full
// path just fits is saved like any other.
TEST(SaveProtocol, AProjectOfTheLongestPathSaves) {
    const std::string folder = "C:\\" + std::string(PATH_WIDTH - 1 - 3 - 9, 'F');
    const std::string longest = folder + "\\Demo.TL2";
    ASSERT_EQ(longest.size(), PATH_WIDTH - 1);
    MemoryFileSystem fs;
    Menu menu(2, longest);
    ASSERT_EQ(menu.saveOn(fs), SaveOutcome::Saved);
    SaveNames names;
    ASSERT_TRUE(saveNames(longest.c_str(), static_cast<uint16_t>(longest.size() - 3), names));
    for (const auto& trace : names.traces) EXPECT_EQ(std::strlen(trace), longest.size());
    EXPECT_EQ(fs.files.size(), 2u);
    EXPECT_TRUE(fs.files.count(folder + "\\Demo.DAT"));
}

// An open after a first save was stopped while being undone: the new data is
// in place, the commit taken back, and an empty previous data file says
// there was none. When that mark cannot be read, the undo must stop rather
// than take it for data and put an empty data file in place.
TEST(SaveProtocol, AnUnreadableMarkOfNoPreviousDataStopsTheUndoInsteadOfGuessing) {
    SaveNames names;
    ASSERT_TRUE(saveNames(PROJECT.c_str(), static_cast<uint16_t>(PROJECT.size() - 3), names));
    MemoryFileSystem fs;
    fs.files[DATA] = "the new data";
    fs.files[names.trace(SaveTrace::PreviousData)] = "";
    fs.files[names.trace(SaveTrace::Undoing)] = "the new project";
    const MemoryFileSystem before = fs;
    fs.failAt = 0;  // the first step reads the mark
    EXPECT_EQ(recoverInterruptedSave(fs, names), Recovery::Failed);
    EXPECT_EQ(fs.files, before.files);

    fs.restart();
    EXPECT_EQ(recoverInterruptedSave(fs, names), Recovery::Discarded);
    EXPECT_EQ(pairOf(fs), (Pair{std::nullopt, std::nullopt}));
    EXPECT_TRUE(traces(fs).empty());
}

TEST(SaveProtocol, TracesOfAnotherProjectInTheFolderAreLeftAlone) {
    MemoryFileSystem fs;
    fs.files["C:\\Work\\Other.~PC"] = "another project's commit";
    fs.files["C:\\Work\\Other.TL2"] = "another project";
    ASSERT_EQ(Menu(2).saveOn(fs), SaveOutcome::Saved);
    EXPECT_EQ(fs.files["C:\\Work\\Other.~PC"], "another project's commit");
    EXPECT_EQ(fs.files["C:\\Work\\Other.TL2"], "another project");
}

}  // namespace
