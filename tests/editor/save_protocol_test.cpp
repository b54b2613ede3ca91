// The save of a project's two files, stopped or failed after every one of
// its steps: afterwards, and after the recovery an open makes, the files are
// the previous project or the new one, byte for byte, and nothing else.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "memory_file_system.h"
#include "save_protocol.h"
#include "test_document.h"

namespace {

// These fixed names are shared by most tests; the data file sits beside the project with the DAT
// extension.
const std::string PROJECT = "C:\\Work\\Demo.TL2";
const std::string DATA = "C:\\Work\\Demo.DAT";

// Copies the path with its terminator and sets extensionOffset one past the last dot.
// "C:\Work\Demo.TL2" is 16 characters with the dot at 12, so the offset is 13, which is the size -
// 3 the tests pass to saveNames.
void nameProject(MenuDocument& doc, const std::string& name) {
    // An ASSERT returns only from this helper, so the caller goes on with fileName as it was.
    ASSERT_LT(name.size(), sizeof doc.fileName);
    std::memcpy(doc.fileName, name.c_str(), name.size() + 1);
    doc.extensionOffset = static_cast<uint16_t>(name.rfind('.') + 1);
}

// Three menus that differ in every file: sizes, keys and texts.
struct Menu {
    TestDocument t;
    // Variant n inserts n groups, each at position 0 with one item, so groupIcon(t.doc, 0) is
    // always the group just added. It also sets options to n and gives odd variants a main icon.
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
        // The data file's title is "Menu " plus the options value, for example "Menu 2" for
        // Menu(2), and tests read it back.
        return saveProjectPair(fs, t.doc, ("Menu " + std::to_string(t.doc.setup->options)).c_str());
    }
};

struct Pair {
    // Each side is optional, so a missing file differs from an empty one. The defaulted ==
    // compares both sides.
    std::optional<std::string> project;
    std::optional<std::string> data;
    bool operator==(const Pair&) const = default;
};

std::optional<std::string> fileOf(const MemoryFileSystem& fs, const std::string& name) {
    auto found = fs.files.find(name);
    // An absent name gives nullopt; otherwise the bytes are returned.
    if (found == fs.files.end()) return std::nullopt;
    return found->second;
}

Pair pairOf(const MemoryFileSystem& fs) { return {fileOf(fs, PROJECT), fileOf(fs, DATA)}; }

// Every file in the store other than the pair counts as a trace, whatever its name.
std::vector<std::string> traces(const MemoryFileSystem& fs) {
    std::vector<std::string> left;
    for (const auto& [name, bytes] : fs.files)
        if (name != PROJECT && name != DATA) left.push_back(name);
    return left;
}

// Where a save starts from.
struct Start {
    const char* what;
    // When set, prepare saves Menu(1) before the test's save.
    bool previousProject;
    // When clear, prepare erases that save's data file.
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
    // Each step k is tried on a fresh copy of start, crashing after it, until the commit file
    // Demo.~PC exists. If a copy runs through before that, no step commits and -1 comes back.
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

// previous[0] is the store as the start leaves it. For an interrupted commit, the pair that a full
// Menu(3) save gives is also allowed, since recovery may complete that save. saved is a full
// Menu(2) save on a copy, which must leave no trace even from that start.
Fixture prepare(const Start& start) {
    Fixture f;
    Menu older(1), old(3), next(2);
    if (start.previousProject) EXPECT_EQ(older.saveOn(f.fs), SaveOutcome::Saved);
    // For "no project yet" nothing was saved, so this erases nothing.
    if (!start.previousData) f.fs.files.erase(DATA);
    f.previous.push_back(pairOf(f.fs));
    if (start.interruptedCommit) {
        MemoryFileSystem after = f.fs;
        EXPECT_EQ(old.saveOn(after), SaveOutcome::Saved);
        f.previous.push_back(pairOf(after));
        // The commit step is found on copies, and only then is the real store crashed at it.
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

// Counts the steps of an unbroken Menu(2) save from the fixture's store. This count bounds k in
// the crash and failure loops.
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
        // rfind with position 0 finds the prefix only at the start, so the result is 0 exactly
        // when the text opens with the [MAIN], datfile and cdroot lines.
        EXPECT_EQ(f.saved.project->rfind("[MAIN]\r\ndatfile=" + DATA + "\r\ncdroot=C:\\CD\r\n", 0), 0u);
        // Menu(2) has two groups with one item each, so the sizes come from groupBlockSize(2) and
        // itemTableSize(2) with 16 bytes between them.
        EXPECT_EQ(f.saved.data->size(), groupBlockSize(2) + 16 + itemTableSize(2));
        EXPECT_STREQ(f.saved.data->c_str(), "Menu 2");
    }
}

// Every stop, then the recovery an open makes, which may itself be stopped
// after any of its steps and run again.
TEST(SaveProtocol, AStopAfterAnyStepRecoversToThePreviousOrTheNewProject) {
    // For every step k a copy is crashed after it. The reopened store's recovery is then crashed
    // at j = 0, 1, ... until some j where it runs through. Every result must be an allowed
    // previous pair or the new one, with no trace.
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
            // PROJECT.size() - 3 is the extension offset, which is 13 here.
            ASSERT_TRUE(saveNames(PROJECT.c_str(), static_cast<uint16_t>(PROJECT.size() - 3), names));
            // j: the step the recovery itself is stopped at, until it runs through.
            for (int j = 0;; ++j) {
                MemoryFileSystem reopened = crashed;
                reopened.crashAt = j;
                const Recovery recovery = recoverInterruptedSave(reopened, names);
                const bool stoppedAgain = reopened.crashed;
                if (stoppedAgain) {
                    reopened.restart();
                    // A recovery that was stopped once must not fail when it runs again over what
                    // it left.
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
                // From an interrupted commit, Completed may mean the earlier save's pair, which
                // counts as previous. So the exact new pair is required only from the other
                // starts.
                if (recovery == Recovery::Completed && !start.interruptedCommit) EXPECT_EQ(pair, f.saved);
                if (recovery == Recovery::Discarded) EXPECT_TRUE(previous);
                (previous ? sawPrevious : sawNew) = true;
                // This leaves the j loop once a recovery has run through unstopped.
                break;
            }
        }
        EXPECT_TRUE(sawPrevious);
        EXPECT_TRUE(sawNew);
    }
}

