// Build Menu's outputs over the file system in memory, stopped or failed
// after every one of its steps: afterwards, and after the next build, the
// disc tree is the previous build or the new one, byte for byte, and no file
// of the build stays. A target another program holds refuses the build
// before anything is replaced.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "build_protocol.h"
#include "memory_file_system.h"
#include "test_document.h"

namespace {

const std::string CD = "C:\\CD";
const std::string MENU = "C:\\CD\\MENU";
const std::string AUTORUN = CD + "\\AUTORUN.INF";
const std::string PLAYER = MENU + "\\MENU.EXE";
const std::string DATA = MENU + "\\MENU.DAT";
const std::string OUTPUTS[] = {AUTORUN,           MENU + "\\ICON00.ICO", MENU + "\\ICON01.ICO", MENU + "\\ICON02.ICO",
                               MENU + "\\ICON03.ICO", PLAYER,           DATA};
const std::string ICON_SOURCES[] = {"C:\\Icons\\main.ico", "C:\\Icons\\g1.ico", "C:\\Icons\\g3.ico"};

// A player image whose subsystem version fields the build can find.
std::vector<uint8_t> playerImage(uint8_t filler) {
    std::vector<uint8_t> image(400, filler);
    image[0] = 'M';
    image[1] = 'Z';
    const uint32_t pe = 128;
    std::memcpy(image.data() + 60, &pe, 4);
    std::memcpy(image.data() + pe, "PE\0\0", 4);
    const uint16_t optionalSize = 224;
    std::memcpy(image.data() + pe + 20, &optionalSize, 2);
    return image;
}

// The build's hold on its menu directory, as another build may have it.
struct MemoryHold final : BuildHold {
    HoldResult answer = HoldResult::Held;
    std::vector<std::string> asked;  // the paths held, in turn
    int holding = 0;                 // holds not released
    HoldResult hold(const char* path) override {
        asked.push_back(path);
        if (answer == HoldResult::Held) ++holding;
        return answer;
    }
    void release() override { --holding; }
};

// Menus that differ in every output: title, groups, icons, player version.
struct Project {
    TestDocument t;
    PathCheckResults results{};
    std::vector<uint8_t> player;
    std::string title;

