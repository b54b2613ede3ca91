// CDMENU.EXE: the editor's disc check, Build Menu and Test Menu from a
// console, on a saved project. Bad input is said in one line on stderr and writes nothing.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "build_logic.h"
#include "build_outputs.h"
#include "cdmenu_args.h"
#include "cdmenu_resource.h"
#include "disc_check.h"
#include "disc_probe_win.h"
#include "file_names_win.h"
#include "new_disc_win.h"
#include "project_logic.h"
#include "project_store.h"
#include "project_load.h"
#include "project_mark_win.h"
#include "test_drive_win.h"

namespace {

void say(const char* project, const char* what, const char* name = nullptr, const char* after = nullptr) {
    std::fprintf(stderr, "CDMENU: %s: %s%s%s%s\n", project, what, name ? " " : "", name ? name : "",
                 after ? after : "");
}

// The path the profile reader and the build need: whole, from the current
// folder, and long, so that the project is known as the editor knows it.
bool fullProjectPath(const char* given, char (&full)[PATH_WIDTH]) {
    if (!longFullName(given, full)) {
        say(given, "the path is too long or not a path");
        return false;
    }
    const DWORD attributes = GetFileAttributesA(full);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        say(full, "no such project file");
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        say(full, "a folder, not a project file");
        return false;
    }
    return true;
}

const char* rejectedSetup(PathCheckResult result) {
    switch (result) {
    case PathCheckResult::CdRootMalformed: return "the CD root is no full path of a folder; run Setup in the editor:";
    case PathCheckResult::CdRootMissing: return "the CD root folder does not exist:";
    case PathCheckResult::MenuDirMalformed:
        return "the menu directory is no full path of a folder; run Setup in the editor:";
    case PathCheckResult::MenuDirMissing: return "the menu directory does not exist:";
    case PathCheckResult::MenuDirOutsideCdRoot: return "the menu directory does not lie in the CD root:";
    case PathCheckResult::Accepted: break;
    }
    return "the folders of its setup cannot be used";
}

// The document as the editor holds it after opening project; false said.
// Without settle (check) nothing is written: traces beside the project stop it.
bool loadDocument(const char* project, MenuDocument& doc, PathCheckResults& results, bool settle) {
    doc.groupBlock = static_cast<uint8_t*>(LocalAlloc(LPTR, GROUP_BLOCK_MAX));
    doc.itemTable = static_cast<uint8_t*>(LocalAlloc(LPTR, ITEM_TABLE_MAX));
    doc.setup = static_cast<SetupRecord*>(LocalAlloc(LPTR, sizeof(SetupRecord)));
    if (!doc.groupBlock || !doc.itemTable || !doc.setup) {
        say(project, "not enough memory for the project");
        return false;
    }
    static DroppedIcons dropped;
    doc.dropped = &dropped;
    setDefaultDocument(doc);
    static ProjectLoad load;
    // The extension as the editor's start-up open takes it: the last three characters.
    const uint16_t extensionOffset = static_cast<uint16_t>(std::strlen(project) - 3);
    // Open in an editor, the project is built as last saved; files of a save
    // beside it may be that editor's save under way, and are left to it.
    const bool open = settle && markedElsewhere(project, extensionOffset);
    if (open) {
        say(project, "the project is open in the editor; the menu is made from it as it was last saved");
        settle = false;
    }
    load = loadProjectFiles(project, extensionOffset, doc, results, nullptr, settle);
    if (load.told[0] != '\0') say(project, load.told);
    // A project refused for another reason is said in its one line.
    if (load.dataTold[0] != '\0' && (load.result == LoadResult::Loaded || load.result == LoadResult::DataMissing))
        say(project, load.dataTold);
    switch (load.result) {
    case LoadResult::Loaded: return true;
    case LoadResult::Unsettled: break;  // already said
    case LoadResult::TracesLeft:
        if (open) {
            say(project, "files of a save lie beside the project, which the editor that has it open may be writing "
                         "now; build again once it has saved");
            break;
        }
        say(project, "an interrupted save left files beside the project, which check does not touch; "
                     "open the project in the editor, or build it, to settle them");
        break;
    case LoadResult::DataMissing: break;  // said above
    case LoadResult::NoMemory: say(project, "not enough memory for the project"); break;
    case LoadResult::Unreadable:
        if (load.dataName[0] == '\0') say(project, "not a project file: it names no data file");
        else say(project, "its data file cannot be opened:", load.dataName);
        break;
    case LoadResult::Invalid:
        say(project, "damaged: the project file or its data file does not hold a menu:",
            load.dataName[0] ? load.dataName : nullptr);
        break;
    case LoadResult::SetupRejected: say(project, rejectedSetup(load.setupCheck), load.rejectedPath); break;
    }
    return false;
}

