// The disc check's questions answered from the author's disk through kernel32
// (and user32's icon loader); no window.
#pragma once

#include "disc_check.h"

class WinDiscProbe final : public DiscProbe {
public:
    PathKind kind(const char* path) const override;
    void weighTree(const char* folder, TreeWeight& weight) const override;
    bool loadsAsIcon(const char* path) const override;
    uint32_t buildFiles(const char* folder, char (&first)[PATH_WIDTH]) const override;
    uint32_t codePage() const override;
};