    explicit Project(int variant) : player(playerImage(static_cast<uint8_t>(0x40 + variant))) {
        std::strcpy(t.doc.setup->cdroot, CD.c_str());
        std::strcpy(t.doc.setup->menudir, MENU.c_str());
        const auto everyFolder = [](const char*) { return true; };
        EXPECT_EQ(checkSetupPaths(*t.doc.setup, results, everyFolder), PathCheckResult::Accepted);
        t.doc.setup->options = OPTION_AUTORUN | (variant % 2 ? OPTION_WIN4_EXE : 0);
        for (int g = 0; g < 3; ++g) {
            GroupRecord* added = insertGroup(t.doc, static_cast<uint32_t>(g));
            std::snprintf(added->name, sizeof added->name, "Group %d of build %d", g, variant);
        }
        // Group 2 has no icon: its ICON02.ICO is left as it is.
        std::strcpy(groupIcon(t.doc, 0), ICON_SOURCES[1].c_str());
        std::strcpy(groupIcon(t.doc, 2), ICON_SOURCES[2].c_str());
        std::strcpy(t.doc.mainIconPath, ICON_SOURCES[0].c_str());
        title = "Build " + std::to_string(variant);
    }
    BuildOutcome buildOn(MemoryFileSystem& fs) {
        MemoryHold hold;
        return buildOn(fs, hold);
    }
    BuildOutcome buildOn(MemoryFileSystem& fs, MemoryHold& hold) {
        BuildOutcome outcome{};
        std::vector<uint8_t> image = player;
        buildMenuOutputs(fs, hold, t.doc, results, title.c_str(), {image.data(), static_cast<uint32_t>(image.size())},
                         outcome);
        return outcome;
    }
};

using Tree = std::map<std::string, std::optional<std::string>>;

Tree treeOf(const MemoryFileSystem& fs) {
    Tree tree;
    for (const std::string& output : OUTPUTS) {
        auto found = fs.files.find(output);
        tree[output] = found == fs.files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    return tree;
}

// Files in the two folders that are no output: the build's own, or strays.
std::vector<std::string> leftovers(const MemoryFileSystem& fs) {
    std::vector<std::string> left;
    for (const auto& [name, bytes] : fs.files) {
        const bool inFolders = name.rfind(CD + "\\", 0) == 0;
        const bool output = std::find(std::begin(OUTPUTS), std::end(OUTPUTS), name) != std::end(OUTPUTS);
        if (inFolders && !output) left.push_back(name);
    }
    return left;
}

void writeIcons(MemoryFileSystem& fs, const std::string& version) {
    for (const std::string& icon : ICON_SOURCES) fs.files[icon] = icon + " drawn " + version;
}

MemoryFileSystem emptyDisk() {
    MemoryFileSystem fs;
    fs.folders = {CD, MENU};
    fs.files[MENU + "\\ICON02.ICO"] = "an icon of the author's";
    return fs;
}

// Where a build starts from.
enum class Start { Built, Empty, PlacingCut };

struct Fixture {
    MemoryFileSystem fs;
    std::vector<Tree> previous;  // what a build that did not happen may leave
    Tree built;                  // what the new build leaves
};

// The first step after which an earlier build's placing is committed.
int commitStep(const MemoryFileSystem& start, int variant) {
    for (int k = 0;; ++k) {
        MemoryFileSystem fs = start;
        fs.restart();
        fs.crashAt = k;
        Project(variant).buildOn(fs);
        if (fs.files.count(MENU + "\\~MBPLACE")) return k;
        if (!fs.crashed) return -1;
    }
}

Fixture prepare(Start start) {
    Fixture f;
    f.fs = emptyDisk();
    writeIcons(f.fs, "first");
    if (start != Start::Empty) EXPECT_TRUE(Project(1).buildOn(f.fs).built);
    f.previous.push_back(treeOf(f.fs));
    if (start == Start::PlacingCut) {
        writeIcons(f.fs, "second");
        MemoryFileSystem whole = f.fs;
        EXPECT_TRUE(Project(3).buildOn(whole).built);
        f.previous.push_back(treeOf(whole));
        const int commit = commitStep(f.fs, 3);
        EXPECT_GE(commit, 0);
        f.fs.restart();
        f.fs.crashAt = commit + 2;  // one output placed, the rest not
        Project(3).buildOn(f.fs);
        f.fs.restart();
    }
    writeIcons(f.fs, "third");
    f.fs.restart();
    MemoryFileSystem clean = f.fs;
    const BuildOutcome outcome = Project(2).buildOn(clean);
    EXPECT_TRUE(outcome.built);
    f.built = treeOf(clean);
    EXPECT_TRUE(leftovers(clean).empty());
    return f;
}

int stepsOfBuild(const Fixture& f) {
    MemoryFileSystem fs = f.fs;
    Project(2).buildOn(fs);
    return fs.steps;
}

bool isOneOf(const Tree& tree, const std::vector<Tree>& trees) {
    return std::find(trees.begin(), trees.end(), tree) != trees.end();
}

const Start STARTS[] = {Start::Built, Start::Empty, Start::PlacingCut};
const char* const START_NAMES[] = {"a built disc", "no build yet", "an earlier placing cut short"};

TEST(BuildProtocol, ABuildStoppedAtAnyStepIsSettledByTheNextIntoThePreviousOrTheNewBuild) {
    for (size_t s = 0; s < std::size(STARTS); ++s) {
        SCOPED_TRACE(START_NAMES[s]);
        const Fixture f = prepare(STARTS[s]);
        std::vector<Tree> wholeBuilds = f.previous;
        wholeBuilds.push_back(f.built);
        const int steps = stepsOfBuild(f);
        ASSERT_GT(steps, 20);
        int previous = 0, completed = 0;
        for (int k = 0; k < steps; ++k) {
            SCOPED_TRACE("stopped after step " + std::to_string(k));
            MemoryFileSystem fs = f.fs;
            fs.crashAt = k;
            Project(2).buildOn(fs);
            ASSERT_TRUE(fs.crashed);
            fs.restart();

            char unsettled[OUTPUT_PATH_WIDTH];
            const BuildRecovery recovery = recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled);
            EXPECT_NE(recovery, BuildRecovery::Failed) << unsettled;
            const Tree settled = treeOf(fs);
            EXPECT_TRUE(isOneOf(settled, wholeBuilds)) << "a mixed tree";
            EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
            if (settled == f.built) ++completed;
            else ++previous;

            // The next build finds nothing left to settle and builds.
            const BuildOutcome next = Project(2).buildOn(fs);
            EXPECT_TRUE(next.built);
            EXPECT_EQ(next.earlier, EarlierBuild::None);
            EXPECT_TRUE(treeOf(fs) == f.built);
            EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
        }
        EXPECT_GT(previous, 0);
        EXPECT_GT(completed, 0) << "the stops reach past the commit";
    }
}

// A stop, then a second stop inside the settling, at every pair of steps:
// the settling after that still ends whole.
TEST(BuildProtocol, ASecondStopWhileSettlingStillEndsInAWholeBuild) {
    const Fixture f = prepare(Start::Built);
    std::vector<Tree> wholeBuilds = f.previous;
    wholeBuilds.push_back(f.built);
    const int steps = stepsOfBuild(f);
    for (int k = 0; k < steps; ++k) {
        MemoryFileSystem cut = f.fs;
        cut.crashAt = k;
        Project(2).buildOn(cut);
        cut.restart();
        char unsettled[OUTPUT_PATH_WIDTH];
        MemoryFileSystem counted = cut;
        recoverInterruptedBuild(counted, CD.c_str(), MENU.c_str(), unsettled);
        for (int j = 0; j < counted.steps; ++j) {
            SCOPED_TRACE("stopped after step " + std::to_string(k) + ", then after step " + std::to_string(j) +
                         " of the settling");
            MemoryFileSystem fs = cut;
            fs.crashAt = j;
            recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled);
            fs.restart();
            EXPECT_NE(recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled), BuildRecovery::Failed) << unsettled;
            EXPECT_TRUE(isOneOf(treeOf(fs), wholeBuilds)) << "a mixed tree";
            EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
        }
    }
}

