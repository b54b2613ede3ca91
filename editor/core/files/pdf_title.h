// The Title of a PDF document: the /Info dictionary of its last trailer,
// found through the classic cross-reference table. A few bounded reads at
// offsets the file names; a cross-reference stream (compressed) or an
// encrypted file has no title for this reader.
#pragma once

#include "file_bytes.h"
#include "title_text.h"

// Older trailers (/Prev) followed at most.
constexpr unsigned PDF_SECTIONS = 16;

// False when the file holds no title this reader can reach; the caller keeps
// the file's name then.
bool readPdfTitle(FileBytes& file, TitleText& title);