// One line for each finding, then the count and the CD root's size.
CliExit printCheck(const MenuDocument& doc, const PathCheckResults& results, const char* project) {
    auto* check = static_cast<DiscCheck*>(LocalAlloc(LMEM_FIXED, sizeof(DiscCheck)));
    if (check == nullptr) {
        say(project, "not enough memory for the disc check");
        return CliExit::Unusable;
    }
    const WinDiscProbe probe;
    if (!checkDisc(doc, results, probe, *check)) {
        say(project, "the setup has not passed its check");
        return CliExit::Unusable;
    }
    static char line[DISC_LINE_WIDTH];
    for (uint32_t f = 0; f < check->count; ++f) {
        describeFinding(check->findings[f], line);
        std::printf("%s\n", line);
    }
    describeDiscCheck(*check, line);
    std::printf("%s\n", line);
    return check->count == 0 && check->unlisted == 0 ? CliExit::Clean : CliExit::Findings;
}

void printWritten(const char* folder, const char* name, const char* source = nullptr) {
    char path[OUTPUT_PATH_WIDTH];
    if (!outputPath(folder, name, path)) return;
    if (source) std::printf("Wrote %s (from %s)\n", path, source);
    else std::printf("Wrote %s\n", path);
}

// Exactly what Build Menu writes for this project, said file by file;
// false for a failure, which is said. iconsFailed: a copy that could not be made.
bool build(MenuDocument& doc, const PathCheckResults& results, const char* project, bool& iconsFailed) {
    const PlayerImage player = carriedPlayerImage(IDR_PLAYER_IMAGE);
    if (player.bytes == nullptr) {
        say(project, "the player this program carries cannot be read");
        return false;
    }
    // The title as the editor's title box hands it over.
    char title[NAME_WIDTH];
    std::memcpy(title, menuHeader(doc)->title, NAME_WIDTH);
    title[NAME_WIDTH - 1] = '\0';
    static BuildOutcome outcome;
    writeBuildOutputs(doc, results, title, player, outcome);
    if (outcome.earlier != EarlierBuild::None)
        say(project, outcome.earlier == EarlierBuild::Completed ? "an interrupted earlier build was completed"
                                                                : "an interrupted earlier build was undone");
    if (!outcome.built) {
        if (outcome.reason == BuildRefusal::EarlierBuild)
            say(project, "build failed, nothing was replaced; an earlier build was interrupted and its files could "
                         "not be put in order; close any program that uses them:", outcome.failed);
        else if (outcome.reason == BuildRefusal::AnotherBuild)
            say(project, "build failed, nothing was replaced; another build of this menu is running, in the editor "
                         "or in CDMENU; wait until it has finished, then build again:", outcome.failed);
        else if (outcome.reason == BuildRefusal::NameTaken)
            say(project, "build failed, nothing was replaced; this name is kept for the build's own files, but "
                         "what lies there is no file of a build (a folder, or a file of other bytes); rename it or "
                         "move it out of the menu directory, then build again:", outcome.failed);
        else if (outcome.reason == BuildRefusal::ForeignJournal)
            say(project, "build failed, nothing was replaced; this build journal names files outside this menu's "
                         "directory and CD root: it was not written for this menu and was left as it is, with "
                         "every file it names; move it out of the menu directory, then build again:", outcome.failed);
        else if (outcome.reason == BuildRefusal::JournalDamaged) {
            say(project, "build failed, nothing was replaced; the journal of an interrupted build is damaged, so no "
                         "build can tell which of the files it left are old and which are new:", outcome.failed,
                "; keep what you need of these, remove them and the journal by hand, then build again:");
            static char left[BUILD_FILE_LIST_WIDTH];
            if (listBuildFiles(*doc.setup, left)) std::fprintf(stderr, "%s\n", left);
        } else if (outcome.reason == BuildRefusal::PlayerRunning)
            say(project, "build failed, nothing was replaced; the menu is running:", outcome.failed,
                "; close the menu, then build again");
        else if (outcome.reason == BuildRefusal::InUse)
            say(project, "build failed, nothing was replaced; another program is using", outcome.failed,
                "; close that program, then build again");
        else if (outcome.failed[0] != '\0') say(project, "build failed, nothing was replaced; could not write", outcome.failed);
        else say(project, "build failed before any file was written: the menu cannot be made from this project");
        return false;
    }
    const SetupRecord& setup = *doc.setup;
    if (setup.options & OPTION_AUTORUN) printWritten(setup.cdroot, AUTORUN_FILE);
    iconsFailed = false;
    for (uint32_t c = 0; c < outcome.copies.count; ++c) {
        const IconCopy& copy = outcome.copies.copies[c];
        if (!copy.failed) {
            printWritten(setup.menudir, copy.target, copy.source);
            continue;
        }
        iconsFailed = true;
        char path[OUTPUT_PATH_WIDTH];
        if (outputPath(setup.menudir, copy.target, path))
            std::printf("Not copied: %s (from %s); the menu shows no icon, or an old one, in its place\n", path,
                        copy.source);
    }
    printWritten(setup.menudir, PLAYER_FILE);
    printWritten(setup.menudir, MENU_DATA_FILE);
    return true;
}