// A failed step: a build that says it failed left the previous tree and no
// file of its own; one that says it built left the new tree, but for icons
// it names as not copied, which keep their previous bytes.
TEST(BuildProtocol, AFailedStepLeavesThePreviousBuildOrTheNewOneWithTheIconsItNames) {
    for (StepFailure failure : {StepFailure::AccessDenied, StepFailure::DiskFull}) {
        for (size_t s = 0; s < std::size(STARTS); ++s) {
            SCOPED_TRACE(START_NAMES[s]);
            const Fixture f = prepare(STARTS[s]);
            const int steps = stepsOfBuild(f);
            int failed = 0;
            for (int k = 0; k < steps; ++k) {
                SCOPED_TRACE("failed at step " + std::to_string(k));
                MemoryFileSystem fs = f.fs;
                fs.failAt = k;
                fs.failure = failure;
                const BuildOutcome outcome = Project(2).buildOn(fs);
                fs.restart();
                if (!outcome.built && outcome.reason != BuildRefusal::EarlierBuild) {
                    ++failed;
                    // Settled first, an earlier build cut short is one of the previous trees.
                    EXPECT_TRUE(isOneOf(treeOf(fs), f.previous)) << "an output was replaced";
                    EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
                } else if (outcome.built) {
                    Tree expected = f.built;
                    for (uint32_t c = 0; c < outcome.copies.count; ++c) {
                        if (!outcome.copies.copies[c].failed) continue;
                        const std::string icon = MENU + "\\" + outcome.copies.copies[c].target;
                        expected[icon] = treeOf(fs)[icon];
                        bool kept = false;
                        for (const Tree& before : f.previous) kept = kept || before.at(icon) == expected[icon];
                        EXPECT_TRUE(kept) << icon << " is neither new nor previous";
                    }
                    EXPECT_TRUE(treeOf(fs) == expected);
                }
                // Whatever is left, the next build settles and builds.
                EXPECT_TRUE(Project(2).buildOn(fs).built);
                EXPECT_TRUE(treeOf(fs) == f.built);
                EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
            }
            EXPECT_GT(failed, 0);
        }
    }
}