TEST(SaveProtocol, AFailureAtAnyStepKeepsThePreviousProjectAndIsReported) {
    // Each kind of failure is injected at every step k through failAt and failure.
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
                // Saved is accepted only in the cases the next comment names, and then the pair
                // must already be the new one.
                if (outcome == SaveOutcome::Saved) {
                    // Only the removals of the leftovers may fail once all is
                    // in place (the previous data's copy, then the record that
                    // vouches for it); the next open removes them.
                    EXPECT_TRUE(k == steps - 1 || (k == steps - 2 && start.previousData)) << k;
                    EXPECT_EQ(pairOf(fs), f.saved);
                } else if (!start.interruptedCommit) {
                    EXPECT_EQ(outcome, SaveOutcome::Failed);
                    EXPECT_EQ(pairOf(fs), f.previous.front());
                    // The streamed front() is evaluated only when the expectation fails, that is,
                    // when traces is not empty.
                    EXPECT_TRUE(traces(fs).empty()) << traces(fs).front();
                } else {
                    // The earlier save's traces may wait for the next open.
                    EXPECT_EQ(outcome, SaveOutcome::Failed);
                }
                // Whatever the outcome, a restart and an open's recovery must not fail and must
                // clear every trace. After a failed save, the pair must be one of the previous
                // ones.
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
    // The failure at step k sets off the save's undo. A crash is then placed at each later step j,
    // until some j lies beyond the whole save and the loop breaks. Each crashed store must recover
    // to an allowed pair without traces.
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
    // strstr picks the target: names containing "project" use PROJECT and the rest use DATA. The
    // "folder" cases replace the file with a folder of that name, and the others mark it
    // read-only.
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
        // Refused means no file changed at all, not even a temporary one.
        EXPECT_EQ(f.fs.files, before.files);
    }
}

// The traces are as long as the project's name, so a project whose full
// path just fits is saved like any other.
TEST(SaveProtocol, AProjectOfTheLongestPathSaves) {
    // "C:\" takes 3 characters and "\Demo.TL2" takes 9, so the run of F makes the path exactly
    // PATH_WIDTH - 1 long.
    const std::string folder = "C:\\" + std::string(PATH_WIDTH - 1 - 3 - 9, 'F');
    const std::string longest = folder + "\\Demo.TL2";
    ASSERT_EQ(longest.size(), PATH_WIDTH - 1);
    MemoryFileSystem fs;
    Menu menu(2, longest);
    ASSERT_EQ(menu.saveOn(fs), SaveOutcome::Saved);
    SaveNames names;
    ASSERT_TRUE(saveNames(longest.c_str(), static_cast<uint16_t>(longest.size() - 3), names));
    // Every trace name has the project's length, so none overflows where the project itself fits.
    for (const auto& trace : names.traces) EXPECT_EQ(std::strlen(trace), longest.size());
    // After the save, only the data file and the project remain.
    EXPECT_EQ(fs.files.size(), 2u);
    EXPECT_TRUE(fs.files.count(folder + "\\Demo.DAT"));
}

