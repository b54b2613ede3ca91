/*
 * Makes a name long and full as the system spells it, by way of wide characters: longFullName
 * converts the given name into `full`, lengthen writes the long form into `longer`, and
 * longFullName converts that back into the caller's field. The two file-scope buffers are shared
 * state, so calls must not run at the same time.
 */
#include "file_names_win.h"

#include <windows.h>

#include <cwchar>

namespace {

constexpr DWORD WIDE_WIDTH = 32768;
wchar_t full[WIDE_WIDTH];
wchar_t longer[WIDE_WIDTH];

// The long form of what exists: the whole name, or else its folder and the
// last part as given.
bool lengthen() {
    DWORD length = GetLongPathNameW(full, longer, WIDE_WIDTH);
    if (length != 0 && length < WIDE_WIDTH) return true;
    wchar_t* last = wcsrchr(full, L'\\');
    // With no backslash, or only a leading one, there is no folder to lengthen apart from the
    // name.
    if (last == nullptr || last == full) return false;
    const wchar_t kept = last[1];
    last[1] = L'\0';
    length = GetLongPathNameW(full, longer, WIDE_WIDTH);
    last[1] = kept;
    if (length == 0 || length >= WIDE_WIDTH) return false;
    if (longer[length - 1] != L'\\') longer[length++] = L'\\';
    const size_t rest = wcslen(last + 1);
    if (length + rest >= WIDE_WIDTH) return false;
    wmemcpy(longer + length, last + 1, rest + 1);
    return true;
}

}  // namespace

bool longFullName(const char* given, char (&name)[PATH_WIDTH]) {
    name[0] = '\0';
    static wchar_t wide[WIDE_WIDTH];
    if (MultiByteToWideChar(CP_ACP, 0, given, -1, wide, WIDE_WIDTH) == 0) return false;
    const DWORD length = GetFullPathNameW(wide, WIDE_WIDTH, full, nullptr);
    if (length == 0 || length >= WIDE_WIDTH || !lengthen()) return false;
    BOOL lossy = FALSE;
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, longer, -1, name, PATH_WIDTH, nullptr, &lossy);
    if (bytes == 0 || lossy) {
        name[0] = '\0';
        return false;
    }
    return true;
}
