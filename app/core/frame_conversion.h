#pragma once
// ConvertFramesToBars: the bar cut list of a window-frame model, derived from its frame list.
// Every save of the frame list rebuilds KIRIxITAv3.DAT of WorkFolder from KIRIxWAKv3.DAT so
// that the optimiser, which cuts bar lists only, sees the frames' members.

#include <QString>
#include <cstdint>

class CoreObserver;

namespace frameconversion {
// A record's count stays within +-MergeLimit: the members of one side are merged into one
// record while their total stays inside it, else each member gets a record of its own.
inline constexpr int32_t MergeLimit = 32000;
inline constexpr const char* NoFramesText = "窓枠データを入力してください。";
inline constexpr const char* NoFramesTitle = "棒取りデータを登録できません。";
}  // namespace frameconversion

// Reads the frame list and the cutting conditions of WorkFolder and writes the bar list:
// per frame (W in X, H in Y, n frames in Count) a square frame (W == H exactly) gives four
// members of length W, any other frame two of length W and two of length H. Each side becomes
// one record of count members * n when that lies within +-MergeLimit, else one record of
// count n per member. Records keep the frame's mark and section text, Shape 0, Y 0, RowNumber
// = their place in the list, and the fit class of ClassifyPiece (bar rules by ModelKind):
// raw 1 -> 1, -1 -> 2, otherwise 0.
//
// Result: 0 when the bar list was written. -1 when the frame list holds no frame: the message
// NoFramesText titled NoFramesTitle is shown and an empty bar list is written, so a bar list
// of removed frames is never cut. -2 when a file could not be read or written (error says
// why; the bar list is then as it was); the caller reports it.
int16_t ConvertFramesToBars(CoreObserver& observer, QString* error = nullptr);