TestPlayer testPlayer;

// Ctrl+C or a closed console while the menu runs: the drive goes first.
BOOL WINAPI removeDriveOnBreak(DWORD) {
    removeTestDrive(testPlayer);
    return FALSE;
}

// The built menu run from a drive whose root is the CD root, until it ends;
// then the drive is removed. False for what is said on stderr.
bool testMenu(const SetupRecord& setup, const char* project) {
    SetConsoleCtrlHandler(removeDriveOnBreak, TRUE);
    static char text[TEST_FAILED_WIDTH];
    if (startTestPlayer(setup.cdroot, setup.menudir, testPlayer, text) != TestStart::Started) {
        say(project, text);
        return false;
    }
    // Each path ends its line, where tools/cdmenu can tell where it ends.
    std::printf("Made drive %s%s for the CD root %s\n", testPlayer.plan.device,
                testPlayer.wineDrive ? " through Wine's mount manager" : "", testPlayer.plan.target);
    std::printf("Started %s\n", testPlayer.plan.player);
    std::fflush(stdout);
    WaitForSingleObject(testPlayer.process, INFINITE);
    CloseHandle(testPlayer.process);
    if (removeTestDrive(testPlayer)) std::printf("Removed drive %s\n", testPlayer.plan.device);
    else say(project, "the drive was no longer what was made, and is left as it is:", testPlayer.plan.device);
    return true;
}

