// CDMENU's command line, as the C runtime splits it: every line gets one
// verb; a project or a word at fault is one of the arguments given, and
// --help anywhere wins.
#include "cdmenu_args.h"
#include "fuzz_input.h"

namespace {

bool isHelp(const char* word) {
    char lower[8] = {};
    for (size_t i = 0; i < sizeof lower - 1 && word[i] != '\0'; ++i)
        lower[i] = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    return std::strlen(word) < sizeof lower &&
           (std::strcmp(lower, "--help") == 0 || std::strcmp(lower, "-h") == 0 || std::strcmp(lower, "/?") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr int MAX_ARGUMENTS = 8;
    // Arguments split at NUL, each in a buffer of its own exact size.
    static char words[MAX_ARGUMENTS][64];
    const char* argv[MAX_ARGUMENTS + 1] = {"CDMENU.EXE"};
    FuzzInput in(data, size);
    int argc = 1;
    bool help = false;
    while (!in.empty() && argc <= MAX_ARGUMENTS) {
        char* word = words[argc - 1];
        in.text(word, sizeof words[0]);
        help = help || isHelp(word);
        argv[argc++] = word;
    }
    const CliCommand command = parseCommandLine(argc, argv);
    const auto given = [&](const char* word) {
        for (int a = 1; a < argc; ++a)
            if (word == argv[a]) return true;
        return false;
    };
    FUZZ_CHECK((command.verb == CliVerb::Help) == help);
    switch (command.verb) {
    case CliVerb::Help:
    case CliVerb::Version: FUZZ_CHECK(command.project == nullptr && command.problem == nullptr); break;
    case CliVerb::New:
        FUZZ_CHECK(given(command.folder) && command.folder[0] != '\0' && given(command.project) &&
                   command.project[0] != '\0');
        break;
    case CliVerb::Check:
    case CliVerb::Build:
    case CliVerb::Test:
        FUZZ_CHECK(given(command.project) && command.project[0] != '\0' &&
                   !(command.project[0] == '-' && command.project[1] != '\0'));
        break;
    case CliVerb::Wrong:
        FUZZ_CHECK(command.problem != nullptr && command.project == nullptr);
        FUZZ_CHECK(command.word == nullptr || given(command.word));
        break;
    }
    return 0;
}
