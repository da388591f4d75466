#pragma once
// PrintModelInput: all input data of the model in WorkFolder (print kind 20). A conditions
// page (the job-header items under their names from PARAM1.TBL, the stock kind, the day of
// printing, the cutting kind, the remnant use, the stock sizes, the trims, the cutting
// direction and the exclusion size, read from KANRIv3.DAT into the host's conditions), then,
// when KIRIxITAv3.DAT exists, the cut list from the file on the following pages (the plate,
// bar or window-frame list by the model's kind), the page numbers running on.
//
// Without KANRIv3.DAT there is nothing to print: the user is told "入力データはありません。",
// the preview is closed and result is -1; no document is started. Otherwise result is 0.
//
// A line that would pass the bottom margin of a small user paper goes to a new page (never on
// A4 or A3), so the conditions page cannot run off its paper.

#include <cstdint>

struct PreviewHost;

void PrintModelInput(PreviewHost& host, int16_t& result);