// A project opened under a trace's name is refused a save (it would be its
// own trace), and its file is left as it lies.
TEST(SaveProtocol, AProjectNamedAsATraceIsNotSavedOverItself) {
    // Lower-case "~pb" and "~sw" are rejected like the upper-case names. A document named so is
    // refused, and its file keeps its one text.
    for (const char* extension : {"~DN", "~PN", "~DO", "~PC", "~pb", "~SR", "~sw"}) {
        SCOPED_TRACE(extension);
        const std::string project = std::string("C:\\Work\\Demo.") + extension;
        SaveNames names;
        EXPECT_FALSE(saveNames(project.c_str(), static_cast<uint16_t>(project.size() - 3), names));
        MemoryFileSystem fs;
        fs.files[project] = "the author's project";
        EXPECT_EQ(Menu(2, project).saveOn(fs), SaveOutcome::Refused);
        EXPECT_EQ(fs.files.size(), 1u);
        EXPECT_EQ(fs.files[project], "the author's project");
    }
}

TEST(SaveProtocol, TracesOfAnotherProjectInTheFolderAreLeftAlone) {
    MemoryFileSystem fs;
    fs.files["C:\\Work\\Other.~PC"] = "another project's commit";
    fs.files["C:\\Work\\Other.TL2"] = "another project";
    // The save of Demo must neither be blocked by Other's commit file nor touch either of Other's
    // files.
    ASSERT_EQ(Menu(2).saveOn(fs), SaveOutcome::Saved);
    EXPECT_EQ(fs.files["C:\\Work\\Other.~PC"], "another project's commit");
    EXPECT_EQ(fs.files["C:\\Work\\Other.TL2"], "another project");
}

// ---------------------------------------------------------------------------
// Files under the traces' names that no save of this project left as they
// lie: recovery moves and removes nothing, says which files it did not
// trust, and the save will not write over them.

SaveNames namesOf(const std::string& project) {
    SaveNames names;
    // EXPECT rather than ASSERT, so a rejected name records a failure and still returns names.
    EXPECT_TRUE(saveNames(project.c_str(), static_cast<uint16_t>(project.size() - 3), names));
    return names;
}

// The traces a save of Menu(2) leaves when it stops just before or just
// after its commit, beside the pair Menu(1) saved.
MemoryFileSystem stoppedSave(bool afterCommit, const std::string& project = PROJECT) {
    // Menu(1) is saved first. Probes then crash a Menu(2) save at k = 0, 1, ... until its commit
    // trace appears. A probe that runs through first ends the search with commit still -1, which
    // the EXPECT below reports.
    MemoryFileSystem fs;
    EXPECT_EQ(Menu(1, project).saveOn(fs), SaveOutcome::Saved);
    fs.restart();
    Menu next(2, project);
    int commit = -1;
    for (int k = 0; commit < 0; ++k) {
        MemoryFileSystem probe = fs;
        probe.crashAt = k;
        next.saveOn(probe);
        if (!probe.crashed) break;
        if (probe.files.count(std::string(namesOf(project).trace(SaveTrace::Committed)))) commit = k;
    }
    EXPECT_GE(commit, 0);
    // commit - 1 is the last step before the commit file exists.
    fs.crashAt = afterCommit ? commit : commit - 1;
    next.saveOn(fs);
    EXPECT_TRUE(fs.crashed);
    fs.restart();
    return fs;
}

// Builds a trace name in C:\Work from a bare extension such as "~PC".
std::string trace(const char* extension) { return "C:\\Work\\Demo." + std::string(extension); }