// A target another program holds (the menu running from the menu directory,
// a file open without sharing) or that the author protected: nothing is
// written, the file is named and the reason given; a stop during such a
// refused build leaves the previous tree too.
TEST(BuildProtocol, ATargetThatCannotBeReplacedRefusesTheBuildBeforeAnythingIsReplaced) {
    const struct Case {
        const char* what;
        std::string target;
        bool readOnly;
        BuildRefusal reason;
    } cases[] = {
        {"the menu running", PLAYER, false, BuildRefusal::PlayerRunning},
        {"the data held open", DATA, false, BuildRefusal::InUse},
        {"AUTORUN.INF held open", AUTORUN, false, BuildRefusal::InUse},
        {"the data read-only", DATA, true, BuildRefusal::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f = prepare(Start::Built);
        if (c.readOnly) f.fs.readOnly.insert(c.target);
        else f.fs.held.insert(c.target);
        MemoryFileSystem fs = f.fs;
        const BuildOutcome outcome = Project(2).buildOn(fs);
        EXPECT_FALSE(outcome.built);
        EXPECT_STREQ(outcome.failed, c.target.c_str());
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_TRUE(treeOf(fs) == f.previous[0]);
        EXPECT_EQ(leftovers(fs), std::vector<std::string>{});

        const int steps = fs.steps;
        for (int k = 0; k < steps; ++k) {
            MemoryFileSystem cut = f.fs;
            cut.crashAt = k;
            Project(2).buildOn(cut);
            cut.restart();
            char unsettled[OUTPUT_PATH_WIDTH];
            recoverInterruptedBuild(cut, CD.c_str(), MENU.c_str(), unsettled);
            EXPECT_TRUE(treeOf(cut) == f.previous[0]) << "stopped after step " << k;
            EXPECT_EQ(leftovers(cut), std::vector<std::string>{});
        }
        // Once it is let go, the build goes through.
        f.fs.held.clear();
        f.fs.readOnly.clear();
        EXPECT_TRUE(Project(2).buildOn(f.fs).built);
        EXPECT_TRUE(treeOf(f.fs) == f.built);
    }
}

// A file held after the check, as the build puts the outputs in place: the
// outputs already placed go back, byte for byte.
TEST(BuildProtocol, AnOutputThatCannotTakeItsPlaceTakesTheEarlierOnesBack) {
    const Fixture f = prepare(Start::Built);
    int undone = 0;
    for (int k = 0; k < stepsOfBuild(f); ++k) {
        MemoryFileSystem probe = f.fs;
        probe.crashAt = k;
        Project(2).buildOn(probe);
        // Only the steps after the commit.
        if (!probe.files.count(MENU + "\\~MBPLACE")) continue;
        MemoryFileSystem fs = f.fs;
        fs.failAt = k;
        const BuildOutcome outcome = Project(2).buildOn(fs);
        if (outcome.built) continue;
        ++undone;
        EXPECT_TRUE(treeOf(fs) == f.previous[0]) << "failed at step " << k << " on " << outcome.failed;
        EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
    }
    EXPECT_GT(undone, 0);
}

// Recovery acts only on what it has verified: a file named like the build's
// and no journal's is left alone and avoided; a journal that does not read
// whole, or whose files do not match it, leaves everything as it is.
TEST(BuildProtocol, RecoveryTouchesOnlyFilesAWholeJournalListsAndMatches) {
    const Fixture f = prepare(Start::Built);
    char unsettled[OUTPUT_PATH_WIDTH];
    {
        SCOPED_TRACE("a stray file named like a temporary one");
        MemoryFileSystem fs = f.fs;
        fs.files[MENU + "\\~MB00000"] = "the author's";
        fs.files[CD + "\\~MB00001"] = "another";
        EXPECT_TRUE(Project(2).buildOn(fs).built);
        EXPECT_TRUE(treeOf(fs) == f.built);
        EXPECT_EQ(fs.files[MENU + "\\~MB00000"], "the author's");
        EXPECT_EQ(fs.files[CD + "\\~MB00001"], "another");
        EXPECT_EQ(leftovers(fs).size(), 2u);
    }
    {
        SCOPED_TRACE("a file at a journal's name that is no journal");
        MemoryFileSystem fs = f.fs;
        fs.files[MENU + "\\~MBPLACE"] = "notes";
        const BuildOutcome outcome = Project(2).buildOn(fs);
        EXPECT_FALSE(outcome.built);
        EXPECT_EQ(outcome.reason, BuildRefusal::NameTaken);
        EXPECT_EQ(std::string(outcome.failed), MENU + "\\~MBPLACE");
        EXPECT_EQ(fs.files[MENU + "\\~MBPLACE"], "notes");
        EXPECT_TRUE(treeOf(fs) == f.previous[0]);
    }
    // A build stopped just after its commit, with a file it lists changed.
    const int commit = commitStep(f.fs, 2);
    ASSERT_GE(commit, 0);
    MemoryFileSystem cut = f.fs;
    cut.crashAt = commit + 1;
    Project(2).buildOn(cut);
    cut.restart();
    {
        SCOPED_TRACE("a journal cut in its middle");
        MemoryFileSystem fs = cut;
        std::string& journal = fs.files[MENU + "\\~MBPLACE"];
        journal.resize(journal.size() / 2);
        const MemoryFileSystem before = fs;
        EXPECT_EQ(recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled), BuildRecovery::Damaged);
        EXPECT_EQ(std::string(unsettled), MENU + "\\~MBPLACE");
        EXPECT_EQ(fs.files, before.files);
    }
    {
        SCOPED_TRACE("a new file it lists changed");
        MemoryFileSystem fs = cut;
        for (auto& [name, bytes] : fs.files)
            if (name.find("\\~MB0") != std::string::npos && bytes == f.built.at(DATA).value()) bytes += "!";
        const MemoryFileSystem before = fs;
        EXPECT_EQ(recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled), BuildRecovery::Failed);
        EXPECT_TRUE(treeOf(fs) == treeOf(before)) << "no output replaced with bytes it does not know";
    }
    {
        SCOPED_TRACE("the same, untouched");
        MemoryFileSystem fs = cut;
        EXPECT_EQ(recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled), BuildRecovery::Completed);
        EXPECT_TRUE(treeOf(fs) == f.built);
        EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
    }
}

