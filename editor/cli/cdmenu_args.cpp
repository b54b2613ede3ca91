/*
 * Turns argv into a CliCommand without calling the system. Help is looked for first, then words
 * are taken in order as verb, project and, for new only, a second word. Every refusal becomes a
 * Wrong command that carries its problem and, when there is one, the word at fault.
 */
#include "cdmenu_args.h"

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// word must be lowercase, since only given is lowered. The strings match only when both end
// together, so "check" does not match "checks".
bool sameWord(const char* given, const char* word) {
    for (; *given != '\0' && *word != '\0'; ++given, ++word)
        if (lower(*given) != *word) return false;
    return *given == *word;
}

// A lone "-" counts as a word, not an option, while "/?" counts as an option.
bool isOption(const char* argument) {
    return (argument[0] == '-' && argument[1] != '\0') || (argument[0] == '/' && argument[1] == '?');
}

CliCommand wrong(const char* problem, const char* word = nullptr) {
    return {CliVerb::Wrong, nullptr, problem, word, nullptr};
}

}  // namespace

CliCommand parseCommandLine(int argc, const char* const* argv) {
    // This scan runs before any other check, so "--help" wins even beside an unknown option.
    for (int a = 1; a < argc; ++a)
        if (sameWord(argv[a], "--help") || sameWord(argv[a], "-h") || sameWord(argv[a], "/?"))
            return {CliVerb::Help, nullptr, nullptr, nullptr, nullptr};

    const char* verb = nullptr;
    const char* project = nullptr;
    const char* second = nullptr;  // new's project, after its folder
    bool version = false;
    for (int a = 1; a < argc; ++a) {
        const char* argument = argv[a];
        if (isOption(argument)) {
            // "-h" and "/?" never reach this line, because the help scan has already returned for
            // them.
            if (!sameWord(argument, "--version")) return wrong("unknown option", argument);
            version = true;
        } else if (verb == nullptr) {
            verb = argument;
        } else if (project == nullptr) {
            project = argument;
        } else if (second == nullptr && sameWord(verb, "new")) {
            second = argument;
        } else {
            return wrong("one project at a time; this is one word too many", argument);
        }
    }
    if (version) {
        if (verb != nullptr) return wrong("--version takes nothing else", verb);
        return {CliVerb::Version, nullptr, nullptr, nullptr, nullptr};
    }
    if (verb == nullptr) return wrong("no command given");
    if (sameWord(verb, "new")) {
        if (project == nullptr || project[0] == '\0') return wrong("the CD root folder is missing after", verb);
        if (second == nullptr || second[0] == '\0') return wrong("the project file is missing after", project);
        return {CliVerb::New, second, nullptr, nullptr, project};
    }
    CliVerb chosen;
    if (sameWord(verb, "check")) chosen = CliVerb::Check;
    else if (sameWord(verb, "build")) chosen = CliVerb::Build;
    else if (sameWord(verb, "test")) chosen = CliVerb::Test;
    else return wrong("unknown command", verb);
    // An empty argument counts as a missing project.
    if (project == nullptr || project[0] == '\0') return wrong("the project file is missing after", verb);
    return {chosen, project, nullptr, nullptr, nullptr};
}