bool exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// New Disc from Folder into a project that does not exist yet; nothing is
// written before every name has passed.
CliExit makeNewProject(const CliCommand& command) {
    // Known by its long, full name, as the editor and the other verbs know it,
    // so that the checks below see the files a short spelling would hide.
    static char project[PATH_WIDTH];
    if (!longFullName(command.project, project)) {
        say(command.project, "the path is too long or not a path");
        return CliExit::Unusable;
    }
    const DWORD length = lstrlenA(project);
    static MenuDocument doc;
    static char data[PATH_WIDTH];
    if (length < 5 || lstrcmpiA(project + length - 4, ".TL2") != 0 ||
        !commandLineProjectName(project, doc.fileName, doc.extensionOffset) ||
        !companionDataName(doc.fileName, doc.extensionOffset, data)) {
        say(project, "a project's name ends in .TL2");
        return CliExit::Unusable;
    }
    if (exists(project)) {
        say(project, "a project of this name exists; new never replaces one");
        return CliExit::Unusable;
    }
    if (exists(data)) {
        say(project, "its data file exists, and new never replaces one:", data);
        return CliExit::Unusable;
    }
    if (hasProjectTraces(project)) {
        say(project, "files of an interrupted save lie beside it; choose another name or move them away");
        return CliExit::Unusable;
    }
    char folder[PATH_WIDTH];
    lstrcpynA(folder, project, PATH_WIDTH);
    for (DWORD i = length; i-- > 0;)
        if (folder[i] == '\\') {
            folder[i + (i == 2 ? 1 : 0)] = '\0';
            break;
        }
    const DWORD attributes = GetFileAttributesA(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        say(project, "its folder does not exist:", folder);
        return CliExit::Unusable;
    }
    doc.groupBlock = static_cast<uint8_t*>(LocalAlloc(LPTR, GROUP_BLOCK_MAX));
    doc.itemTable = static_cast<uint8_t*>(LocalAlloc(LPTR, ITEM_TABLE_MAX));
    doc.setup = static_cast<SetupRecord*>(LocalAlloc(LPTR, sizeof(SetupRecord)));
    if (!doc.groupBlock || !doc.itemTable || !doc.setup) {
        say(project, "not enough memory for the project");
        return CliExit::Unusable;
    }
    setDefaultDocument(doc);
    commandLineProjectName(project, doc.fileName, doc.extensionOffset);
    static PathCheckResults results;
    static ImportReport report;
    beginImport(report);
    const char* skip[] = {project, data};
    const NewDiscRun made = makeNewDisc(doc, results, command.folder, skip, 2, report);
    if (made.outcome != NewDiscOutcome::Made) {
        static char text[NEW_DISC_MESSAGE_WIDTH];
        describeNewDiscFailure(made, text);
        say(command.folder, text);
        return CliExit::Unusable;
    }
    static char told[RECOVERY_TEXT_WIDTH];
    if (!saveProjectFiles(doc, nullptr, told)) {
        say(project, told[0] != '\0' ? told : "could not be written; nothing was saved");
        return CliExit::Unusable;
    }
    std::printf("Wrote %s\nWrote %s\n", project, data);
    // Each path ends its line, where tools/cdmenu can tell where it ends.
    std::printf("%u groups, %u items\nCD root %s\nMenu directory %s\n", report.groupsTaken, report.itemsTaken,
                doc.setup->cdroot, doc.setup->menudir);
    if (report.leftOut == 0) return CliExit::Clean;
    static char message[IMPORT_MESSAGE_WIDTH];
    describeLeftOut(report, message);
    std::printf("%s\n", message);
    return CliExit::Findings;
}

void sayRemovedDrive(const char* device) { std::printf("Removed drive %s, left by an earlier Test Menu\n", device); }

CliExit run(const CliCommand& command) {
    if (command.verb == CliVerb::New) return makeNewProject(command);
    static char project[PATH_WIDTH];
    if (!fullProjectPath(command.project, project)) return CliExit::Unusable;
    static MenuDocument doc;
    static PathCheckResults results;
    const bool builds = command.verb == CliVerb::Build || command.verb == CliVerb::Test;
    // A check writes nothing; a build or test may, and tidies what a killed test left.
    if (builds) settleTestDrives(sayRemovedDrive);
    if (!loadDocument(project, doc, results, builds)) return CliExit::Unusable;
    bool iconsFailed = false;
    if (builds && !build(doc, results, project, iconsFailed)) return CliExit::Unusable;
    std::fflush(stdout);
    CliExit checked = printCheck(doc, results, project);
    if (checked == CliExit::Clean && iconsFailed) checked = CliExit::Findings;
    // Findings do not stop the test: the author asked to see the menu.
    if (command.verb == CliVerb::Test && checked != CliExit::Unusable && !testMenu(*doc.setup, project))
        return CliExit::Unusable;
    return checked;
}

}  // namespace

int main(int argc, char** argv) {
    const CliCommand command = parseCommandLine(argc, argv);
    switch (command.verb) {
    // Asked for, so they succeed, as console programs do.
    case CliVerb::Help: std::fputs(CLI_USAGE, stdout); return static_cast<int>(CliExit::Clean);
    case CliVerb::Version: std::printf("CDMENU %s\n", CDMENU_VERSION); return static_cast<int>(CliExit::Clean);
    case CliVerb::Wrong:
        if (command.word) std::fprintf(stderr, "CDMENU: %s: %s\n", command.problem, command.word);
        else std::fprintf(stderr, "CDMENU: %s\n", command.problem);
        std::fputs(CLI_USAGE, stderr);
        return static_cast<int>(CliExit::Unusable);
    case CliVerb::Check:
    case CliVerb::Build:
    case CliVerb::Test:
    case CliVerb::New: break;
    }
    const CliExit result = run(command);
    std::fflush(stdout);
    return static_cast<int>(result);
}