// A successful build writes exactly the outputs, in the layout they always had.
TEST(BuildProtocol, ABuildWritesTheOutputsAndNothingElse) {
    MemoryFileSystem fs = emptyDisk();
    writeIcons(fs, "now");
    Project p(2);
    const BuildOutcome outcome = p.buildOn(fs);
    ASSERT_TRUE(outcome.built);
    EXPECT_EQ(outcome.copies.count, 3u);
    EXPECT_EQ(fs.files[AUTORUN], "[autorun]\r\nOPEN=MENU\\MENU.EXE\r\nICON=MENU\\ICON00.ICO");
    EXPECT_EQ(fs.files[MENU + "\\ICON00.ICO"], ICON_SOURCES[0] + " drawn now");
    EXPECT_EQ(fs.files[MENU + "\\ICON01.ICO"], ICON_SOURCES[1] + " drawn now");
    EXPECT_EQ(fs.files[MENU + "\\ICON02.ICO"], "an icon of the author's");
    EXPECT_EQ(fs.files[MENU + "\\ICON03.ICO"], ICON_SOURCES[2] + " drawn now");
    std::vector<uint8_t> player = p.player;
    ASSERT_TRUE(setSubsystemVersion(player.data(), static_cast<uint32_t>(player.size()), false));
    EXPECT_EQ(fs.files[PLAYER], std::string(player.begin(), player.end()));
    MenuDataWrites writes;
    ASSERT_EQ(prepareMenuData(p.t.doc, nullptr, writes), MenuDataResult::Ok);
    std::string data;
    for (const ByteBlock& b : {writes.groupBlock, writes.marker, writes.itemTable})
        data.append(static_cast<const char*>(b.bytes), b.size);
    EXPECT_EQ(fs.files[DATA], data);
    EXPECT_EQ(leftovers(fs), std::vector<std::string>{});
    EXPECT_EQ(fs.files.size(), 3u + 7u);  // the icon sources and the outputs
}


// A whole journal, as a build writes it, of lines staged|target|kept and the
// digests of the new and the previous bytes (an empty previous: none).
std::string hex16(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(value));
    return text;
}

FileDigest digest(const std::string& bytes) {
    FileDigest d = EMPTY_DIGEST;
    addToDigest(d, bytes.data(), static_cast<uint32_t>(bytes.size()));
    return d;
}

struct JournalLine {
    std::string staged, target, kept, fresh, previous;
};

std::string journalOf(const std::vector<JournalLine>& lines) {
    std::string text = "CD menu build journal 1\r\n";
    for (const JournalLine& l : lines) {
        const FileDigest fresh = digest(l.fresh);
        const FileDigest previous = l.kept.empty() ? FileDigest{0, 0} : digest(l.previous);
        text += l.staged + "|" + l.target + "|" + l.kept + "|" + hex16(fresh.size) + "|" + hex16(fresh.hash) + "|" +
                hex16(previous.size) + "|" + hex16(previous.hash) + "\r\n";
    }
    const FileDigest whole = digest(text);
    return text + "end " + hex16(lines.size()) + " " + hex16(whole.hash) + "\r\n";
}