// Each case starts from a Menu(1) pair or from real after-commit traces, then lays foreign or
// altered files. Recovery must report Untrusted, move and remove nothing, and name the files in
// one message. A Menu(4) save under the opened name must stop the same way.
TEST(SaveProtocol, FilesNamedLikeTracesThatAreNotThisSavesAreLeftAsTheyLie) {
    const std::string backup = "C:\\Work\\Demo.BAK";
    const struct Case {
        const char* what;
        bool realTraces;  // a save stopped after its commit left its own first
        std::function<void(MemoryFileSystem&)> lay;
        std::string opened;
        const char* named;  // the files the one message names
    } cases[] = {
        {"text in the commit's place", false, [](MemoryFileSystem& fs) { fs.files[trace("~PC")] = "a text\r\n"; },
         PROJECT, "Demo.~PC"},
        {"an empty file in the commit's place", false, [](MemoryFileSystem& fs) { fs.files[trace("~PC")] = ""; },
         PROJECT, "Demo.~PC"},
        {"a folder in the commit's place", false,
         [](MemoryFileSystem& fs) { fs.folders.insert(trace("~PC")); }, PROJECT, "Demo.~PC"},
        {"a stale undo beside an empty previous data", false,
         [](MemoryFileSystem& fs) {
             // A project text where the undo copy would lie, beside an empty file in the previous
             // data's place.
             fs.files[trace("~PB")] = "[MAIN]\r\n";
             fs.files[trace("~DO")] = "";
         },
         PROJECT, "Demo.~DO, Demo.~PB"},
        {"a huge record", false,
         [](MemoryFileSystem& fs) {
             // The record starts with the 8 bytes of SAVE_RECORD_MAGIC but runs 1 MiB past them.
             fs.files[trace("~SR")] = std::string(SAVE_RECORD_MAGIC, 8) + std::string(1 << 20, 'x');
         },
         PROJECT, "Demo.~SR"},
        {"a file where the record is made", false, [](MemoryFileSystem& fs) { fs.files[trace("~SW")] = "x"; },
         PROJECT, "Demo.~SW"},
        {"a save's traces with a huge new data file", true,
         [](MemoryFileSystem& fs) { fs.files[trace("~DN")] = std::string(16 << 20, 'x'); }, PROJECT,
         "Demo.~DN, Demo.~DO, Demo.~PC, Demo.~SR"},
        {"a save's traces with the commit read-only", true,
         [](MemoryFileSystem& fs) { fs.readOnly.insert(trace("~PC")); }, PROJECT,
         "Demo.~DN, Demo.~DO, Demo.~PC, Demo.~SR"},
        {"a save's traces with one byte of the record changed", true,
         [](MemoryFileSystem& fs) { fs.files[trace("~SR")][70] ^= 1; }, PROJECT,
         "Demo.~DN, Demo.~DO, Demo.~PC, Demo.~SR"},
        {"a save's traces with the new data changed", true,
         [](MemoryFileSystem& fs) { fs.files[trace("~DN")][5] ^= 1; }, PROJECT,
         "Demo.~DN, Demo.~DO, Demo.~PC, Demo.~SR"},
        {"traces of a project of the same name in another folder", false,
         [](MemoryFileSystem& fs) {
             // A same-named project's traces, crashed after its commit in C:\Other, are copied
             // into C:\Work. substr(9) drops "C:\Other\", which is 9 characters.
             const MemoryFileSystem other = stoppedSave(true, "C:\\Other\\Demo.TL2");
             for (const auto& [name, bytes] : other.files)
                 if (name.find(".~") != std::string::npos) fs.files["C:\\Work\\" + name.substr(9)] = bytes;
         },
         PROJECT, "Demo.~DN, Demo.~DO, Demo.~PC, Demo.~SR"},
        {"stale traces beside a pair restored from a backup", true,
         [](MemoryFileSystem& fs) {
             // Both files of the pair change after the traces were left, as a restore from a
             // backup would change them.
             fs.files[PROJECT] += "; restored\r\n";
             fs.files[DATA][7] ^= 1;
         },
         PROJECT, "Demo.~DN, Demo.~DO, Demo.~PC, Demo.~SR"},
        {"the project's traces while its backup is opened", true,
         [backup](MemoryFileSystem& fs) { fs.files[backup] = fs.files[PROJECT]; }, backup,
         "Demo.~DN, Demo.~DO, Demo.~PC, Demo.~SR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases with real traces then alter them: a 16 MiB new data file, a read-only commit,
        // one flipped bit in the record or in the new data, changed pair files, or an opened
        // backup.
        MemoryFileSystem fs = c.realTraces ? stoppedSave(true) : MemoryFileSystem();
        if (!c.realTraces) EXPECT_EQ(Menu(1).saveOn(fs), SaveOutcome::Saved);
        c.lay(fs);
        const MemoryFileSystem before = fs;
        // Names come from the opened file. Demo.BAK gives the same trace names as Demo.TL2, since
        // only the extension differs, while the record names Demo.TL2.
        const SaveNames names = namesOf(c.opened);

        // The recovery fills this in, and untrustedMessage turns it into the message's list of
        // files.
        uint32_t untrusted = 0;
        EXPECT_EQ(recoverInterruptedSave(fs, names, &untrusted), Recovery::Untrusted);
        EXPECT_EQ(fs.files, before.files);
        EXPECT_EQ(fs.folders, before.folders);
        char text[RECOVERY_TEXT_WIDTH];
        untrustedMessage(names, untrusted, text);
        // The message is the fixed start, then the files exactly as c.named lists them, then the
        // fixed end.
        EXPECT_EQ(std::string(text), std::string(MESSAGE_RECOVERY_UNTRUSTED) + c.named + MESSAGE_RECOVERY_UNTRUSTED_END);

        // Nor does a save of that name write over them.
        Menu again(4, c.opened);
        untrusted = 0;
        EXPECT_EQ(saveProjectPair(fs, again.t.doc, "Again", &untrusted), SaveOutcome::Untrusted);
        EXPECT_EQ(fs.files, before.files);
        char saidOnSave[RECOVERY_TEXT_WIDTH];
        untrustedMessage(names, untrusted, saidOnSave);
        // The save reports the same files as the recovery did.
        EXPECT_STREQ(saidOnSave, text);
    }
}

// The record's own traces settle it: the project's traces were only left,
// and once the stray file is gone they complete the save as before.
TEST(SaveProtocol, TheProjectsOwnTracesStillSettleOnceTheStrayFileIsGone) {
    // A copy recovered under the project's own names is the reference. Opening Demo.BAK is
    // Untrusted and leaves everything, after which the project's own recovery still completes.
    // Once the backup file is removed, the store equals the reference.
    MemoryFileSystem fs = stoppedSave(true);
    MemoryFileSystem saved = fs;
    ASSERT_EQ(recoverInterruptedSave(saved, namesOf(PROJECT)), Recovery::Completed);
    fs.files["C:\\Work\\Demo.BAK"] = fs.files[PROJECT];
    ASSERT_EQ(recoverInterruptedSave(fs, namesOf("C:\\Work\\Demo.BAK")), Recovery::Untrusted);
    EXPECT_EQ(recoverInterruptedSave(fs, namesOf(PROJECT)), Recovery::Completed);
    fs.files.erase("C:\\Work\\Demo.BAK");
    EXPECT_EQ(fs.files, saved.files);
}

// Every change of a single byte of a whole record, and every cut of it,
// is seen: the record then vouches for nothing.
TEST(SaveProtocol, TheRecordReadsWholeOnlyAsItWasWritten) {
    // The record comes from a real stop just after the commit.
    const MemoryFileSystem fs = stoppedSave(true);
    const std::string record = fs.files.at(trace("~SR"));
    ASSERT_EQ(record.size(), SAVE_RECORD_BYTES);
    SaveRecord read;
    const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
    ASSERT_EQ(readSaveRecord(bytes, SAVE_RECORD_BYTES, read), RecordState::Whole);
    // The record holds the project's file name without its folder, plus the sizes of the new data,
    // the commit file and the old project.
    EXPECT_STREQ(read.head.project, "Demo.TL2");
    EXPECT_EQ(read.head.newData.size, fs.files.at(trace("~DN")).size());
    EXPECT_EQ(read.tail.newProject.size, fs.files.at(trace("~PC")).size());
    EXPECT_EQ(read.head.oldProject.size, fs.files.at(PROJECT).size());
    // Flipping bit 0x20 of any single byte must make the whole record read as None.
    for (uint32_t at = 0; at < SAVE_RECORD_BYTES; ++at) {
        std::string changed = record;
        changed[at] ^= 0x20;
        EXPECT_EQ(readSaveRecord(reinterpret_cast<const uint8_t*>(changed.data()), SAVE_RECORD_BYTES, read),
                  RecordState::None)
            << "byte " << at;
    }
    // Cuts under 8 bytes, the magic's length, read as None. Cuts shorter than the head read as
    // Cut, and longer cuts that hold a whole head read as Started.
    for (uint32_t size = 0; size < SAVE_RECORD_BYTES; ++size) {
        const RecordState state = readSaveRecord(bytes, size, read);
        const RecordState expected = size < 8                          ? RecordState::None
                                     : size < sizeof(SaveRecordHead) ? RecordState::Cut
                                                                       : RecordState::Started;
        EXPECT_EQ(state, expected) << "cut to " << size;
    }
    const std::string longer = record + "x";
    // A single byte too many also reads as None, so only the exact length reads as Whole.
    EXPECT_EQ(readSaveRecord(reinterpret_cast<const uint8_t*>(longer.data()), SAVE_RECORD_BYTES + 1, read),
              RecordState::None);
}

}  // namespace