// A journal that reads whole but names a file outside this build's menu
// directory and CD root (one copied in with a CD tree from elsewhere, or
// made to look like one) is left as it lies with every file it names, and
// the build stops naming it. Before, an ~MBUNDO removed or moved such a
// file, an ~MBPLACE replaced it.
TEST(BuildProtocol, AJournalNamingFilesOutsideTheMenusFoldersIsLeftAsItLies) {
    const std::string OTHER = "C:\\Other\\precious.txt";
    const std::string MINE = MENU + "\\~MB00007";
    const struct Case {
        const char* what;
        const char* journal;
        JournalLine line;
        std::map<std::string, std::string> files;  // beside the built disc
    } cases[] = {
        {"an undo removing a file in another folder", JOURNAL_UNDO, {MINE, OTHER, "", "precious", ""},
         {{OTHER, "precious"}}},
        {"the same by way of ..", JOURNAL_UNDO, {MINE, MENU + "\\..\\..\\Other\\precious.txt", "", "precious", ""},
         {{MENU + "\\..\\..\\Other\\precious.txt", "precious"}}},
        {"an output's name on another volume", JOURNAL_UNDO, {MINE, "D:\\CD\\MENU\\MENU.DAT", "", "precious", ""},
         {{"D:\\CD\\MENU\\MENU.DAT", "precious"}}},
        {"an output's name in a folder below", JOURNAL_UNDO, {MINE, MENU + "\\SUB\\MENU.DAT", "", "precious", ""},
         {{MENU + "\\SUB\\MENU.DAT", "precious"}}},
        {"MENU.EXE in the CD root", JOURNAL_UNDO, {CD + "\\~MB00007", CD + "\\MENU.EXE", "", "precious", ""},
         {{CD + "\\MENU.EXE", "precious"}}},
        {"an author's file in the menu directory", JOURNAL_UNDO, {MINE, MENU + "\\README.TXT", "", "precious", ""},
         {{MENU + "\\README.TXT", "precious"}}},
        {"a placing over a file elsewhere", JOURNAL_PLACE, {MINE, OTHER, "", "intruder", ""},
         {{OTHER, "precious"}, {MINE, "intruder"}}},
        {"a placing of a file from elsewhere", JOURNAL_PLACE, {OTHER, DATA, "", "precious", ""},
         {{OTHER, "precious"}}},
        {"an undo putting back a file from elsewhere", JOURNAL_UNDO, {MINE, DATA, OTHER, "", "precious"},
         {{OTHER, "precious"}}},
        {"a staged file elsewhere", JOURNAL_STAGE, {OTHER, DATA, "", "precious", ""}, {{OTHER, "precious"}}},
        {"a name of the build's own kept elsewhere", JOURNAL_UNDO, {MINE, DATA, "C:\\Other\\~MB00008", "", "precious"},
         {{"C:\\Other\\~MB00008", "precious"}}},
    };
    const Fixture f = prepare(Start::Built);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs = f.fs;
        for (const auto& [path, bytes] : c.files) fs.files[path] = bytes;
        const std::string journal = MENU + "\\" + c.journal;
        fs.files[journal] = journalOf({c.line});
        const MemoryFileSystem before = fs;

        char unsettled[OUTPUT_PATH_WIDTH];
        EXPECT_EQ(recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled), BuildRecovery::Foreign);
        EXPECT_EQ(std::string(unsettled), journal);
        EXPECT_EQ(fs.files, before.files);

        const BuildOutcome outcome = Project(2).buildOn(fs);
        EXPECT_FALSE(outcome.built);
        EXPECT_EQ(outcome.reason, BuildRefusal::ForeignJournal);
        EXPECT_EQ(std::string(outcome.failed), journal);
        EXPECT_EQ(fs.files, before.files);
    }
    {
        SCOPED_TRACE("the menu's own folders in other letters: as Windows compares names, the same");
        MemoryFileSystem fs = f.fs;
        fs.files[MENU + "\\~MB00007"] = "new data";
        fs.files[MENU + "\\" + JOURNAL_STAGE] = journalOf({{"c:\\cd\\menu\\~MB00007", "c:\\cd\\menu\\menu.dat", "",
                                                             "new data", ""}});
        fs.files["c:\\cd\\menu\\~MB00007"] = "new data";
        char unsettled[OUTPUT_PATH_WIDTH];
        EXPECT_EQ(recoverInterruptedBuild(fs, CD.c_str(), MENU.c_str(), unsettled), BuildRecovery::Undone);
        EXPECT_EQ(fs.files.count("c:\\cd\\menu\\~MB00007"), 0u);
        EXPECT_TRUE(treeOf(fs) == f.previous[0]);
    }
}

// What lies at a journal's name and is no journal of a build (a folder, a
// file of other bytes or too large for one) stops the build with a message
// that says so, not one that asks to close programs; it is left as it is.
// A journal of a build that is damaged still reads as an earlier build.
TEST(BuildProtocol, SomethingElseAtAJournalsNameIsNamedForWhatItIs) {
    const struct Case {
        const char* what;
        const char* name;
        bool folder;
        std::string bytes;
        BuildRefusal reason;
    } cases[] = {
        {"a folder ~MBSTAGE", JOURNAL_STAGE, true, "", BuildRefusal::NameTaken},
        {"a folder ~MBPLACE", JOURNAL_PLACE, true, "", BuildRefusal::NameTaken},
        {"a folder ~MBUNDO", JOURNAL_UNDO, true, "", BuildRefusal::NameTaken},
        {"a file of other bytes", JOURNAL_UNDO, false, "notes", BuildRefusal::NameTaken},
        {"a file larger than any journal", JOURNAL_STAGE, false, std::string(200000, 'x'), BuildRefusal::NameTaken},
        {"a journal of a build, damaged", JOURNAL_PLACE, false, "CD menu build journal 1\r\nC:\\CD\\MEN",
         BuildRefusal::JournalDamaged},
    };
    const Fixture f = prepare(Start::Built);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs = f.fs;
        const std::string path = MENU + "\\" + c.name;
        if (c.folder) fs.folders.insert(path);
        else fs.files[path] = c.bytes;
        const MemoryFileSystem before = fs;
        const BuildOutcome outcome = Project(2).buildOn(fs);
        EXPECT_FALSE(outcome.built);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(std::string(outcome.failed), path);
        EXPECT_EQ(fs.files, before.files);
        EXPECT_EQ(fs.folders, before.folders);
    }
}

// A build holds its menu directory from before it reads an earlier build's
// journal until it is done, whatever the outcome. While another build holds
// it (its journal live, its files half written), a second is refused and
// touches nothing.
TEST(BuildProtocol, ABuildHoldsItsMenuDirectoryAndIsRefusedWhileAnotherDoes) {
    const Fixture f = prepare(Start::Built);
    // The first build, stopped in its stride before its commit: as a second
    // build finds it while it runs.
    const int commit = commitStep(f.fs, 3);
    ASSERT_GT(commit, 2);
    MemoryFileSystem running = f.fs;
    running.crashAt = commit - 1;
    Project(3).buildOn(running);
    running.restart();
    ASSERT_EQ(running.files.count(MENU + "\\" + JOURNAL_STAGE), 1u);

    const struct Case {
        const char* what;
        HoldResult answer;
        BuildRefusal reason;
        std::string failed;
    } cases[] = {
        {"held by another build", HoldResult::Busy, BuildRefusal::AnotherBuild, MENU},
        {"its name taken", HoldResult::NameTaken, BuildRefusal::NameTaken, MENU + "\\" + BUILD_HOLD},
        {"not to be made: the folder takes no file, the player first", HoldResult::Failed, BuildRefusal::None, PLAYER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs = running;
        MemoryHold hold;
        hold.answer = c.answer;
        const BuildOutcome outcome = Project(2).buildOn(fs, hold);
        EXPECT_FALSE(outcome.built);
        EXPECT_EQ(outcome.reason, c.reason);
        EXPECT_EQ(std::string(outcome.failed), c.failed);
        EXPECT_EQ(fs.files, running.files) << "the running build's files are its own";
        EXPECT_EQ(hold.holding, 0);
    }
    for (bool playerRunning : {false, true}) {
        SCOPED_TRACE(playerRunning ? "a build that fails" : "a build that succeeds");
        MemoryFileSystem fs = f.fs;
        if (playerRunning) fs.held.insert(PLAYER);
        MemoryHold hold;
        EXPECT_EQ(Project(2).buildOn(fs, hold).built, !playerRunning);
        EXPECT_EQ(hold.asked, std::vector<std::string>{MENU + "\\" + BUILD_HOLD});
        EXPECT_EQ(hold.holding, 0) << "released";
    }
}

}  // namespace
